/*
 * Takes hours documents through the buttons of the browse: approve, print, post, unpost, void and
 * renumber. The fixture enters the documents through the real forms, and direct SQL then brings
 * about states that the forms would not allow or that another module would cause. Since each
 * button depends on the document's state, the tests check which buttons are usable as well as the
 * stored result.
 */
#include "hours_fixture.h"

namespace korva::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST_F(Hours, ADocumentIsApprovedPrintedPostedAtItsCostAndUnposted) {
    ScriptedUser& user = browseAs("CLERK");
    const std::string number = enterDocument(user);
    EXPECT_FALSE(user.usable("POST"));
    user.press("APPROVE");
    EXPECT_FALSE(user.usable("APPROVE") || user.usable("VOID"));

    user.press("PRINT");
    EXPECT_THAT(user.closePreview(true).sections, ElementsAre(AllOf(HasSubstr(number), HasSubstr("PAK1"))));
    EXPECT_TRUE(user.usable("REPRINT"));

    // Lists the net amount per account in account order, and an empty string when there is no
    // journal. The 18.0000 on 1350 and on 5100 must cancel out.
    const auto journal = [&] {
        return sql.text("select string_agg(concat_ws(' ', COAID, Debit - Credit), ', ' order by COAID) "
                        "from GLTRHDR join GLTRDTL using (JournalID) where TrNo = ?",
                        number);
    };
    user.press("POST");
    user.choose("BATCH", "Daily");
    user.press("OK");
    EXPECT_EQ(journal(), "1350 18.0000, 5100 -18.0000");

    // Stands for the ledger having posted the journal, which blocks unposting. Setting it back to
    // 0 makes the same button work.
    db.run("update GLTRHDR set Posted = 1 where TrNo = ?", number);
    user.press("UNPOST");
    EXPECT_EQ(user.expect("journal in G/L has been posted").caption, "Unposting MF Product Receipt");
    db.run("update GLTRHDR set Posted = 0 where TrNo = ?", number);
    user.press("UNPOST");
    EXPECT_EQ(journal(), "");
    EXPECT_TRUE(user.usable("POST"));
}

TEST_F(Hours, TheBrowseApprovesOnlyWhatHasLinesAndAnOrderAndInTurn) {
    ScriptedUser& manager = browseAs("MANAGER");
    // This type needs FOREMAN's approval before MANAGER's, so MANAGER comes too early.
    enterDocument(manager, "in turn");
    manager.press("APPROVE");
    manager.expect("Access denied !|Another user must approve first.");

    startDocument(manager);
    manager.press("OK");
    manager.press("APPROVE");
    manager.expect("Access denied !|Transaction detail is empty.");

    const std::string number = manager.cell("LIST", "No");
    db.run("update MF_HATransHdr set OrderNo = null where TrNo = ?", number);
    // The line is inserted directly so that the document is no longer empty; otherwise the
    // complaint about missing details could hide the one about the order.
    db.run("insert into MF_HATransDtl (SiteID, Sys) select SiteID, Sys from MF_HATransHdr where TrNo = ?", number);
    manager.press("APPROVE");
    manager.expect("Access denied !|Production Order not exists");
}

// Hours are approved whatever the period: one that is closed for entry only keeps the header as it is.
TEST_F(Hours, TheBrowseApprovesInAPeriodClosedForEntry) {
    ScriptedUser& user = browseAs("CLERK");
    const std::string number = enterDocument(user);
    // Closed only after the document has been entered, since entry is what this status forbids.
    db.run("update QZPeriod set Status = 1 where PeriodID = 2");
    user.highlight("LIST", "No", number);
    user.press("APPROVE");
    EXPECT_EQ(sql.integer("select Approved from MF_HATransHdr where TrNo = ?", number), 1);
    db.run("update QZPeriod set Status = 0 where PeriodID = 2");
}

TEST_F(Hours, AVoidIsLoggedOnlyWhenItSucceeds) {
    ScriptedUser& user = browseAs("CLERK");
    const std::string number = enterDocument(user);
    // Makes the void fail in the database, after the user has confirmed it. That is the moment at
    // which a log entry written too early would show.
    db.run("alter table MF_HATransHdr add constraint NeverVoid check (Void_ = 0)");
    user.press("VOID");
    user.answer("Are you sure you want to void this record ?", true);
    // In lower case because PostgreSQL folds unquoted names.
    user.expect("nevervoid");
    EXPECT_THAT(auditOf(number), Not(Contains(HasSubstr("void"))));

    db.run("alter table MF_HATransHdr drop constraint NeverVoid");
    user.press("VOID");
    user.answer("Are you sure", true);
    EXPECT_EQ(user.cell("LIST", "V"), "1");
    EXPECT_THAT(auditOf(number), Contains("Hour Accounting: Supervisor (CLERK) void"));
}

TEST_F(Hours, ADocumentMadeFromMachineUsageIsRenumberedWithItsLinkButNotVoided) {
    const std::string made = sql.text("select trnoHrAC from MF_MCHTransDtl where OrderNo = 'PO-PRINT'");
    // The approvals are taken back so that they are not what blocks VOID; the link from the
    // machine usage is.
    db.run("update MF_HATransHdrApproval set Approved = 0, ApprovedDate = null "
           "where Sys = (select Sys from MF_HATransHdr where TrNo = ?)",
           made);
    ScriptedUser& admin = browseAs("ADMIN");
    admin.highlight("LIST", "No", made);
    EXPECT_FALSE(admin.usable("VOID"));

    admin.press("CHANGETRNO");
    // The number of another document, so it is refused and the dialog stays open for the next try.
    admin.type("LOC:NEWTRNO", sql.text("select min(TrNo) from MF_HATransHdr where TrNo <> ?", made));
    admin.press("OKBUTTON");
    admin.expect("Transaction No have been exists");
    admin.type("LOC:NEWTRNO", "FIFTEEN-LETTERS");
    admin.press("OKBUTTON");

    EXPECT_EQ(admin.cell("LIST", "No"), "FIFTEEN-LETTERS");
    EXPECT_EQ(sql.text("select trnoHrAC from MF_MCHTransDtl where OrderNo = 'PO-PRINT'"), "FIFTEEN-LETTERS");
    // The link has moved to the new number, so the document still cannot be voided.
    EXPECT_FALSE(admin.usable("VOID"));
}

} // namespace
} // namespace korva::test
