/*
 * Drives the month-end dialogs as the manager and checks both what the windows show and what the
 * database holds afterwards. The longest test closes an order, posts it, allocates its variance,
 * and then takes the postings back until the packaging entity has no journals left. The other
 * tests disturb single dialogs: a routine that may not be called, rights that change, rows deleted
 * behind an open list, or a date or order that is refused. Several of them change the tables
 * through the fixture while the window is open, so the place of those statements between the
 * user's actions matters.
 */
#include "month_end.h"

namespace korva::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using Action = Input::Action;

TEST_F(MonthEnd, AnOrderGoesIntoTheLedgerAndBackOut) {
    db.run("select pg_temp.Line(pg_temp.Line(pg_temp.Document('IM', 'PO-BAGS'), 'FILM', 100), 'INK', 2000, 'G')");
    // The wizards post it after its order, and unpost it first.
    db.run("select pg_temp.Line(pg_temp.Document('TR', 'PO-BAGS'), 'FILM', 100)");
    db.run("select pg_temp.Usage('PRN1', '1', 'PO-BAGS', 10, 1000, 0, 30, 90, 0)");
    // Usage returns the text by which ReceiptOf finds the receipt to inspect. Rejecting 30 of its
    // 980 good bags leaves 950.
    const std::string usage = sql.text("select pg_temp.Usage('BAG1', '1', 'PO-BAGS', 20, 980, 20, 15, 150, 15)");
    db.run("select pg_temp.Inspect(pg_temp.ReceiptOf(?), 30)", usage);
    db.run("select pg_temp.ApproveDocumentsOf('PO-BAGS')");
    // 570 of the 950 bags go out and 380 stay. The variance of 29 is therefore split into 29 * 570
    // / 950 = 17.4 for goods sold and 29 * 380 / 950 = 11.6 for stock.
    db.run("select pg_temp.Line(pg_temp.Document('SH'), 'BAG', 570)");

    user.open(PClosePO);
    chooseOrder("REQ-BAGS1", "PO-BAGS");
    user.press("OK");
    user.expect("Closing 1 production order success");

    startWizard(MF_BatchPost);
    for (const char* step : {"RECEIVEFG", "ISSUE", "HOURSACC"})
        runStep(step);
    // What receipts, issues and hours leave in work in process is the variance that is allocated
    // further down.
    EXPECT_EQ(sql.call("WorkInProcess", "PO-BAGS").decimal(), 29);
    EXPECT_EQ(runStep("PRODORDER"), "1 Journal(s) posted successfully.|0 Journal(s) failed to be posted.");
    EXPECT_THAT(runStep("TRANSFER"), StartsWith("1 Journal(s) posted"));
    EXPECT_EQ(user.openWindows(), 0);
    EXPECT_EQ(status("PO-BAGS"), 6);
    // startWizard chooses no batch, so this holds the wizard to DAILY when the user leaves the
    // batch alone.
    EXPECT_FALSE(sql.exists("select from GLTRHDR where EntityID = 'PACK' and BatchID <> 'DAILY'"));

    user.open(CalcVarianceAllocation);
    user.press("OK");
    user.expect("Calculate Order Variance Allocation Finish");

    user.open(TOrderVarAllocationPrePost);
    // The first element names std::pair so that the list's type can be deduced; the second can
    // then be a plain braced pair.
    for (const auto& [account, share] :
         {std::pair("Variance in stock", "11.6000"), {"Cost of goods sold", "17.4000"}}) {
        user.highlight("LIST", "Debit Account", account);
        EXPECT_EQ(user.cell("LIST", "Variance Allocate"), share);
        // Enter opens the orders behind the row. PO-BAGS is the only one, so it carries the row's
        // whole share. EXIT leads back to the list for the next account.
        user.key(Action::Enter);
        EXPECT_THAT(user.cells("LIST", "Order No"), ElementsAre("PO-BAGS"));
        EXPECT_EQ(user.cell("LIST", "Description"), "Printed carrier bag");
        EXPECT_EQ(user.cell("LIST", "Variance Allocate"), share);
        user.press("EXIT");
    }
    EXPECT_FALSE(user.shown("UNPOST"));
    user.press("POST");
    user.choose("BATCH", "Month end");
    user.press("OK");
    EXPECT_THAT(user.cells("LIST", "P"), testing::Each("1"));
    EXPECT_FALSE(user.shown("POST"));

    user.press("UNPOST");
    EXPECT_THAT(user.cells("LIST", "P"), testing::Each(""));
    user.press("EXIT");

    startWizard(MF_BatchUnpost);
    // The steps now run in the reverse of the posting order. The transfer's button has to be named
    // here, while the other steps answer to the POST names that runStep builds by default.
    EXPECT_THAT(runStep("TRANSFER", "UNPOSTTRANSFER"), StartsWith("1 Journal(s) unposted"));
    EXPECT_EQ(runStep("PRODORDER"), "1 Journal(s) unposted successfully.|0 Journal(s) failed to be unposted.");
    // How many journals these steps take back is left open; what counts is that none fails.
    for (const char* step : {"HOURSACC", "ISSUE", "RECEIVEFG"})
        EXPECT_THAT(runStep(step), testing::EndsWith("|0 Journal(s) failed to be unposted.")) << step;

    user.open(PReopenPO);
    chooseOrder("REQ-BAGS1", "PO-BAGS");
    user.press("OK");
    user.expect("Reopen 1 production order success");
    EXPECT_EQ(status("PO-BAGS"), 4);
    EXPECT_EQ(journals(), 0);
}

TEST_F(MonthEnd, ARefusedRunReportsNoSuccess) {
    // Closing and reopening both depend on MF_ClosePO. The second revoke finds the right already
    // gone, which PostgreSQL accepts.
    const std::pair<void (*)(), const char*> dialogs[] = {{PClosePO, "MF_ClosePO"},
                                                          {PReopenPO, "MF_ClosePO"},
                                                          {CalcVarianceAllocation, "MF_OrderVarianceAllocation"},
                                                          {RecalculateOrderCostAct, "MF_RecalcOrderAct"}};
    for (const auto& [dialog, routine] : dialogs) {
        breakRoutine(routine);
        user.open(dialog);
        user.press("OK");
        EXPECT_EQ(user.expect("permission denied").caption, "File Error");
        // Once the error has been met, no further message may be waiting. A success text shown
        // after the failure would be caught here.
        EXPECT_EQ(user.waiting(), ScriptedUser::Waiting::Nothing) << routine;
    }
}

TEST_F(MonthEnd, TheWaitTextAndTheBusyBarShowWhileTheDatabaseWorks) {
    user.open(CalcVarianceAllocation);
    std::string seen;
    // The observer runs inside the press of OK, the only moment at which the busy state can be
    // seen. Each statement overwrites the last, so the final one decides what is checked.
    user.context().db.observe([&](const Sql&) { seen = user.shown("BUSY") ? user.text("STRMSG") : "idle"; });
    user.press("OK");
    EXPECT_THAT(seen, StartsWith("Please wait"));
    EXPECT_FALSE(user.shown("BUSY"));
    user.expect("Finish");
}

TEST_F(MonthEnd, AnotherPeriodCanBeAllocated) {
    user.open(CalcVarianceAllocation);
    // The refusal proves that the chosen period reaches the run, since the period offered at
    // opening can be calculated without complaint.
    user.choose("LOC:PERIOD", sql.text("select Description from QZPeriod where PeriodID = 1"));
    user.press("OK");
    user.expect("is posted. Unpost it first.");
}

TEST_F(MonthEnd, TheAllocationButtonsFollowWhatIsStored) {
    db.run("select MF_VarAllocationPost('MAIN', 'TRADE', 2, 'MFVAR', 'MONTHEND')");
    // Marks the journal as posted in the ledger itself, beyond the allocation's own posting, which
    // is what makes UNPOST refuse below.
    db.run("update GLTRHDR set Posted = 1 where Source = 'VAR'");
    user.open(TOrderVarAllocationPrePost);
    // Until a row is taken, both stand as the window opened them.
    EXPECT_TRUE(user.usable("POST") && user.usable("UNPOST"));
    user.press("UNPOST");
    user.expect("has been posted in the general ledger");
    EXPECT_TRUE(user.usable("UNPOST"));
    EXPECT_FALSE(user.shown("POST"));

    grant("MANAGER", "Variance Allocation", 1);
    // The rights changed while the window was open. Activating it again makes it apply them.
    user.key(Action::Activated);
    EXPECT_FALSE(user.shown("UNPOST"));
}

TEST_F(MonthEnd, ARowThatAnotherRunDroppedLeavesTheListWhenItIsTaken) {
    user.open(TOrderVarAllocationPrePost);
    ASSERT_THAT(user.cells("LIST", "Debit Account"), testing::Contains(StartsWith("Cost of goods sold")));
    // As a run from the menu leaves it once the order's goods are all back in stock.
    db.run("delete from MF_ORDERVARALLOCATIONPREPOST where PeriodID = 2 and Type_ = 2");
    // Taking a row that is no longer stored refreshes the list, so the row vanishes and the
    // remaining one stands alone.
    user.highlight("LIST", "Debit Account", "Cost of goods sold (trading)");
    EXPECT_THAT(user.cells("LIST", "Debit Account"), ElementsAre("Variance in stock (trading)"));
    EXPECT_TRUE(user.usable("POST"));

    db.run("delete from MF_ORDERVARALLOCATIONPREPOST where PeriodID = 2");
    // With no row left to take, both buttons return to the state in which the window opened.
    user.key(Action::Move, -1);
    EXPECT_THAT(user.cells("LIST", "Debit Account"), testing::IsEmpty());
    EXPECT_TRUE(user.usable("POST") && user.usable("UNPOST"));
}

TEST_F(MonthEnd, AnAllocationIsNotPostedWithoutAJournalType) {
    configure("MF_VarJournalType", "");
    user.open(TOrderVarAllocationPrePost);
    user.press("POST");
    user.expect("Journal Type for Order Variance Allocation not be set");
    // Only the list is still open: the refusal comes before the dialog that asks for a batch.
    EXPECT_EQ(user.openWindows(), 1);
}

TEST_F(MonthEnd, ANewStandardCostReachesOnlyUnpostedLinesOfTheOrderAskedFor) {
    // All fifteen characters of an order's number count.
    db.run("update MF_OrderHdr set TrNo = 'PO-MIX-12345678' where TrNo = 'PO-MIX'");
    const auto issue = [&](const char* order) {
        return sql.text("select pg_temp.Line(pg_temp.Document('IMQ', ?), 'FILM', 10)", order);
    };
    const auto value = [&](const std::string& number) {
        return sql.decimal("select NetAmt from INTransHdr where TrNo = ?", number);
    };
    const std::string posted = issue("PO-MIX-12345678");
    // This issue must be posted before the cost changes. All three issues are worth 10 * 2.5 = 25
    // at first; at the new cost of 3 an unposted one becomes 30, while this one keeps 25.
    db.run("select MF_Posting('MAIN', pg_temp.SysOf(pg_temp.Mark(?, 'MANAGER')), 'DAILY')", posted);
    const std::string unposted = issue("PO-MIX-12345678");
    const std::string ofAnotherOrder = issue("PO-BAGS");
    db.run("update INItem set StandardCost = 3 where ItemID = 'FILM'");

    user.open(RecalculateOrderCostAct);
    user.press("LOC:SPECIFIC");
    user.press("OK");
    // Asking for a specific order without naming one runs nothing and leads to the empty entry.
    EXPECT_EQ(user.focus(), "LOC:ORDERNO");
    user.type("LOC:ORDERNO", "PO-MIX-12345678");
    user.press("OK");
    user.expect("Calculate Order Actual Cost Finish");
    EXPECT_EQ(value(posted), 25);
    EXPECT_EQ(value(unposted), 30);
    EXPECT_EQ(value(ofAnotherOrder), 25);

    // Without LOC:SPECIFIC the run is not limited to one order, so the issue of PO-BAGS is now
    // revalued too.
    user.open(RecalculateOrderCostAct);
    user.press("OK");
    user.expect("Finish");
    EXPECT_EQ(value(ofAnotherOrder), 30);
}

TEST_F(MonthEnd, TheCutOffStaysInThePeriodAndAnUnknownOrderIsLookedUp) {
    user.open(RecalculateOrderCostAct);
    EXPECT_EQ(user.text("LOC:TIME"), "23:59");
    user.type("LOC:DATE", periodStart().shown());
    user.type("LOC:DATE", (periodEnd() + 1).shown());
    user.expect(fmt::format("Process date must be between {} and {}", periodStart().shown(), periodEnd().shown()));
    // A refused date gives way to the last valid one, here the period's first day, which is why
    // that was typed before.
    EXPECT_EQ(user.text("LOC:DATE"), periodStart().shown());

    user.press("LOC:SPECIFIC");
    user.type("LOC:ORDERNO", "NONE");
    user.pick("No", "PO-DONE");
    EXPECT_EQ(user.text("LOC:ORDERNO"), "PO-DONE");

    // OK opens no lookup: an order that has gone meanwhile is refused by the run.
    user.type("LOC:ORDERNO", "PO-FIRM");
    // The rename has to come after the entry has accepted PO-FIRM and before OK; any earlier, and
    // the entry would open its lookup instead.
    db.run("update MF_OrderHdr set TrNo = 'PO-GONE' where TrNo = 'PO-FIRM'");
    user.press("OK");
    EXPECT_EQ(user.expect("The document does not exist").caption, "File Error");
    // The dialog closes even though its run failed.
    EXPECT_EQ(user.openWindows(), 0);
}

} // namespace
} // namespace korva::test
