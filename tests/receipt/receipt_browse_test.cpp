/*
 * Works in the list of receipts, where approval, posting and lot references are handled without
 * opening a receipt. The tests follow which buttons the highlighted row allows as its state moves
 * from unapproved to approved to posted, and how receipts with several lots are listed and sorted.
 */
#include "receipts.h"

namespace korva::test {
namespace {

using ReceiptBrowse = Receipts;

TEST_F(ReceiptBrowse, AReceiptIsPostedOnlyAfterItsMachineUsage) {
    ScriptedUser& clerk = browseAt(sacks);
    EXPECT_FALSE(clerk.usable("INSERT"));
    EXPECT_FALSE(clerk.usable("VOID")) << "machine usage quotes it";
    clerk.press("APPROVE");
    clerk.press("POST");
    clerk.expect("Machine Usage must be approved first.");

    // The machine usage that quotes this receipt is found through TrNoRcp; with the foreman's
    // approval on it, the same receipt can be posted.
    db.run("update MF_MCHTransHdrApproval set Approved = 1 where ApproverID = 'FOREMAN' "
           "and Sys = (select Sys from MF_MCHTransDtl where TrNoRcp = ?)",
           sacks);
    post(clerk);
    EXPECT_EQ(clerk.cell("LIST", "P"), "1");
    clerk.press("UNPOST");
    EXPECT_EQ(ofDocument(sacks, "Posted").integer(), 0);
}

TEST_F(ReceiptBrowse, TheLotOfAnApprovedReceiptGetsANewReference) {
    // With this setting an expiry date is required, so the first OKBUTTON moves to the date
    // instead of saving.
    configure("IN_ExpDateLot", "1");
    ScriptedUser& clerk = browseAt(sacks);
    EXPECT_FALSE(clerk.usable("LOTREFREMARKS"));
    clerk.highlight("LIST", "Lot Number", "PO-LOTS");
    clerk.press("LOTREFREMARKS");
    // The apostrophe and the percent sign must reach the table unchanged.
    clerk.type("LOC:MANUALREF", "Joe's 100%");
    clerk.press("OKBUTTON");
    EXPECT_EQ(clerk.focus(), "LOC:EXPIREDDATE");
    clerk.type("LOC:EXPIREDDATE", "31-01-2040");
    clerk.press("OKBUTTON");
    EXPECT_EQ(sql.text("select ManualRef || Expired from INLOT where LotID = 'PO-LOTS'"), "Joe's 100%2040-01-31");

    post(clerk);
    EXPECT_FALSE(clerk.usable("LOTREFREMARKS"));
}

TEST_F(ReceiptBrowse, AReceiptOfTwoLotsIsListedTwiceAndKeepsItsReferences) {
    // A second lot on the same line gives the receipt a second row in the list.
    withdrawApproval(pouches);
    db.run("insert into INTransLot (SiteID, Sys, LineNo, LotID, QT) values ('MAIN', ?, 1, 'SECOND', 5)",
           ofDocument(pouches, "Sys"));
    ScriptedUser& clerk = browseAt(pouches);
    EXPECT_EQ(std::ranges::count(clerk.cells("LIST", "No"), pouches), 2);
    clerk.press("APPROVE");
    EXPECT_FALSE(clerk.usable("LOTREFREMARKS"));
    clerk.press("EXIT");

    // Opened directly, past the disabled button, the window still refuses a receipt of two lots
    // and closes itself.
    clerk.context().INT4.TryFetchWhere("TrNo = ?", pouches);
    clerk.open(CHANGELOTREFREMARKS);
    clerk.expect("more than one Lot ID");
    EXPECT_EQ(clerk.openWindows(), 0);
}

TEST_F(ReceiptBrowse, SortedByLotNumberAReceiptStandsUnderItsLeastLot) {
    withdrawApproval(pouches);
    const Value sys = ofDocument(pouches, "Sys");
    ScriptedUser& clerk = signIn("CLERK");
    clerk.open(TPRODUCTRECEIPT);
    const auto lots = [&] {
        // Sorting by another heading first means that Lot Number is not clicked twice in a row
        // when the list is read again.
        clerk.clickHeading("LIST", "No");
        clerk.clickHeading("LIST", "Lot Number");
        return clerk.cells("LIST", "Lot Number");
    };
    const auto inOrder = [](std::vector<std::string> lots) {
        // Receipts without a lot come last.
        const auto blank = std::ranges::find(lots, "");
        return std::all_of(blank, lots.end(), [](const std::string& lot) { return lot.empty(); }) &&
               std::is_sorted(lots.begin(), blank);
    };
    EXPECT_TRUE(inOrder(lots()));

    db.run("insert into INTransLot (SiteID, Sys, LineNo, LotID, QT) values ('MAIN', ?, 1, 'AAA', 5)", sys);
    std::vector<std::string> listed = lots();
    EXPECT_THAT(std::vector(listed.begin(), listed.begin() + 2), testing::ElementsAre("AAA", "PO-LOTS"));
    clerk.type("LOCATOR", "aa");
    // The locator ignores case and goes by the least lot, so "aa" also brings the row of PO-LOTS,
    // which belongs to the same receipt.
    EXPECT_THAT(clerk.cells("LIST", "No"), testing::ElementsAre(pouches, pouches));

    clerk.type("LOCATOR", "");
    db.run("delete from INTransLot where Sys = ? and LotID = 'AAA'", sys);
    EXPECT_TRUE(inOrder(lots()));
    clerk.type("LOCATOR", "po-l");
    EXPECT_THAT(clerk.cells("LIST", "No"), testing::ElementsAre(pouches));
}

} // namespace
} // namespace korva::test
