/*
 * Runs the batch posting and unposting wizards on documents made for the purpose and compares the
 * counts and reasons on screen with the journals that result. A test creates and marks its
 * documents, brings the wizard to the step it needs, presses that step's button and reads the
 * messages in the order they appear. Failures are provoked from outside, by a row lock on a second
 * connection or by a right taken away.
 */
#include "month_end.h"

#include <algorithm>

namespace korva::test {
namespace {

using Action = Input::Action;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// The counts in these tests are exact because the issue type chosen holds nothing but the
// documents the test itself created.
class BatchWizard : public MonthEnd {
protected:
    /// An issue of film under the type that is approved by amount, of which the demo plant has none.
    std::string issue(Date date = Date::today()) {
        return sql.text("select pg_temp.Line(pg_temp.Document('IMA', 'PO-MIX', ?), 'FILM', 1)", date);
    }
    // Hands back the document's number, so it can wrap issue() and still serve later lookups.
    std::string approved(const std::string& number) { return sql.text("select pg_temp.Mark(?, 'FOREMAN')", number); }

    // Both boxes get the same type, which narrows the step to that type alone.
    void chooseThatType() {
        user.choose("LOC:TRTYPEISSUE1", "Issue, approved by amount");
        user.choose("LOC:TRTYPEISSUE2", "Issue, approved by amount");
    }
    // The step for receipts comes first and is skipped, so no receipt adds to the journals counted
    // later.
    void goToIssues() {
        startWizard(MF_BatchPost);
        user.press("SKIPPOSTRECEIVEFG");
        chooseThatType();
    }
};

TEST_F(BatchWizard, TheSummaryCountsTheUnapprovedAndTheUnpostableAsFailed) {
    for (int count = 0; count < 3; ++count)
        approved(issue());
    issue();
    // Neither of these belongs to the batch.
    db.run("update INTransHdr set Void_ = 1 where TrNo = ?", issue());
    // Approved, but dated one day after the period ends.
    approved(issue(periodEnd() + 1));

    const std::string inUse = approved(issue());
    Connection colleague(plant.conninfo(), "korva");
    // The lock lasts as long as this transaction, so it has to stay open until the wizard has run.
    const Transaction work(colleague);
    colleague.run("select from INTransHdr where TrNo = ? for update", inUse);

    goToIssues();
    user.press("POSTISSUE");
    // Five documents count: three approved ones are posted, while the unapproved one and the one
    // locked by the colleague fail. The voided one and the one dated after the period appear in
    // neither number.
    user.expect("3 Journal(s) posted successfully.|2 Journal(s) failed to be posted.");
    EXPECT_EQ(journals(), 3);
    EXPECT_EQ(user.text("STRMSG"), "Process posting Inspection Receive FG / Product & Issue Material finish");
    EXPECT_FALSE(user.shown("SKIPPOSTISSUE"));

    // Once the step has run, its button only leads on. The second press opens the next sheet,
    // where the message is cleared and the button posts again.
    EXPECT_EQ(user.text("POSTISSUE"), "&Next");
    user.press("POSTISSUE");
    EXPECT_EQ(user.text("SHEET"), "Hours Accounting");
    EXPECT_EQ(user.text("STRMSG"), "");
    EXPECT_EQ(user.text("POSTHOURSACC"), "&Post");
}

TEST_F(BatchWizard, EachDocumentLeftBehindIsListedWithItsReason) {
    const std::string usage = sql.text("select pg_temp.Usage('BAG1', '1', 'PO-BAGS', 20, 980, 20, 15, 150, 15)");
    // The receipt is approved while the machine usage behind it is not, which gives the first of
    // the three reasons expected below.
    const std::string early = sql.text("select pg_temp.Mark(pg_temp.ReceiptOf(?), 'MANAGER')", usage);
    const std::string held = sql.text("select TrNo from INTransHdr where TrNo like 'FG%' and OrderNo = 'PO-LOTS'");
    const std::string waiting = sql.text("select min(TrNo) from INTransHdr where TrNo like 'FG%' and Approved = 0");
    Connection colleague(plant.conninfo(), "korva");
    const Transaction work(colleague);
    // Held under a lock until the test ends, so the run meets a document it cannot take.
    colleague.run("select from INTransHdr where TrNo = ? for update", held);

    startWizard(MF_BatchPost);
    chooseAllTypes("RECEIVEFG");
    user.press("POSTRECEIVEFG");
    const std::string summary = user.expect("Journal(s) failed").text;
    const std::string failed = user.text("FAILEDRECEIVEFG");
    EXPECT_THAT(failed, HasSubstr(fmt::format("The machine usage of receipt {} must be approved first.", early)));
    EXPECT_THAT(failed, HasSubstr(fmt::format("Another user holds document {}.", held)));
    EXPECT_THAT(failed, HasSubstr(fmt::format("Document {} is not approved.", waiting)));
    // One line for each document that the count calls failed.
    const auto lines = std::ranges::count(failed, '\n') + 1;
    // A list of n lines has n - 1 line breaks, hence the one added to the count. This ties the
    // summary to the list whatever the demo data holds.
    EXPECT_THAT(summary, EndsWith(fmt::format("|{} Journal(s) failed to be posted.", lines)));

    // The clerk reaches the list by its letter and by Tab, to scroll it and copy from it.
    const auto focused = [this] { return user.window().controls[user.window().focus].name; };
    user.key(Action::Accelerator, 'L');
    EXPECT_EQ(focused(), "FAILEDRECEIVEFG");
    // Going back and forth again shows that the list is a stop for Tab too, not only for its
    // letter.
    user.key(Action::BackTab);
    user.key(Action::Tab);
    EXPECT_EQ(focused(), "FAILEDRECEIVEFG");
}

TEST_F(BatchWizard, UnpostingLeavesWhatTheLedgerHasPosted) {
    for (int count = 0; count < 3; ++count)
        db.run("select MF_Posting('MAIN', pg_temp.SysOf(?), 'DAILY')", approved(issue()));
    // Only the newest of the three journals is marked, so two can be unposted and one must remain.
    db.run("update GLTRHDR set Posted = 1 where JournalID = (select max(JournalID) from GLTRHDR)");
    const std::string kept =
        sql.text("select TrNo from GLTRHDR where JournalID = (select max(JournalID) from GLTRHDR)");

    startWizard(MF_BatchUnpost);
    // Each button belongs to the sheet in front at that moment, so the order must follow the order
    // of the steps.
    for (const char* skip : {"SKIPPOSTTRANSFER", "SKIPPOSTPRODORDER", "SKIPPOSTHOURSACC"})
        user.press(skip);
    chooseThatType();
    user.press("POSTISSUE");
    user.expect("2 Journal(s) unposted successfully.|1 Journal(s) failed to be unposted.");
    EXPECT_EQ(journals(), 1);
    EXPECT_EQ(user.text("FAILEDISSUE"), fmt::format("The journal of {} has been posted in the general ledger.", kept));
}

TEST_F(BatchWizard, AFailedCountGivesNoSummary) {
    approved(issue());
    goToIssues();

    // Before the run: nothing is posted, and the step can be tried again.
    db.run(Sql("revoke select on INTransHdr from ?", loginGroup()));
    user.press("POSTISSUE");
    user.expect("permission denied");
    EXPECT_EQ(journals(), 0);
    db.run(Sql("grant select on INTransHdr to ?", loginGroup()));

    // The right disappears when the posting call is seen on the clerk's connection. The posting
    // still goes through, as the one journal shows, but the count after it is refused. The revoke
    // runs on the fixture's own connection, not on the one observed.
    user.context().db.observe([this, group = loginGroup()](const Sql& statement) {
        if (statement.numbered().find("MF_BatchPostDC") != std::string::npos)
            db.run(Sql("revoke select on INTransHdr from ?", group));
    });
    user.press("POSTISSUE");
    user.expect("permission denied");
    // With the error dismissed the wizard waits at its window again, so no summary with made-up
    // numbers has followed.
    EXPECT_EQ(user.waiting(), ScriptedUser::Waiting::Window);
    EXPECT_EQ(journals(), 1);
}

TEST_F(BatchWizard, ARefusedCallIsReportedAsAllFailed) {
    approved(issue());
    goToIssues();
    // Here the counts can still be read and only the posting call is refused. The error is
    // therefore followed by a summary, with the single approved document as failed.
    breakRoutine("MF_BatchPostDC");
    user.press("POSTISSUE");
    user.expect("permission denied");
    user.expect("0 Journal(s) posted successfully.|1 Journal(s) failed to be posted.");
    EXPECT_EQ(user.text("STRMSG"), "Process posting Inspection Receive FG / Product & Issue Material finish");
}

TEST_F(BatchWizard, TheDatesStayInThePeriod) {
    const Date start = periodStart();
    const Date end = periodEnd();
    user.open(MF_BatchPost);
    // A date outside the range is not kept: the field returns to the start of the period.
    user.type("DATE1", (start - 1).shown());
    user.expect(fmt::format("From Date must be between {} and {}", start.shown(), end.shown()));
    EXPECT_EQ(user.text("DATE1"), start.shown());

    user.type("DATE1", (start + 5).shown());
    // The first date now sets the lower limit, so start + 4 is refused although it lies within the
    // period. The field falls back to the period's end.
    user.type("DATE2", (start + 4).shown());
    user.expect(fmt::format("To Date must be between {} and {}", (start + 5).shown(), end.shown()));
    EXPECT_EQ(user.text("DATE2"), end.shown());

    // The period changes while the window is open. OK checks the dates again, now against a period
    // that begins on the day after the old end.
    user.context().GLO.CurrentPeriod = 3;
    user.press("OKBUTTON");
    user.expect(fmt::format("Date must be in {} until", (end + 1).shown()));
    EXPECT_EQ(user.focus(), "DATE1");
}

TEST_F(BatchWizard, AMissingBatchOrTypeOnlyMovesTheFocus) {
    ScriptedUser& foreman = signIn("FOREMAN");
    foreman.open(MF_BatchUnpost);
    foreman.press("OKBUTTON");
    EXPECT_EQ(foreman.focus(), "LOC:BATCH");

    user.open(MF_BatchPost);
    // The first Enter leaves the opening window for the wizard. The second finds only one of the
    // two types chosen and goes to the empty box without posting.
    user.key(Action::Enter);
    user.choose("LOC:TRTYPERECEIVEFG1", "Finished-goods receipt");
    user.key(Action::Enter);
    EXPECT_EQ(user.focus(), "LOC:TRTYPERECEIVEFG2");
    EXPECT_EQ(journals(), 0);
}

} // namespace
} // namespace korva::test
