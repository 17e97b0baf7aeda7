/*
 * Checks the closing dialog's ranges, its date, its option to ignore the check of issue and
 * receipt, and which closed period blocks closing or reopening. It runs on the MonthEnd fixture
 * under another name, and compares what the dialog offers with what the run does to the orders.
 */
#include "month_end.h"

namespace korva::test {
namespace {

using OrderClosing = MonthEnd;
using testing::ElementsAre;

TEST_F(OrderClosing, TheRunCoversTheRangeThatTheListsShow) {
    // A request of the greatest length, with its sequence number, and an order before the first one on offer.
    db.run("update MF_PRTransHdr set TrNo = 'REQ-LOTS-123456', SeqNo = 1234567890 where TrNo = 'REQ-LOTS'");
    // The reference is the request's number followed directly by its sequence number, so both
    // updates must agree or the order loses its request.
    db.run("update MF_OrderHdr set TrManualRef2 = 'REQ-LOTS-1234561234567890' where TrNo = 'PO-LOTS'");

    user.open(PClosePO);
    EXPECT_EQ(user.text("LOC:ORDERNO1"), "PO-DONE");
    EXPECT_EQ(user.text("LOC:ORDERNO2"), "PO-SACKS");
    user.choose("LOC:REQUESTNO1", "REQ-LOTS");
    user.choose("LOC:REQUESTNO2", "REQ-LOTS");
    EXPECT_THAT(user.control("LOC:ORDERNO2").choices, ElementsAre("PO-LOTS"));
    EXPECT_EQ(user.text("LOC:ORDERNO1"), "PO-LOTS");

    user.press("OK");
    // Narrowing the requests has moved the first order to PO-LOTS but the last one still has to be
    // chosen, so this OK closes nothing.
    EXPECT_EQ(user.focus(), "LOC:ORDERNO2");
    user.choose("LOC:ORDERNO2", "PO-LOTS");
    user.type("LOC:DATE", periodStart().shown());
    user.press("LOC:IGNORE");
    user.press("OK");
    user.expect("Closing 1 production order success");
    EXPECT_EQ(sql.value("select Date_Closed from MF_OrderHdr where TrNo = 'PO-LOTS'").date(), periodStart());
    // PO-DONE was in the range first offered and must stay untouched.
    EXPECT_EQ(status("PO-DONE"), 4);
}

TEST_F(OrderClosing, TheCheckOfIssueAndReceiptIsIgnoredOnlyByThoseWhoMay) {
    user.open(PClosePO);
    chooseOrder("REQ-LOTS1", "PO-LOTS");
    user.press("LOC:IGNORE");
    grant("MANAGER", "PClosePO", 0b11);
    // The option was ticked while it was allowed. Losing the right must also cancel the tick, or
    // the run would close 1 order instead of 0.
    user.key(Input::Action::Activated);
    EXPECT_FALSE(user.shown("LOC:IGNORE"));
    user.press("OK");
    user.expect("Closing 0 production order success");

    grant("ADMIN", "PClosePO", 0b11);
    ScriptedUser& supervisor = signIn("ADMIN");
    supervisor.open(PClosePO);
    // The same rights value that hides the option from MANAGER leaves it visible to ADMIN.
    EXPECT_TRUE(supervisor.shown("LOC:IGNORE"));
}

TEST_F(OrderClosing, ADateOutsideThePeriodIsBlankedAndStopsTheRun) {
    user.open(PClosePO);
    EXPECT_EQ(user.text("LOC:DATE"), periodEnd().shown());
    user.type("LOC:DATE", (periodEnd() + 1).shown());
    user.expect("Date close must be betweem start-date and end-date of current period");
    user.press("OK");
    EXPECT_EQ(user.focus(), "LOC:DATE");
    EXPECT_EQ(user.text("LOC:DATE"), "");
}

TEST_F(OrderClosing, ClosingNeedsManufacturingOpenAndReopeningTheLedger) {
    const auto opens = [this](void (*dialog)()) {
        user.open(dialog);
        // CANCEL can only be pressed in a dialog that did open, which makes this the check.
        user.press("CANCEL");
    };
    db.run("update QZPeriod set Status = 1 where PeriodID = 2");
    user.open(PClosePO);
    user.expect("Cannot close Production Order because current MF period is closed!");
    opens(PReopenPO);

    db.run("update QZPeriod set Status = 0, GL_Status = 1 where PeriodID = 2");
    user.open(PReopenPO);
    user.expect("Cannot reopen Production Order because current GL period is closed!");
    opens(PClosePO);
}

} // namespace
} // namespace korva::test
