/*
 * Plays a clerk entering, changing and viewing one line of a receipt, then compares what the
 * window shows with what the database holds. The tests start from receipts that the Receipts base
 * provides, alter the order, plan or stock rows in SQL, and drive the line window by control name.
 * A line is edited inside its receipt, so a changed quantity counts for others once both windows
 * have been confirmed. Most expected totals follow from a sacks line of 200 within an order
 * progress of 590, and a pouches line of 400 in lot PO-LOTS.
 */
#include "receipts.h"

namespace korva::test {
namespace {

using testing::ElementsAre;

class ReceiptLine : public Receipts {
protected:
    // The approval has to go first, because the line of an approved receipt opens as a view.
    // INSERT starts a new line and CHANGE opens the existing one; either way the returned user
    // stands in the line window, with the receipt window still open beneath it.
    ScriptedUser& openLine(const std::string& receipt, const char* button) {
        withdrawApproval(receipt);
        ScriptedUser& clerk = change(receipt);
        clerk.press(button);
        return clerk;
    }
    // Needs the line window on top. The first OK closes the line, the second closes the receipt
    // and makes the edit visible outside it.
    static void saveAll(ScriptedUser& user) {
        user.press("OK");
        user.press("OK");
    }
    // The key ties an operation to its rows in MF_OrderDtl and MF_OrderDtlMch, and a saved receipt
    // line carries it in Numeric1.
    int operationKey(const char* order, int operNo) {
        return sql.integer("select Sys2 from Operation where OrderNo = ? and OperNo = ?", order, operNo);
    }
    /// Has the printer report only so many of the 1,000 sacks.
    void printOnly(int quantity) {
        const Sql printing("(select Sys from MF_MCHTransDtl where OrderNo = 'PO-SACKS' and OperNo = 10)");
        db.run("update MF_MCHTransHdrApproval set Approved = 0 where Sys = ?", printing);
        db.run("update MF_MCHTransDtl set QT = ?, Qty = ? where Sys = ?", quantity, quantity, printing);
    }
};

TEST_F(ReceiptLine, ANewLineComesFromAStepOfTheLastOperation) {
    ScriptedUser& clerk = openLine(sacks, "INSERT");
    // OK on a line without an operation saves nothing and puts the focus on the missing field.
    clerk.press("OK");
    EXPECT_EQ(clerk.focus(), "INT2:ORDERLINENO");
    // Operation 10 exists in the order but is not its last one, so it is refused by number and
    // left out of the lookup as well.
    clerk.type("INT2:ORDERLINENO", "10");
    clerk.expect("Operation number 10 not found");
    clerk.press("LOOKUP:OPERNO");
    EXPECT_THAT(clerk.cells("LIST", "Oper. No"), ElementsAre("20"));
    clerk.press("SELECT");
    clerk.type("INT2:INVDISCAMT", "7");
    clerk.expect("Sequence number 7 not found");
    clerk.press("LOOKUP:SEQUENCE");
    clerk.pick("Machine ID", "BAG2");
    // The proposal is what the plan has left: 1,000 planned less the 600 already made.
    EXPECT_EQ(clerk.text("INT2:QT"), "400.0000");
    EXPECT_FALSE(clerk.shown("LOC:LOTID"));

    // A reason can be given once there is a quantity in QTY_INV to explain.
    EXPECT_FALSE(clerk.usable("LOC:REASON"));
    clerk.type("INT2:QTY_INV", "3");
    clerk.choose("LOC:REASON", "Weak seal");
    saveAll(clerk);
    // The machine is stored in the line's OrderNo column, and the chosen reason as its number, 2.
    // LineNo is 2 because the receipt already had a line. The closing t is PostgreSQL's text for a
    // true comparison with the operation's key.
    EXPECT_EQ(sql.text("select concat_ws(' ', ItemID, OrderNo, LocationID, QTY_INV::int, ReasonID, Numeric1 = ?) "
                       "from INTransDtl where Sys = ? and LineNo = 2",
                       operationKey("PO-SACKS", 20), ofDocument(sacks, "Sys")),
              "SACK BAG2 FLOOR 3 2 t");
    // 590 and the new 400 make 990; the 3 entered in QTY_INV moves neither figure.
    EXPECT_EQ(progressOf("PO-SACKS"), "990/25");
}

TEST_F(ReceiptLine, NothingIsReceivedBeforeItWasHandedOn) {
    // Puts a step 0 with nothing completed ahead of step 1, so step 1 has nothing to take over.
    db.run("insert into MF_OrderDtlMch (Sys2, OperNo, McID, Seq, Qty_ordered) values (?, 20, 'BAG1', 0, 1000)",
           operationKey("PO-SACKS", 20));
    ScriptedUser& clerk = openLine(sacks, "INSERT");
    clerk.type("INT2:ORDERLINENO", "20");
    clerk.type("INT2:INVDISCAMT", "1");
    clerk.expect("Previous Sequence number 0 not completed");

    // Closes the line, which asks because something was typed, and then the receipt, so that the
    // printing changes while neither is open.
    clerk.press("CANCEL");
    clerk.answer("Discard", true);
    clerk.press("CANCEL");
    printOnly(0);
    clerk.press("CHANGE");
    clerk.press("INSERT");
    clerk.type("INT2:ORDERLINENO", "20");
    // With nothing printed, the operation number itself is refused and falls back to 0, before a
    // step can be entered.
    clerk.expect("Previous Operation number 10 not completed");
    EXPECT_EQ(clerk.text("INT2:ORDERLINENO"), "0");
}

// The upper limit is the 400 still open in the plan plus the 200 this line already holds, so 600
// passes and 601 does not. A box is 100 sacks: 7 boxes are too many, while 6 give 590 - 200 + 600
// = 990.
TEST_F(ReceiptLine, TheQuantityIsLimitedByThePlanInWhateverUnit) {
    ScriptedUser& clerk = openLine(sacks, "CHANGE");
    clerk.type("INT2:QT", "-1");
    clerk.press("OK");
    clerk.expect("Quantity result can't have minus value");
    clerk.type("INT2:QT", "601");
    clerk.press("OK");
    clerk.expect("Quantity Overload!");
    clerk.choose("INT2:UNITID", "BOX");
    clerk.type("INT2:QT", "7");
    clerk.press("OK");
    clerk.expect("Quantity Overload!");
    clerk.type("INT2:QT", "6");
    saveAll(clerk);
    EXPECT_EQ(progressOf("PO-SACKS"), "990/25");
}

// The bagging has made 600 sacks of a step now planned for 700, so 400 in place of this line's 200 is beyond the plan
// but not beyond what was made: only the order's leave to take more decides.
TEST_F(ReceiptLine, AnOrderThatAllowsMoreTakesMoreThanItsPlanHasLeft) {
    // A plan of 700 with 600 made leaves 100; with the line's own 200 that allows 300, which is
    // less than the 400 typed below.
    db.run("update MF_OrderDtlMch set Qty_ordered = 700 where Sys2 = ?", operationKey("PO-SACKS", 20));
    for (const int allowed : {0, 1}) {
        SCOPED_TRACE(allowed);
        db.run("update MF_OrderHdr set AllowOverQty = ? where TrNo = 'PO-SACKS'", allowed);
        ScriptedUser& clerk = openLine(sacks, "CHANGE");
        clerk.type("INT2:QT", "400");
        clerk.press("OK");
        if (allowed == 0) {
            clerk.expect("Quantity Overload!");
            // Both windows must be closed here, since the next pass opens the receipt afresh.
            clerk.press("CANCEL");
            clerk.answer("Discard", true);
            clerk.press("CANCEL");
            continue;
        }
        clerk.press("OK");
        // The 400 replaces the line's 200: 590 - 200 + 400 = 790.
        EXPECT_EQ(progressOf("PO-SACKS"), "790/25");
    }
}

TEST_F(ReceiptLine, ALineOfAllThatWasHandedOnSavesAgainButDoesNotGrow) {
    printOnly(200);
    // The order's leave to exceed its plan is given so that the refusal below can come from the
    // printed quantity alone. That leave does not stretch what the previous operation handed on.
    db.run("update MF_OrderHdr set AllowOverQty = 1 where TrNo = 'PO-SACKS'");
    ScriptedUser& clerk = openLine(sacks, "CHANGE");
    // An unchanged 200 equals what was printed and has to pass; 201 is one too many.
    clerk.press("OK");
    clerk.press("CHANGE");
    clerk.type("INT2:QT", "201");
    clerk.press("OK");
    clerk.expect("Quantity Overload!");
}

// What the previous step has handed on does not include this line, so a line that is saved again unchanged is not
// measured against less than that step made.
TEST_F(ReceiptLine, ALineOfAllThatThePreviousStepMadeSavesAgainButDoesNotGrow) {
    // A step planned after the one that made the sacks: the operation now has what that new last step has, nothing.
    db.run("insert into MF_OrderDtlMch (Sys2, OperNo, McID, Seq, Qty_ordered) values (?, 20, 'BAG1', 2, 1000)",
           operationKey("PO-SACKS", 20));
    db.run("update MF_OrderDtl set Qty_completed = 0 where Sys2 = ?", operationKey("PO-SACKS", 20));
    ScriptedUser& clerk = openLine(sacks, "INSERT");
    clerk.type("INT2:ORDERLINENO", "20");
    clerk.type("INT2:INVDISCAMT", "2");
    // Step 2 is planned for 1,000, but the proposal stops at the 600 that step 1 made.
    EXPECT_EQ(clerk.text("INT2:QT"), "600.0000");
    clerk.press("OK");
    // The receipt now has two lines, of 200 and 600, so the new one must be picked before CHANGE.
    clerk.highlight("LIST", "Qty", "600.0000");
    clerk.press("CHANGE");
    clerk.press("OK");
    clerk.highlight("LIST", "Qty", "600.0000");
    clerk.press("CHANGE");
    clerk.type("INT2:QT", "601");
    clerk.press("OK");
    // The blank before the exclamation mark matters: it sets the limit of the previous step apart
    // from the plan's message, which has none.
    clerk.expect("Quantity Overload !");
    clerk.type("INT2:QT", "600");
    saveAll(clerk);
    EXPECT_EQ(sql.text("select Qty_completed::int from MF_OrderDtlMch where Sys2 = ? and Seq = 2",
                       operationKey("PO-SACKS", 20)),
              "600");
}

TEST_F(ReceiptLine, ALotInBoxesIsStockedInPiecesAndCanBeApproved) {
    ScriptedUser& clerk = openLine(pouches, "INSERT");
    clerk.type("INT2:ORDERLINENO", "10");
    clerk.type("INT2:INVDISCAMT", "1");
    // The lot is proposed from the order number and stays locked until LOTIDORDER is pressed;
    // typing another lot before that is not possible.
    EXPECT_EQ(clerk.text("LOC:LOTID"), "PO-LOTS");
    EXPECT_FALSE(clerk.usable("LOC:LOTID"));
    clerk.choose("INT2:UNITID", "BOX");
    clerk.type("INT2:QT", "2");
    clerk.press("LOC:LOTIDORDER");
    clerk.type("LOC:LOTID", "BOXED");
    clerk.type("LOC:LOTMANUALREF", "Pallet 7");
    saveAll(clerk);
    clerk.press("APPROVE");

    // Two boxes are stocked as 200 pieces in their own lot, and the 400 of the receipt's first
    // line stay untouched.
    EXPECT_EQ(lotsOf("POUCH"), "FLOOR BOXED 200, FLOOR PO-LOTS 400");
    EXPECT_EQ(sql.text("select ManualRef from INLOT where LotID = 'BOXED'"), "Pallet 7");
    EXPECT_EQ(ofDocument(pouches, "Approved").integer(), 1);
}

TEST_F(ReceiptLine, GoodsFollowTheirLineToAnotherLocation) {
    ScriptedUser& clerk = openLine(pouches, "CHANGE");
    // A refused location is replaced by the previous one and leaves CANCEL usable, unlike the
    // accepted move that follows.
    for (const char* unfit : {"OLD", "TRADE", "NORTH", "NOWHERE"}) {
        clerk.type("INT2:LOCATIONID", unfit);
        EXPECT_EQ(clerk.text("INT2:LOCATIONID"), "FLOOR");
    }
    EXPECT_TRUE(clerk.usable("CANCEL"));
    clerk.type("INT2:LOCATIONID", "STORE");
    clerk.expect("Item Balance for ItemID=POUCH LocationID=STORE PeriodID=2 is not exist");
    // Once the missing balance has been reported for the new location, the line can no longer be
    // cancelled, so the test has to go on with OK.
    EXPECT_FALSE(clerk.usable("CANCEL"));
    saveAll(clerk);
    EXPECT_EQ(lotsOf("POUCH"), "STORE PO-LOTS 400");

    // The first CHANGE reopens the receipt, the second its line.
    clerk.press("CHANGE");
    clerk.press("CHANGE");
    clerk.type("INT2:LOCATIONID", "QC");
    clerk.expect("It will be created");
    // QC keeps no lots: the lot field disappears, and the 400 pieces leave the lot list but still
    // count as stock there.
    EXPECT_FALSE(clerk.shown("LOC:LOTID"));
    saveAll(clerk);
    EXPECT_EQ(lotsOf("POUCH"), "");
    EXPECT_EQ(stockOf("POUCH", "QC"), 400);
}

TEST_F(ReceiptLine, ALotThatHasBeenDrawnOnStaysWhereItIs) {
    // Another document draws 300 of the lot's 400, so the receipt may not fall below 300 or take
    // the lot elsewhere.
    db.run("insert into INTransHdr (SiteID, PeriodID, EntityID, TrNo, TransCode) values ('MAIN', 2, 'PACK', 'OUT', 6)");
    db.run(
        "insert into INTransDtl (SiteID, Sys, ItemID, LocationID, UnitID) values ('MAIN', ?, 'POUCH', 'FLOOR', 'PCS')",
        ofDocument("OUT", "Sys"));
    db.run("insert into INTransLot (SiteID, Sys, LineNo, LotID, QT) values ('MAIN', ?, 1, 'PO-LOTS', 300)",
           ofDocument("OUT", "Sys"));

    ScriptedUser& clerk = openLine(pouches, "CHANGE");
    clerk.type("INT2:LOCATIONID", "STORE");
    clerk.expect("POUCH");
    EXPECT_EQ(clerk.text("INT2:LOCATIONID"), "FLOOR");
    clerk.type("INT2:QT", "250");
    clerk.press("OK");
    clerk.expect("POUCH");
    // A refused quantity stays in the field to be corrected, whereas the refused location above
    // was put back.
    EXPECT_EQ(clerk.text("INT2:QT"), "250.0000");
    clerk.type("INT2:QT", "310");
    saveAll(clerk);
    // 310 received less 300 drawn leaves 10.
    EXPECT_EQ(lotsOf("POUCH"), "FLOOR PO-LOTS 10");
}

TEST_F(ReceiptLine, AVolumeItemIsCountedInPiecesAndStockedByItsSize) {
    planFoamBlocks();
    ScriptedUser& clerk = signIn("CLERK");
    clerk.open([] { FPRODUCTRECEIPT(0); }, Request::Insert);
    clerk.choose("LOC:TRTYPE", "Finished-goods receipt");
    clerk.type("INT4:ORDERNO", "PO-SHORT");
    clerk.press("INSERT");
    clerk.type("INT2:ORDERLINENO", "10");
    clerk.type("INT2:INVDISCAMT", "1");
    clerk.type("INT2:LOCATIONID", "FLOOR");
    clerk.type("INT2:QT", "12");
    clerk.type("INT2:LENGTH_", "2");
    clerk.type("INT2:WIDTH_", "0.5");
    clerk.type("INT2:HEIGHT", "0.25");
    // 12 pieces of 2 x 0.5 x 0.25 are 12 x 0.25 = 3. QT holds the pieces and QTY the size.
    EXPECT_EQ(clerk.text("INT2:QTY"), "3.0000");
    clerk.choose("INT2:UNITID", "M3");
    clerk.press("OK");
    clerk.expect("Quantity Overload!");
    clerk.choose("INT2:UNITID", "BLOCK");
    clerk.press("OK");

    clerk.press("CHANGE");
    // The unit is settled once the line has been stored; reopening it offers no other.
    EXPECT_FALSE(clerk.usable("INT2:UNITID"));
    saveAll(clerk);
    // Stock grows by the size, 3, while the order's progress counts the 12 pieces.
    EXPECT_EQ(stockOf("FOAM"), 53);
    EXPECT_EQ(progressOf("PO-SHORT"), "12/0");
}

TEST_F(ReceiptLine, AViewedLineShowsItsOwnCostLayersAndWritesNothing) {
    db.run("update INItem set CostMethod = 'FIFO' where ItemID = 'SACK'");
    db.run("insert into INFIFOBALANCE values (7, '2020-03-04'), (8, '2020-03-05')");
    // Both layers belong to a line number 1, but of different receipts, so a list that matched the
    // line number alone would show two dates.
    db.run("insert into INTransFIFODtl values ('MAIN', ?, 1, 7, 200), ('MAIN', ?, 1, 8, 200)", ofDocument(sacks, "Sys"),
           ofDocument(receiptOf("PO-SACKS", 1), "Sys"));
    // PostgreSQL's xmin names the transaction that wrote the row version. It changes even when an
    // update stores the same values, so an equal xmin shows that the row was not rewritten.
    const auto version = [this] {
        return sql.text("select xmin::text from INTransDtl where Sys = ?", ofDocument(sacks, "Sys"));
    };
    const std::string before = version();

    ScriptedUser& clerk = signIn("CLERK");
    // The window is opened without its receipt, so the records it works on have to be loaded into
    // the context first.
    clerk.context().INT4.TryFetchWhere("TrNo = ?", sacks);
    clerk.context().INT2.TryFetchWhere("Sys = ?", ofDocument(sacks, "Sys"));
    clerk.open(FPRODUCTRECEIPTDTL, Request::View);
    EXPECT_FALSE(clerk.usable("INT2:QT"));
    EXPECT_TRUE(clerk.shown("TAB:FIFO"));
    EXPECT_THAT(clerk.cells("LIST", "Date"), ElementsAre("04-03-2020"));
    clerk.press("OK");
    EXPECT_EQ(clerk.openWindows(), 0);
    EXPECT_EQ(version(), before);

    db.run("update INTransDtl set QT = 0 where Sys = ?", ofDocument(sacks, "Sys"));
    // The context still holds the line as read before the update. A view checks the quantity on OK
    // too, and an empty one is reported.
    clerk.context().INT2.Reread();
    clerk.open(FPRODUCTRECEIPTDTL, Request::View);
    clerk.press("OK");
    clerk.expect("Qty cannot be emptied.");
}

TEST_F(ReceiptLine, ExtraFieldsOfAnApprovedLineAreNotDroppedWithoutAsking) {
    ScriptedUser& clerk = change(pouches);
    clerk.press("CHANGE");
    clerk.press("EXTRAFIELDS");
    clerk.type("INT2:STRING1", "Checked");
    clerk.press("OK");
    // Leaving the line asks nothing and keeps the extra field; it is the receipt's CANCEL that
    // asks. Answering no returns to the receipt, whose OK then stores the text.
    clerk.press("CANCEL");
    clerk.press("CANCEL");
    clerk.answer("Discard", false);
    clerk.press("OK");
    EXPECT_EQ(sql.text("select String1 from INTransDtl where Sys = ?", ofDocument(pouches, "Sys")), "Checked");
}

// It opens as a view: nothing can be typed that OK would not keep or Esc would drop without asking, and OK closes it.
TEST_F(ReceiptLine, AnApprovedLineCanOnlyBeRead) {
    ScriptedUser& clerk = change(pouches);
    clerk.press("CHANGE");
    EXPECT_EQ(clerk.window().caption, "View Record");
    for (const char* field : {"INT2:QT", "INT2:QTY_INV", "INT2:REMARKS", "INT2:LOCATIONID"})
        EXPECT_FALSE(clerk.usable(field)) << field;
    EXPECT_TRUE(clerk.usable("EXTRAFIELDS"));
    EXPECT_TRUE(clerk.usable("OK"));
    EXPECT_FALSE(clerk.usable("LOOKUP:LOTID"));
    EXPECT_EQ(clerk.text("LOC:LOTID"), "PO-LOTS");
    clerk.press("OK");
    // OK has closed the line alone, and the receipt is on top again.
    EXPECT_EQ(clerk.window().name, "FProductReceipt");
}

} // namespace
} // namespace korva::test
