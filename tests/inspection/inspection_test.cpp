/*
 * Plays inspections of production receipts from entry to posting and checks the effect on stock,
 * lots and the progress of the order. Most tests begin with startLine, which leaves a user in the
 * line form of a new inspection; there an order and its receipt are named, a quantity or lots are
 * rejected, a reason is chosen and OK is pressed, first for the line and then for the header.
 * Other tests alter the receipt, the approvals or the order in the database first and check that
 * the windows refuse what no longer fits. The expected figures rest on the stock and orders that
 * the Goods fixture provides.
 */
#include "korva/inspection.h"
#include "support/goods.h"

namespace korva::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Inspection : public Goods {
protected:
    /// The line form of a new inspection.
    ScriptedUser& startLine(const std::string& login = "CLERK") {
        ScriptedUser& user = signIn(login);
        // Opens the list of inspections. The first INSERT brings up the header form and the
        // second, once a type is chosen, the line form.
        user.open(TINSPECTIONRECEIVE);
        user.press("INSERT");
        user.choose("LOC:TRTYPE", "Receipt inspection");
        user.press("INSERT");
        return user;
    }
    // INT2:ROTNO takes the production order and INT2:ORDERNO the receipt. The order goes first,
    // because a receipt is accepted only if it belongs to the order already named.
    static void name(ScriptedUser& user, const std::string& order, const std::string& receipt) {
        user.type("INT2:ROTNO", order);
        user.type("INT2:ORDERNO", receipt);
    }
    static void rejectOfLot(ScriptedUser& user, const char* lot, const char* quantity) {
        user.press("INSERT");
        user.type("INTL:LOTID", lot);
        user.write("INTL:QT", quantity);
        user.press("OK");
    }
    // A line with rejects is not accepted without a reason, so the reason is chosen before OK.
    static void saveLine(ScriptedUser& user) {
        user.choose("LOC:REASON", "Weak seal");
        user.press("OK");
    }
    /// Reopens the pouches' receipt, so that a test can alter it.
    Value reopenPouches() {
        Value sys = ofDocument(pouches, "Sys");
        // Takes back the receipt's approvals. The Sys is returned so that the caller can go on to
        // change the rows of the same document.
        db.run("update INTransHdrApproval set Approved = 0 where Sys = ?", sys);
        return sys;
    }

    // Read anew for each test, since every test has its own fixture object. For PO-SACKS this is
    // the receipt used by default; the entry test asks for the second one explicitly.
    const std::string sacks = receiptOf("PO-SACKS");
    const std::string pouches = receiptOf("PO-LOTS");
};

TEST_F(Inspection, RejectsGoFromEntryToTheLedger) {
    const Decimal sacksBefore = stockOf("SACK");
    ScriptedUser& clerk = startLine();
    clerk.press("LOOKUPORDER");
    EXPECT_THAT(clerk.cells("LIST", "No"), ElementsAre("PO-DONE", "PO-LOTS", "PO-SACKS"));
    clerk.pick("No", "PO-SACKS");
    clerk.press("LOOKUP:ORDERNO");
    clerk.pick("Receipt No", receiptOf("PO-SACKS", 2));
    EXPECT_EQ(clerk.text("LOC:QTYCMP"), "190.0000");
    // Once a receipt is named, its order can no longer be changed; clearing the receipt frees it
    // again.
    EXPECT_FALSE(clerk.usable("INT2:ROTNO"));
    clerk.type("INT2:QT", "30");
    clerk.press("OK");
    clerk.expect("Reason must be filled.");
    saveLine(clerk);

    clerk.press("INSERT");
    name(clerk, "PO-LOTS", pouches);
    // For an item kept in lots the quantity is not typed on the line; it comes from the lots
    // entered below it.
    EXPECT_FALSE(clerk.usable("INT2:QT"));
    rejectOfLot(clerk, "PO-LOTS", "25");
    // 400 pouches less the 25 just rejected from their lot.
    EXPECT_EQ(clerk.text("LOC:QTYCMP"), "375.0000");
    saveLine(clerk);
    clerk.press("OK");

    clerk.press("APPROVE");
    clerk.press("PRINT");
    EXPECT_THAT(clerk.closePreview(true).sections, ElementsAre(HasSubstr("Stand-up pouch")));
    post(clerk);
    // Packs several columns into one text: the first two characters of the number, then 1 for
    // printed and 1 for posted, then the net amount.
    EXPECT_EQ(ofDocument(clerk.cell("LIST", "No"), "concat(left(TrNo, 2), Printed, Posted, ' ', NetAmt)").text(),
              "QI11 32.0000");
    EXPECT_EQ(stockOf("SACK"), sacksBefore - 30);
    EXPECT_EQ(lotsOf("POUCH"), "FLOOR PO-LOTS 375");
    // The 30 sacks move from the first figure to the second: 590/25 becomes 560/55.
    EXPECT_EQ(progressOf("PO-SACKS"), "560/55");
    EXPECT_EQ(progressOf("PO-LOTS"), "375/25");
}

TEST_F(Inspection, OnlyAReceiptOfTheLinesRunningOrderIsTaken) {
    ScriptedUser& clerk = startLine();
    clerk.press("OK");
    clerk.expect("Order No must be entry !");
    // Closed, of no such number, and made at another work centre.
    for (const char* unfit : {"PO-CLOSED", "NONE", "PO-PRINT"}) {
        clerk.type("INT2:ROTNO", unfit);
        EXPECT_EQ(clerk.text("INT2:ROTNO"), "");
    }
    clerk.type("INT2:ROTNO", "PO-SACKS");
    clerk.press("OK");
    clerk.expect("Receipt No must be entry !");

    clerk.type("INT2:ORDERNO", sacks);
    // This receipt exists but belongs to PO-LOTS, so the form goes back to the sacks' receipt. A
    // number that does not exist, typed next, empties the line instead.
    clerk.type("INT2:ORDERNO", pouches);
    EXPECT_EQ(clerk.text("INT2:ORDERNO"), sacks);
    EXPECT_EQ(clerk.text("INT2:ITEMID"), "SACK");
    clerk.type("INT2:ORDERNO", "NONE");
    EXPECT_EQ(clerk.text("INT2:ITEMID"), "");
    EXPECT_TRUE(clerk.usable("INT2:ROTNO"));
}

TEST_F(Inspection, GoodsThatHaveLeftCannotBeInspected) {
    // The argument is evaluated first, so the receipt is reopened before its lines are moved to
    // STORE. Naming it afterwards finds no stock and clears the field.
    db.run("update INTransDtl set LocationID = 'STORE' where Sys = ?", reopenPouches());
    ScriptedUser& clerk = startLine();
    name(clerk, "PO-LOTS", pouches);
    clerk.expect("ItemID POUCH have no Stock On Hand");
    EXPECT_EQ(clerk.text("INT2:ORDERNO"), "");
}

TEST_F(Inspection, StockIsComparedInItsOwnUnitAndOnlyOnce) {
    // The quantities below are chosen around this figure: a box is 100 sacks, so 11 boxes are
    // 1,100 and just exceed it, while 1.5 boxes are 150. With other stock the test would prove
    // nothing, hence the assertion.
    ASSERT_EQ(stockOf("SACK"), 1090);
    ScriptedUser& clerk = startLine();
    name(clerk, "PO-SACKS", sacks);
    clerk.choose("INT2:UNITID", "BOX");
    clerk.type("INT2:QT", "11");
    saveLine(clerk);
    clerk.expect("Quantity issue over estimate !");
    clerk.type("INT2:QT", "1.5");
    clerk.press("OK");

    // The 1,100 are more than the 940 left in stock and the 150 that the line holds, counted once.
    clerk.press("CHANGE");
    EXPECT_EQ(clerk.text("LOC:QTYCMP"), "50.0000");
    // The limit is 940 + 150 = 1,090. Had the line's own 150 been added twice, it would be 1,240
    // and the 11 boxes would pass.
    clerk.type("INT2:QT", "11");
    clerk.press("OK");
    clerk.expect("Quantity reject over estimate !");
    clerk.type("INT2:QT", "1.5");
    clerk.press("OK");
    EXPECT_THAT(clerk.cells("LIST", "Qty Reject"), ElementsAre("1.5000"));
}

TEST_F(Inspection, AReceiptIsOfferedAgainWhenItsInspectionIsVoided) {
    ScriptedUser& clerk = startLine();
    name(clerk, "PO-SACKS", sacks);
    // Uses up the whole receipt, which is why another user is no longer offered it.
    clerk.type("INT2:QT", "200");
    saveLine(clerk);
    clerk.press("OK");

    ScriptedUser& foreman = startLine("FOREMAN");
    foreman.type("INT2:ROTNO", "PO-SACKS");
    // Leaves the lookup again after counting, so that it can be called a second time from the same
    // line form.
    const auto offered = [&] {
        foreman.press("LOOKUP:ORDERNO");
        const auto count = std::ranges::count(foreman.cells("LIST", "Receipt No"), sacks);
        foreman.press("EXIT");
        return count;
    };
    EXPECT_EQ(offered(), 0);
    clerk.press("VOID");
    clerk.answer("void this record", true);
    EXPECT_EQ(offered(), 1);
    // Voiding restores both figures: the 200 sacks count as good again.
    EXPECT_EQ(progressOf("PO-SACKS"), "590/25");
}

TEST_F(Inspection, ALineThatItsClerkHasSinceFinishedCanStillBeLeft) {
    ScriptedUser& clerk = startLine();
    ScriptedUser& other = signIn("MANAGER");
    other.open(TINSPECTIONRECEIVE);
    // The clerk's new inspection already has a number and appears in the list, so a second user
    // can open it, and its line, while the clerk is still typing.
    other.highlight("LIST", "No", clerk.context().INT4.TrNo);
    other.press("CHANGE");
    other.press("CHANGE");

    name(clerk, "PO-LOTS", pouches);
    rejectOfLot(clerk, "PO-LOTS", "25");
    other.press("CANCEL");
    // The list, the header and the line were open; CANCEL closes the line alone, although the
    // clerk has filled it in the meantime.
    EXPECT_EQ(other.openWindows(), 2);
}

TEST_F(Inspection, LotsComeFromTheReceiptLineAndMustBeTheOrders) {
    const Value sys = reopenPouches();
    db.run("insert into INTransLot (SiteID, Sys, LineNo, LotID, QT) values ('MAIN', ?, 1, 'L-0001', 50)", sys);
    db.run(
        "insert into INTransDtl (SiteID, Sys, ItemID, LocationID, UnitID) values ('MAIN', ?, 'POUCH', 'FLOOR', 'PCS')",
        sys);
    db.run("insert into INTransLot (SiteID, Sys, LineNo, LotID, QT) values ('MAIN', ?, 2, 'L-0002', 60)", sys);

    ScriptedUser& clerk = startLine();
    clerk.type("INT2:ROTNO", "PO-LOTS");
    clerk.press("LOOKUP:ORDERNO");
    clerk.pick("Line No", "2");
    clerk.press("INSERT");
    clerk.press("LOOKUP:LOTID");
    EXPECT_THAT(clerk.cells("LIST", "Lot ID"), ElementsAre("L-0002"));
    clerk.press("SELECT");
    clerk.write("INTL:QT", "60");
    clerk.press("OK");
    // With a lot already entered, the receipt is fixed, since the lot was taken from its line.
    clerk.type("INT2:ORDERNO", "OTHER");
    clerk.expect("It cannot be changed");

    saveLine(clerk);
    clerk.expect("Lot ID must be same with Order No !");
    clerk.press("CANCEL");
    clerk.expect("Lot ID must be same with Order No !");
    // While this setting is off, a lot must carry the order's number, and neither OK nor CANCEL
    // gets past L-0002. Switched on, the same line is accepted unchanged.
    configure("MF_UseLotAutonumber", "1");
    clerk.press("OK");

    // The line's own lot does not count against it when it is corrected.
    clerk.press("CHANGE");
    clerk.press("CHANGE");
    clerk.write("INTL:QT", "59");
    clerk.press("OK");
    // After a lot has been changed the line can only be finished with OK, not cancelled.
    EXPECT_FALSE(clerk.usable("CANCEL"));
    clerk.press("OK");
    // 60 less the 59 now rejected leaves 1 of L-0002; the other two lots are untouched.
    EXPECT_EQ(lotsOf("POUCH"), "FLOOR L-0001 50, FLOOR L-0002 1, FLOOR PO-LOTS 400");
}

TEST_F(Inspection, TheLotsOfAnApprovedOneCanBeLookedAt) {
    ScriptedUser& admin = startLine("ADMIN");
    name(admin, "PO-LOTS", pouches);
    rejectOfLot(admin, "PO-LOTS", "25");
    saveLine(admin);
    admin.press("OK");

    // The three CHANGE steps lead from the list to the header, to the line and to the lot. Each
    // still opens after approval, but the lot's quantity is locked.
    admin.press("CHANGE");
    admin.press("CHANGE");
    EXPECT_FALSE(admin.usable("INSERT"));
    admin.press("CHANGE");
    EXPECT_EQ(admin.text("INTL:QT"), "25.0000");
    EXPECT_FALSE(admin.usable("INTL:QT"));
    admin.press("OK");
    // Nothing was altered in the lot, so CANCEL stays available, unlike after a correction.
    EXPECT_TRUE(admin.usable("CANCEL"));
}

TEST_F(Inspection, AVolumeItemLeavesItsOrderByThePieceAndStockByItsSize) {
    planFoamBlocks();
    // An order made at another work centre is refused, so the order's operations are moved to the
    // one that inspects.
    db.run("update MF_OrderDtl set WCID = '5' where Sys2 in (select Sys2 from Operation where OrderNo = 'PO-SHORT')");
    db.run("insert into INTransHdr (SiteID, PeriodID, EntityID, TrNo, TransCode, Mf, OrderNo) "
           "values ('MAIN', 2, 'PACK', 'BLOCKS', 5, 1, 'PO-SHORT')");
    db.run("insert into INTransDtl (SiteID, Sys, ItemID, LocationID, UnitID, QT, LENGTH_, WIDTH_, Height) "
           "values ('MAIN', ?, 'FOAM', 'FLOOR', 'BLOCK', 12, 2, 0.5, 0.25)",
           ofDocument("BLOCKS", "Sys"));

    ScriptedUser& clerk = startLine();
    name(clerk, "PO-SHORT", "BLOCKS");
    EXPECT_EQ(clerk.text("LOC:QTYCMP"), "12.0000");
    // Four blocks of 2 x 0.5 x 0.25 take 4 x 0.25 = 1 from stock, while the order counts pieces:
    // 12 less 4 gives 8/4.
    clerk.type("INT2:QT", "4");
    clerk.type("INT2:LENGTH_", "2");
    clerk.type("INT2:WIDTH_", "0.5");
    clerk.type("INT2:HEIGHT", "0.25");
    saveLine(clerk);
    clerk.press("OK");
    EXPECT_EQ(stockOf("FOAM"), 52);
    EXPECT_EQ(progressOf("PO-SHORT"), "8/4");
}

TEST_F(Inspection, CancellingANewOneGivesItsLotsBack) {
    ScriptedUser& clerk = startLine();
    name(clerk, "PO-LOTS", pouches);
    rejectOfLot(clerk, "PO-LOTS", "25");
    saveLine(clerk);
    // The line and its lot are already stored at this point, so cancelling the header has to take
    // them back; the lot shows its full 400 again.
    clerk.press("CANCEL");
    clerk.answer("Discard", true);
    EXPECT_EQ(lotsOf("POUCH"), "FLOOR PO-LOTS 400");
    EXPECT_EQ(clerk.cells("LIST", "No").size(), 1U);
}

// With the groups in turn, the shop floor takes its approval back only once the office has taken back its own.
TEST_F(Inspection, AGroupUnapprovesOnlyAfterTheGroupThatFollowsIt) {
    // Must be set before the inspection is entered, because its approvers are drawn up from the
    // set that applies then.
    db.run("update QZTRTYPE set ApprovalSetID = 'GROUP' where TrType = 'QI'");
    ScriptedUser& clerk = startLine();
    name(clerk, "PO-DONE", receiptOf("PO-DONE"));
    clerk.press("OK");
    clerk.press("OK");
    // Approves for all groups at once, so the later group's approval stands when the clerk tries
    // to withdraw the earlier one.
    db.run("update INTransHdrApproval set Approved = 1 where Sys = ?", ofDocument(clerk.cell("LIST", "No"), "Sys"));
    clerk.press("CHANGE");
    clerk.highlight("LIST:2", "Approver ID", "CLERK");
    clerk.press("APPROVE");
    clerk.expect("Access denied !|Another group must unapprove first.");
}

TEST_F(Inspection, ItStaysApprovedOnceItsOrderIsClosed) {
    ScriptedUser& admin = startLine("ADMIN");
    name(admin, "PO-DONE", receiptOf("PO-DONE"));
    admin.press("OK");
    admin.press("OK");
    EXPECT_EQ(admin.cell("LIST", "A"), "1") << "goods that passed need no quantity, and ADMIN approves at once";

    // The order is closed only after the inspection has been approved. The result is asserted
    // because the refusal below means nothing unless the order was really closed.
    ASSERT_EQ(sql.call("MF_ClosePO", "A", "Z", "PO-DONE", "PO-DONE", 1, Date::today(), 0, "MANAGER").integer(), 1);
    admin.press("CHANGE");
    admin.highlight("LIST:2", "Approver ID", "ADMIN");
    // On an approval already given, APPROVE takes it back, and that is what the closed order
    // forbids.
    admin.press("APPROVE");
    admin.expect("One or more Production Order used by this transaction has been closed.");
}

} // namespace
} // namespace korva::test
