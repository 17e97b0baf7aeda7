/*
 * Drives the posting and renumbering dialogs through scripted users and checks the outcome in the
 * database rather than only on the screen. A test opens a dialog inside a user's session, answers
 * it by control name, then reads GLTRHDR or INTransHdr with a separate query. In the posting
 * tests, sys ties the two halves together: it must name the document before the dialog opens and
 * before the journal is looked up. The renumbering tests share the record buffer INT4 with the
 * dialog, so they can compare buffer, screen and table.
 */
#include "support/plant.h"

#include "korva/entry.h"

namespace korva::test {
namespace {

using Action = Input::Action;
using testing::ElementsAre;

class Posting : public Plant {
protected:
    // The batches MANAGER already had are removed so that the list offered is exactly Night, Day
    // and the one with a blank description. T4 belongs to CLERK alone and must not be offered.
    void SetUp() override {
        db.run("delete from GLBATCHUSERS where LoginID = 'MANAGER'");
        db.run("insert into GLBATCH values ('T1', 'Night'), ('T2', 'Day'), ('T3', ''), ('T4', 'Not mine')");
        db.run("insert into GLBATCHUSERS values ('T2', 'MANAGER'), ('T1', 'MANAGER'), ('T3', 'MANAGER'), "
               "('T4', 'CLERK')");
    }

    /// Opens the dialog on a document of this kind that the ledger would take.
    void openOnPostable(const std::string& kind) {
        // Column 0 is the site and column 1 the Sys; a null CannotPost marks a document that can
        // be posted.
        const Rows ready = db.run("select SiteID, Sys from PostingState where Source = ? and CannotPost is null", kind);
        ASSERT_FALSE(ready.empty()) << kind;
        sys = ready.first(1).integer();
        // Rows and kind are captured by copy, so the body does not depend on locals of this
        // method. The kind goes in with a trailing blank, "IN " for "IN", which MF_POST has to
        // accept.
        manager.open([=, this] { MF_POST(ready.first().text(), sys, kind + " "); });
    }
    // Gives an empty string while the document has no journal. Variance journals are left out
    // because this looks up by Sys alone.
    std::string batchPostedTo() {
        return sql.text("select BatchID from GLTRHDR where Source <> 'VAR' and Sys = ?", sys);
    }

    int sys = 0;
    // Signed in while the fixture is constructed, thus before SetUp changes the batches.
    ScriptedUser& manager = signIn("MANAGER");
};

TEST_F(Posting, PostsEachKindToTheChosenBatch) {
    for (const char* kind : {"IN", "HA", "ORD"}) {
        openOnPostable(kind);
        manager.choose("BATCH", "Day");
        manager.key(Action::Enter);
        EXPECT_EQ(manager.waiting(), ScriptedUser::Waiting::Nothing) << kind;
        EXPECT_EQ(batchPostedTo(), "T2") << kind;
        // The response is Cancelled even though the posting went through.
        EXPECT_EQ(manager.context().GLOBALRESPONSE, Response::Cancelled);
    }
}

TEST_F(Posting, PostsTheAllocationOfTheCurrentPeriodUnderItsJournalType) {
    const HostGlobals& GLO = manager.context().GLO;
    // Every postable order goes to T1 without the dialog, before the allocation of the period is
    // worked out.
    db.run("select MF_OrderPosting(SiteID, Sys, 'T1') from PostingState where Source = 'ORD' and CannotPost is null");
    sql.call("MF_OrderVarianceAllocation", GLO.CurrentPeriod);
    manager.open([] { MF_POST("", 0, "VAR"); });
    // Set after the dialog is opened and still expected to count. The journal type comes out cut
    // to five letters, VARIANCE as VARIA.
    configure("MF_VarJournalType", "VARIANCE");
    manager.choose("BATCH", "Night");
    manager.press("OK");
    // The orders of this month are the trading entity's, whichever entity is at work.
    ASSERT_EQ(GLO.CurrentEntityID, "PACK");
    // string_agg would join a second journal with a comma, so equality also proves that there is
    // exactly one.
    EXPECT_EQ(sql.text("select string_agg(concat_ws(' ', SiteID, EntityID, JournalType, BatchID), ', ') from GLTRHDR "
                       "where Source = 'VAR' and PeriodID = ?",
                       GLO.CurrentPeriod),
              GLO.CurrentSiteID + " TRADE VARIA T1");
}

TEST_F(Posting, AnOrderClosedInAPeriodWhoseAllocationIsPostedIsRefusedInWords) {
    const HostGlobals& GLO = manager.context().GLO;
    sql.call("MF_OrderVarianceAllocation", GLO.CurrentPeriod);
    sql.call("MF_VarAllocationPost", GLO.CurrentSiteID, GLO.CurrentEntityID, GLO.CurrentPeriod, "MFVAR", "T1");
    // Set by hand because openOnPostable picks only documents that can be posted, and this one
    // must be refused.
    sys = sql.integer("select Sys from MF_OrderHdr where TrNo = 'PO-CLOSED'");
    manager.open([this] { MF_POST("MAIN", sys, "ORD"); });
    manager.choose("BATCH", "Day");
    manager.press("OK");
    EXPECT_EQ(manager
                  .expect("Production order PO-CLOSED was closed in a period whose variance allocation is posted. "
                          "Unpost the allocation first.")
                  .caption,
              "File Error");
    EXPECT_EQ(manager.openWindows(), 0);
    EXPECT_EQ(batchPostedTo(), "");
}

TEST_F(Posting, NothingIsPostedWithoutABatchAKnownKindAndOk) {
    openOnPostable("IN");
    // The choices follow the batch numbers T1, T2, T3, not the order in which the users were
    // assigned.
    EXPECT_THAT(manager.control("BATCH").choices, ElementsAre("Night", "Day", ""));
    manager.press("OK");
    // The blank entry is T3's description; choosing it counts as no choice, and the focus goes
    // back to the field.
    manager.choose("BATCH", "");
    manager.press("OK");
    EXPECT_EQ(manager.focus(), "BATCH");
    manager.choose("BATCH", "Day");
    manager.press("CANCEL");

    // The kind is case-sensitive: "in" closes the dialog without posting. The last check covers
    // all the attempts above, since any one of them would have left a journal for sys.
    manager.open([this] { MF_POST(manager.context().INT4.SiteID, sys, "in"); });
    manager.choose("BATCH", "Day");
    manager.press("OK");
    EXPECT_EQ(manager.openWindows(), 0);
    EXPECT_EQ(batchPostedTo(), "");
}

TEST_F(Posting, ADocumentPostedMeanwhileIsRefusedAndTheDialogCloses) {
    openOnPostable("IN");
    // Posted to T1 behind the open dialog. Pressing OK with Day chosen must then leave the journal
    // in T1.
    sql.call("MF_Posting", manager.context().INT4.SiteID, sys, "T1");
    manager.choose("BATCH", "Day");
    manager.press("OK");
    EXPECT_EQ(manager.expect("posted").caption, "File Error");
    EXPECT_EQ(manager.openWindows(), 0);
    EXPECT_EQ(batchPostedTo(), "T1");
}

class Renumbering : public Plant {
protected:
    // The dialog takes no argument and works on the session's INT4, so the record has to be
    // fetched first, in the same session.
    void open(const Sql& which) {
        admin.open([&] {
            ASSERT_TRUE(INT4.TryFetchWhere(which));
            CHANGETRANSACTIONNO();
        });
    }
    void tryNumber(const std::string& number) {
        admin.write("LOC:NEWTRNO", number);
        admin.key(Action::Enter);
    }
    // Looks up by Sys, which renumbering leaves alone, so it finds the row under the old or the
    // new number.
    std::string storedNumber() { return sql.text("select TrNo from INTransHdr where Sys = ?", INT4.Sys); }

    ScriptedUser& admin = signIn("ADMIN");
    // Declared after admin, because its initialiser needs the signed-in user.
    Table<record::INTransHdr>& INT4 = admin.context().INT4;
};

TEST_F(Renumbering, TheMachineUsageThatQuotesTheNumberFollows) {
    open("Posted = 0 and TrNo in (select TrNoRcp from MF_MCHTransDtl)");
    EXPECT_EQ(admin.text("INT4:TRNO"), storedNumber());
    // Changed behind the dialog's buffer: the renumbering must not write the old note back, and
    // INT4 must show the new one afterwards.
    db.run("update INTransHdr set HeaderNote = 'Meanwhile' where Sys = ?", INT4.Sys);
    // Sixteen characters, of which fifteen are kept, so the X goes. The apostrophe checks that the
    // number reaches the SQL as a value.
    tryNumber("O'NE-0123456789X");
    EXPECT_EQ(admin.openWindows(), 0);
    EXPECT_EQ(storedNumber(), "O'NE-0123456789");
    EXPECT_EQ(INT4.TrNo, "O'NE-0123456789");
    EXPECT_EQ(INT4.HeaderNote, "Meanwhile");
    EXPECT_TRUE(sql.exists("select from MF_MCHTransDtl where TrNoRcp = ?", INT4.TrNo));
}

TEST_F(Renumbering, ABlankOrTakenNumberKeepsTheDialogOpen) {
    // An issue, receipt or inspection: the documents of the other modules are theirs to number.
    open("Posted = 0 and Mf in (1, 3) and TransCode <> 20");
    const std::string before = INT4.TrNo;
    tryNumber("  ");
    EXPECT_EQ(admin.focus(), "LOC:NEWTRNO");

    // Somebody else takes "RACE" in the moment between the check and the write.
    admin.context().db.observe([&](const Sql& statement) {
        if (statement.numbered().starts_with("update"))
            db.run("update INTransHdr set TrNo = 'RACE' "
                   "where Sys = (select max(Sys) from INTransHdr where Posted = 0 and Sys <> ?)",
                   INT4.Sys);
    });
    // The document's own present number counts as taken too. After each refusal the field keeps
    // what was typed, while the record shows the old number.
    for (const std::string& taken :
         {before, sql.text("select TrNo from INTransHdr where Sys <> ?", INT4.Sys), std::string("RACE")}) {
        tryNumber(taken);
        EXPECT_EQ(admin.expect("Transaction No have been exists").caption, "Warning!");
        EXPECT_EQ(admin.text("LOC:NEWTRNO"), taken);
        EXPECT_EQ(admin.text("INT4:TRNO"), before);
    }
    admin.write("LOC:NEWTRNO", "FREE");
    // Escape drops even a number that was free.
    admin.key(Action::Escape);
    EXPECT_EQ(storedNumber(), before);
}

TEST_F(Renumbering, ARefusalIsShownAndChangesNothing) {
    open("Posted = 1");
    const std::string before = INT4.TrNo;
    tryNumber("NEW");
    admin.expect("posted");
    EXPECT_EQ(admin.text("INT4:TRNO"), before);
    EXPECT_EQ(storedNumber(), before);
}

} // namespace
} // namespace korva::test
