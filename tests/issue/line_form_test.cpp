/*
 * Drives the material issue line form as a clerk would, by typing, pressing buttons and answering
 * messages, and compares the form with the rows and stock in the database. The inherited newLine,
 * storedLine and openLine work on the current issue, which startIssue can replace with one for
 * another order. Stock is often read while the form is still open, because the form stores its
 * line during editing and not just at OK. Figures build on each other within a case, so a changed
 * step shifts those after it.
 */
#include "issue_line.h"

namespace korva::test {
namespace {

using testing::ElementsAre;

TEST_F(IssueLine, APlannedItemIsConvertedAndCountedAgainstThePlan) {
    newLine("INK");
    EXPECT_FALSE(clerk.usable("INT2:ORDERLINENO"));
    EXPECT_EQ(clerk.focus(), "INT2:QTYUSED");
    clerk.type("INT2:QTYUSED", "700");
    clerk.type("INT2:QTYSETUP", "300");
    // The clerk enters grams while stock is counted in KG: 700 G and 300 G show as 0.7 and 0.3,
    // and the 1000 G together are stored as Qty 1, which takes INK from 100 to 99.
    EXPECT_EQ(shown("LOC:INVQTYUSED"), 0.7_d);
    EXPECT_EQ(shown("LOC:INVQTYSETUP"), 0.3_d);
    EXPECT_EQ(shown("LOC:REMQTY"), 3000);
    saveAheadOfOutput();

    EXPECT_EQ(stored("ItemID, QT, UnitID, Qty, QTY2, LocationID, TransCode, SourceModule, Changed_by"),
              "INK 1000 G 1 1000 FLOOR 6 MF CLERK");
    EXPECT_EQ(stored("InvDiscAmt, Numeric1"), sql.text("select PKSys || ' ' || Sys2 from DBA.PlannedMaterial "
                                                       "where OrderNo = 'PO-MIX' and ItemID = 'INK'"));
    EXPECT_EQ(stock("INK"), 99);

    openLine();
    EXPECT_FALSE(clerk.usable("INT2:ITEMID"));
    // The 1000 is not converted when the unit changes, so it would now mean 1000 KG. That is
    // refused, and stock stays at 99.
    clerk.choose("INT2:UNITID", "KG");
    clerk.expect("Quantity issue more than StockOnHand of item !");
    EXPECT_EQ(stock("INK"), 99);
}

TEST_F(IssueLine, ANewItemStartsWithWhatIsOutstandingAsFarAsStockGoes) {
    // PO-SACKS plans 300 KG of paper for 1,000 sacks, and 170 KG are issued.
    startIssue("PO-SACKS");
    // 600 KG for 1,000 sacks is 0.6 KG a sack, so the limit is 0.6 times the sacks made, rejected
    // ones included. What remains after the 170 KG already issued is proposed as quantity used.
    db.run("update DBA.MF_OrderDtlMat set Qty_est = 600 where ItemID = 'PAPER'");
    const Decimal made =
        sql.decimal("select Qty_completed + Qty_Rejected from DBA.MF_OrderHdr where TrNo = 'PO-SACKS'");
    newLine("PAPER");
    EXPECT_EQ(shown("LOC:MAXQTY"), made * 0.6_d);
    EXPECT_EQ(shown("LOC:QTYOUTSTANDING"), made * 0.6_d - 170);
    EXPECT_EQ(shown("INT2:QTYUSED"), made * 0.6_d - 170);
    clerk.press("OK");
    EXPECT_EQ(clerk.openWindows(), 0);

    // At 60 KG a sack the outstanding quantity passes the stock, so the proposal stops at what is
    // on hand. That figure must be read before newLine, which stores the line at once and leaves a
    // stock of 0 without OK.
    db.run("update DBA.MF_OrderDtlMat set Qty_est = 60000 where ItemID = 'PAPER'");
    const Decimal onHand = stock("PAPER");
    newLine("PAPER");
    EXPECT_EQ(shown("INT2:QT"), onHand);
    EXPECT_EQ(stock("PAPER"), 0);
}

TEST_F(IssueLine, AnIssueBasedOnAReceiptIsMeasuredAgainstThatReceipt) {
    // The receipt's machine made 200 sacks and spoilt 5, which calls for 61.5 KG.
    startIssue("PO-SACKS",
               "RO_ = 1, InvoiceNo = (select min(TrNoRcp) from DBA.MF_MCHTransDtl where OrderNo = 'PO-SACKS')");
    // The need is 205 sacks at 0.3 KG, or 61.5 KG, and 40 are already issued, which leaves 21.5.
    // Typing 22 makes 62 KG, so OK objects, although the 22 is already in the table.
    storedLine("PAPER", 40);
    newLine("PAPER");
    EXPECT_EQ(shown("LOC:MAXQTY"), 61.5_d);
    EXPECT_EQ(shown("INT2:QT"), 21.5_d);
    clerk.type("INT2:QTYUSED", "22");
    clerk.press("OK");
    clerk.expect("in Production order based on Receipt FG.");
    EXPECT_EQ(stored("QT"), "22; 40");
}

TEST_F(IssueLine, OperationsAndItemsThatDoNotFitArePutBack) {
    openLine(Request::Insert);
    clerk.type("INT2:ORDERLINENO", "30");
    clerk.expect("Operation number 30 not found");
    EXPECT_EQ(clerk.focus(), "INT2:ORDERLINENO");
    clerk.key(Input::Action::Lookup);
    clerk.pick("Oper. No", "10");

    // An empty reason means that no particular message is looked for; the field must be emptied
    // and keep the focus either way.
    const auto refuses = [this](const std::string& item, const std::string& reason) {
        clerk.type("INT2:ITEMID", item);
        if (!reason.empty())
            clerk.expect(reason);
        EXPECT_EQ(clerk.text("INT2:ITEMID"), "") << item;
        EXPECT_EQ(clerk.focus(), "INT2:ITEMID") << item;
    };
    refuses("NO'SUCH", "");
    refuses("OLDINK", "");
    refuses("RESIN", "StockOnHand of ItemID = RESIN on LocationID = FLOOR and PeriodID = 2 is empty");
    refuses("CORE", "ItemID = CORE not found on planning of production order number  = PO-MIX");
    // The option turns the rule round: with it on, CORE is refused for not being planned; with it
    // off, FILM is refused for being planned and CORE is accepted.
    clerk.press("LOC:USEBOMISSUE_");
    refuses("FILM", "Item FILM used in planning.");

    clerk.press("OK");
    clerk.expect("UnitID must be select");
    clerk.type("INT2:ITEMID", "CORE");
    clerk.type("INT2:QTYUSED", "5");
    saveAheadOfOutput();
    EXPECT_EQ(stored("ItemID, QT, InvDiscAmt"), "CORE 5 0");
}

TEST_F(IssueLine, QuantitiesKeepToTheStockAndThePlan) {
    const Decimal onHand = stock("FILM");
    newLine("FILM");
    clerk.type("INT2:QTYUSED", "10");
    for (const char* field : {"INT2:QTYUSED", "INT2:QTYSETUP"}) {
        clerk.type(field, "-1");
        clerk.expect("Minus Qty is not allowed");
        EXPECT_EQ(clerk.focus(), field);
    }
    EXPECT_EQ(shown("INT2:QTYUSED"), 10);

    // One more than the stock is refused on typing and again at OK, and the stored line keeps its
    // 10. The whole stock passes that check but exceeds the plan, which is tested at OK;
    // MF_IssueOverQty lifts that limit even for a form already open.
    clerk.type("INT2:QTYUSED", (onHand + 1).text());
    clerk.expect("Quantity issue more than StockOnHand of item !");
    clerk.press("OK");
    clerk.expect("Quantity issue more than StockOnHand of item !");
    EXPECT_EQ(stored("QT"), "10");

    clerk.type("INT2:QTYUSED", onHand.text());
    clerk.press("OK");
    clerk.expect("Quantity issued can not exceed the quantity planning!");
    configure("MF_IssueOverQty", "1");
    saveAheadOfOutput();
    EXPECT_EQ(stock("FILM"), 0);
}

TEST_F(IssueLine, CancellingAChangePutsBackAllThatEditingStored) {
    storedLine("FOAM", 2);
    const char* columns = "QT, Qty, LENGTH_, WIDTH_, Height, Remarks";
    const std::string before = stored(columns);

    openLine();
    EXPECT_FALSE(clerk.usable("INT2:UNITID"));
    clerk.type("INT2:REMARKS", "Offcuts");
    clerk.type("INT2:LENGTH_", "1.5");
    clerk.type("INT2:WIDTH_", "2");
    clerk.type("INT2:HEIGHT", "3");
    // The sizes multiply the quantity: 2 x 1.5 x 2 x 3 = 18. The line held 2 out of 50, so taking
    // 18 instead leaves 32, and cancelling must bring back 48.
    EXPECT_EQ(shown("INT2:QTY"), 18);
    EXPECT_EQ(stock("FOAM"), 32);
    clerk.type("INT2:QTYUSED", "1");
    clerk.press("CANCEL");
    clerk.answer("Discard", true);
    EXPECT_EQ(stored(columns), before);
    EXPECT_EQ(stock("FOAM"), 48);
}

TEST_F(IssueLine, CancellingSparesWhatOthersHaveDoneMeanwhile) {
    storedLine("FILM", 10);
    const auto otherUserTakes = [this](int quantity) {
        db.run("update INTransDtl set QT = ?, QTYUSED = ? where Sys = pg_temp.SysOf(?)", quantity, quantity, issue);
    };
    const auto cancel = [this] {
        clerk.press("CANCEL");
        clerk.answer("Discard", true);
    };

    // The other change lands before the clerk's first write, so cancelling must return to 11, the
    // row just before that write, and not to the 10 that the form loaded.
    openLine();
    otherUserTakes(11);
    clerk.type("INT2:QTYUSED", "20");
    cancel();
    EXPECT_EQ(stored("QT"), "11");

    // Now the other change follows the clerk's write. The row is no longer as the form left it, so
    // cancelling lets the 12 stand.
    openLine();
    clerk.type("INT2:QTYUSED", "20");
    otherUserTakes(12);
    cancel();
    EXPECT_EQ(stored("QT"), "12");

    // An approval given in between bars the undo; the clerk is told, and the form still closes.
    openLine();
    clerk.type("INT2:QTYUSED", "20");
    sql.value("select pg_temp.Mark(?, 'FOREMAN')", issue);
    cancel();
    clerk.expect("has an approval");
    EXPECT_EQ(clerk.openWindows(), 0);
}

TEST_F(IssueLine, AWriteThatTheDatabaseRefusesLeavesTheFormOpenAndTheLineAsItWas) {
    storedLine("FILM", 10);
    openLine();
    // The approval comes after opening, so the fields are still usable and it is the database that
    // turns the write away. As the 20 was never stored, CANCEL closes without asking to discard.
    sql.value("select pg_temp.Mark(?, 'FOREMAN')", issue);
    clerk.type("INT2:QTYUSED", "20");
    EXPECT_EQ(clerk.expect("").caption, "File Error");
    EXPECT_EQ(shown("INT2:QTYUSED"), 20);
    clerk.press("OK");
    clerk.expect("Cannot insert/update approved transaction detail");
    clerk.press("CANCEL");
    EXPECT_EQ(clerk.openWindows(), 0);
    EXPECT_EQ(stored("QT"), "10");
}

class IssueLots : public IssueLine {
protected:
    // Needs the line form open on an item with lots. The OK here closes the lot's own form, not
    // the line.
    void addLot(const std::string& lot, const std::string& quantity) {
        clerk.press("INSERT");
        clerk.type("INTL:LOTID", lot);
        clerk.type("INTL:QT", quantity);
        clerk.press("OK");
    }
};

TEST_F(IssueLots, LotsMakeUpTheTotal) {
    newLine("GLUE");
    EXPECT_FALSE(clerk.usable("INT2:QTYUSED"));
    addLot("G-LATE", "4");

    clerk.press("INSERT");
    for (const auto& [lot, reason] : {std::pair{"G-NONE", "is not available"}, {"G-LATE", "already on this line"}}) {
        clerk.type("INTL:LOTID", lot);
        clerk.expect(reason);
    }
    clerk.key(Input::Action::Lookup);
    EXPECT_THAT(clerk.cells("LIST", "Lot ID"), ElementsAre("G-LATE", "G-SOON"));
    clerk.pick("Lot ID", "G-SOON");
    clerk.type("INTL:QT", "7");
    clerk.expect("Lot G-SOON has only 6 KG.");
    clerk.type("INTL:QT", "6");
    clerk.press("OK");

    // The lots set the total, 4 + 6 = 10, which counts as setup until the clerk divides it.
    // Lowering setup to 2 moves the other 8 to quantity used.
    EXPECT_EQ(shown("INT2:QTYSETUP"), 10);
    clerk.type("INT2:QTYSETUP", "11");
    clerk.expect("Qty Setup must be smaller than or equal with Qty Total");
    clerk.type("INT2:QTYSETUP", "2");
    saveAheadOfOutput();
    EXPECT_EQ(stored("QT, QTYUSED, QTYSETUP"), "10 8 2");

    // A lot that the line has used up can still be changed, and the shares never exceed what is left.
    openLine();
    clerk.highlight("LIST", "Lot ID", "G-SOON");
    clerk.press("CHANGE");
    clerk.type("INTL:QT", "5");
    clerk.press("OK");
    // G-SOON is still highlighted, so its 5 go and the 4 of G-LATE remain. The 8 used no longer
    // fit, so used drops to 4 and setup to 0. Stock ends at 56 - 4 = 52.
    clerk.press("DELETE");
    clerk.answer("delete", true);
    EXPECT_FALSE(clerk.usable("CANCEL"));
    saveAheadOfOutput();
    EXPECT_EQ(stored("QT, QTYUSED, QTYSETUP"), "4 4 0");
    EXPECT_EQ(stock("GLUE"), 52);
}

TEST_F(IssueLots, DroppingTheItemGivesItsLotsBack) {
    // A separate line holds 1 of G-SOON throughout, to show that giving lots back spares those of
    // other lines. GLUE starts at 56, so stock is 51 with both lines and 55 with this one alone.
    sql.value("select pg_temp.Line(?, 'GLUE', 1, null, null, 'G-SOON')", issue);
    newLine("GLUE");
    addLot("G-LATE", "4");
    clerk.press("LOC:USEBOMISSUE_");
    clerk.answer("Changing this option will reset detail item.", false);
    EXPECT_EQ(clerk.control("LOC:USEBOMISSUE_").choice, 1);
    EXPECT_EQ(stock("GLUE"), 51);

    clerk.type("INT2:ITEMID", "FILM");
    EXPECT_FALSE(clerk.shown("GROUPLOT1"));
    EXPECT_EQ(stored("LotID", "INTransLot"), "G-SOON");

    clerk.type("INT2:ITEMID", "GLUE");
    addLot("G-LATE", "4");
    clerk.press("LOC:USEBOMISSUE_");
    clerk.answer("Changing this option will reset detail item.", true);
    EXPECT_EQ(clerk.text("INT2:ITEMID"), "");
    EXPECT_EQ(stock("GLUE"), 55);

    // With the item gone there is nothing to reset, so no question comes. GLUE is planned, so the
    // option must be on again before it can be entered.
    clerk.press("LOC:USEBOMISSUE_");
    clerk.type("INT2:ITEMID", "GLUE");
    addLot("G-LATE", "4");
    clerk.press("CANCEL");
    clerk.answer("Discard", true);
    EXPECT_EQ(stored("LineNo"), "1");
    EXPECT_EQ(stock("GLUE"), 55);
}

TEST_F(IssueLots, AnIssueBookedAsAReceiptBringsStockIntoTheLotOfItsOrder) {
    // Booked this way the plan works in reverse: planned FILM is refused, while POUCH and TRIM are
    // accepted and add to stock. The lot made for POUCH takes the order's number.
    startIssue("PO-MIX", "Pos_ = 1, TransCode = 5");
    newLine("FILM");
    clerk.expect("ItemID must except of material on planning of production order number = PO-MIX");
    EXPECT_FALSE(clerk.shown("GROUPQTYEST"));
    clerk.type("INT2:ITEMID", "POUCH");
    clerk.type("INT2:QTYUSED", "3000");
    clerk.press("OK");
    newLine("TRIM");
    clerk.type("INT2:QTYUSED", "7");
    clerk.press("OK");

    EXPECT_EQ(stored("ItemID, TransCode, PosCode, Qty"), "POUCH 5 55 3000; TRIM 5 55 7");
    EXPECT_EQ(stored("LotID, QT, ManualRef", "INTransLot"), "PO-MIX 3000 JOB-MIX");
    EXPECT_EQ(stock("TRIM"), 7);
}

TEST_F(IssueLine, ALineCanOnlyBeReadOnceItsIssueIsSettled) {
    // The statements share one call that passes the issue number, so the period update compares it
    // with '' merely to take it in. That update comes last because the period stays closed
    // afterwards.
    for (const char* settle :
         {"select pg_temp.Mark(?, 'FOREMAN')", "select DBA.IN_Void('MAIN', pg_temp.SysOf(?), 'CLERK')",
          "update DBA.QZPeriod set Status = 1 where PeriodID = 2 and ? <> ''"}) {
        startIssue("PO-MIX");
        storedLine("FILM", 10);
        db.run(settle, issue);
        openLine();
        for (const char* control : {"INT2:QTYUSED", "INT2:UNITID", "INT2:REMARKS", "INT2:STRING1", "BUTTON18"})
            EXPECT_FALSE(clerk.usable(control)) << control << " after " << settle;
        // It is only looked at, and OK closes it as it closes a view.
        clerk.press("OK");
        EXPECT_EQ(clerk.openWindows(), 0) << settle;
    }
}

TEST_F(IssueLine, DeletingALineGivesItsStockBack) {
    storedLine("INK", 3);
    openLine(Request::Delete);
    clerk.answer("delete", true);
    EXPECT_EQ(stored("LineNo"), "");
    EXPECT_EQ(stock("INK"), 100);
}

TEST_F(IssueLine, RightsTakeControlsAway) {
    grant("CLERK", "FMaterialIssueDtl", 0b0101'0011);
    openLine(Request::Insert);
    EXPECT_FALSE(clerk.shown("LOC:USEBOMISSUE_"));
    EXPECT_FALSE(clerk.usable("INT2:STRING1"));
    EXPECT_FALSE(clerk.shown("INSERT:3"));
    EXPECT_TRUE(clerk.shown("CHANGE:3"));
    EXPECT_FALSE(clerk.shown("DELETE:3"));
}

TEST_F(IssueLine, ACodedExtraFieldIsRequiredAndTakesOnlyItsCodes) {
    storedLine("FILM", 0);
    openLine();
    EXPECT_EQ(clerk.control("INT2:STRING1").prompt, "&Supplier roll") << "with a letter of its own";
    EXPECT_FALSE(clerk.shown("CALLLOOKUP:2"));
    EXPECT_FALSE(clerk.shown("INT2:STRING2")) << "captioned, but not used by issues";
    clerk.press("CANCEL");

    // This row puts the second extra field to use for issues, which shows when the form is next
    // opened.
    db.run("insert into DBA.QZDetailTransaction values ('DT3', 'Issue Material')");
    openLine();
    clerk.type("INT2:STRING2", "A");
    EXPECT_EQ(clerk.text("QZD3:DESCRIPTION"), "First grade");
    clerk.type("INT2:STRING2", "Z");
    EXPECT_EQ(clerk.text("INT2:STRING2") + clerk.text("QZD3:DESCRIPTION"), "");
    clerk.press("OK");
    EXPECT_EQ(clerk.focus(), "INT2:STRING2");
    clerk.key(Input::Action::Lookup);
    clerk.pick("ID", "B");
    clerk.press("OK");
    EXPECT_EQ(stored("String2"), "B");
}

TEST_F(IssueLine, AnApprovedLineStillTakesExtraFieldsButNoRemarks) {
    storedLine("FILM", 10);
    openLine();
    for (const char* text : {"Roll's core split", "Second"}) {
        clerk.press("INSERT:3");
        clerk.type("QZAD:REMARKS", text);
        clerk.type("QZAD:REMARKS2", "-1");
        clerk.press("OK");
    }
    EXPECT_THAT(clerk.cells("LIST:3", "No"), ElementsAre("1", "2"));
    saveAheadOfOutput();
    // The nested call adds a second approval. After the foreman's mark alone BUTTON18 cannot be
    // used, but with both marks it can.
    sql.value("select pg_temp.Mark(pg_temp.Mark(?, 'FOREMAN'), 'MANAGER')", issue);

    openLine();
    clerk.press("CHANGE:3");
    EXPECT_FALSE(clerk.usable("OK"));
    clerk.press("CANCEL");
    clerk.press("DELETE:3");
    clerk.expect("It cannot be deleted.");

    // The extra field is stored by the OK of its own window, so a later CANCEL on the line form
    // does not undo R-77.
    clerk.press("BUTTON18");
    clerk.type("INT2:STRING1", "R-77");
    clerk.press("OK");
    EXPECT_EQ(clerk.text("INT2:STRING1"), "R-77");
    clerk.press("CANCEL");
    EXPECT_EQ(stored("String1"), "R-77");
    EXPECT_EQ(stored("LineNo, App, Number, Remarks, Remarks2", "QZAdditionalRemarksDetail"),
              "1 IN 1 Roll's core split -1; 1 IN 2 Second -1");
}

TEST_F(IssueLine, RemarksOnTheHeaderAreKeptApartFromThoseOnLines) {
    storedLine("FILM", 10);
    call([] { FMATERIALISSUE(0); }, Request::Change);
    clerk.press("INSERT:2");
    clerk.type("QZAR:REMARKS", "Urgent");
    clerk.press("OK");
    clerk.press("CHANGE:2");
    clerk.type("QZAR:REMARKS2", "3");
    clerk.press("OK");
    EXPECT_EQ(stored("App, Number, Remarks, Remarks2", "QZAdditionalRemarks"), "IN 1 Urgent 3");
    EXPECT_EQ(stored("Remarks", "QZAdditionalRemarksDetail"), "");
}

} // namespace
} // namespace korva::test
