/*
 * Exercises stock bookkeeping through SQL alone: a test enters documents, lines and lots, then
 * compares the balances, order plan totals and refusal names that result. The helpers that enter
 * documents hand back a document number, which `sys` turns into the key that the statements bind.
 * The expected figures rest on opening stock that the fixture supplies, such as 100 INK and 50
 * FOAM, and on steps earlier in the same test, so statements within a test cannot be reordered
 * freely.
 */
#include "books.h"

namespace korva::test {
namespace {

using Stock = Books;

TEST_F(Stock, UnitsConvertThroughTheBaseUnitAndRoundOnce) {
    // One TRIO is 3 base units, so 0.3333 TRIO is 0.9999 PCS and comes to 0.01 BOX after a single
    // rounding to four decimals. Halves round away from zero in both directions: 0.05 G is 0.00005
    // KG and gives 0.0001. The 18-digit result needs exact decimal arithmetic, since a double
    // would lose its last places. An empty target unit yields 0, not a refusal.
    db.run("insert into INUNITSETDTL values ('MASS', 'LB', 453.5924), ('COUNT', 'TRIO', 3)");
    const struct {
        const char *set, *from, *to, *quantity, *result;
    } cases[] = {
        {"MASS", "G", "KG", "2000", "2"},
        {"MASS", "G", "KG", "0.05", "0.0001"},
        {"MASS", "G", "KG", "-0.05", "-0.0001"},
        {"MASS", "KG", "LB", "1000000", "2204622.476"},
        {"COUNT", "TRIO", "BOX", "0.3333", "0.01"},
        {"COUNT", "PCS", "TRIO", "100000000000000", "33333333333333.3333"},
        {"MASS", "KG", "", "5", "0"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(show("select Unit_Conv(?, ?, ?, ?)", each.set, each.from, each.to, each.quantity), each.result);
    EXPECT_EQ(refusal("select Unit_Conv('MASS', 'KG', 'PCS', 1)"), "UnknownUnit");
    // Equal units are no shortcut: PCS to PCS is still refused, because the MASS set has no PCS.
    EXPECT_EQ(refusal("select Unit_Conv('MASS', 'PCS', 'PCS', 1)"), "UnknownUnit");
}

TEST_F(Stock, FollowsALineFromPrimingToDeletion) {
    const int key = sys(enter("Document", "IM", "PO-MIX"));
    // Runs one statement as CLERK, then reports INK stock, FOAM stock, and the header's NetAmt and
    // ControlTotal with the plan's Qty_act for INK.
    const auto after = [&](const char* statement) {
        as("CLERK").run(statement, key);
        return stock("INK") + " / " + stock("FOAM") + " / " +
               show("select NetAmt, ControlTotal, Qty_act from INTransHdr, PlannedMaterial m "
                    "where Sys = ? and (m.OrderNo, m.ItemID) = ('PO-MIX', 'INK')",
                    key);
    };
    EXPECT_EQ(after("insert into INTransDtl (SiteID, Sys) values ('MAIN', ?)"), "100 / 50 / 0 0 0");
    // Without a location the line moves no stock and costs nothing, yet ControlTotal already
    // counts the typed 1500. InvDiscAmt carries the key of the plan row that the line draws on.
    EXPECT_EQ(after("update INTransDtl set ItemID = 'INK', QT = 1500, UnitID = 'G', InvDiscAmt = (select PKSys from "
                    "MF_OrderDtlMat where (ItemID, Qty_est) = ('INK', 4000)) where Sys = ?"),
              "100 / 50 / 0 1500 0");
    // Setting the location posts the line: 1500 G takes 1.5 from 100, costs 60 (40 a KG) and adds
    // 1500 to the plan's actual quantity.
    EXPECT_EQ(after("update INTransDtl set LocationID = 'FLOOR' where Sys = ?"), "98.5 / 50 / 60 1500 1500");
    // ControlTotal follows QT as typed, so it drops to 2, while Qty_act stays in grams and becomes
    // 2000.
    EXPECT_EQ(after("update INTransDtl set QT = 2, UnitID = 'KG' where Sys = ?"), "98 / 50 / 80 2 2000");
    // Changing the item gives the INK back in stock and plan before FOAM is taken. The dimensions
    // multiply the quantity: 2 x 1.5 x 2 x 3 = 18 M3, leaving 32.
    EXPECT_EQ(after("update INTransDtl set ItemID = 'FOAM', UnitID = 'M3', LENGTH_ = 1.5, WIDTH_ = 2, Height = 3 "
                    "where Sys = ?"),
              "100 / 32 / 360 2 0");
    EXPECT_EQ(show("select LineNo, COGSUnit2 from INTransDtl where Sys = ?", key), "1 18");
    EXPECT_EQ(after("delete from INTransDtl where Sys = ?"), "100 / 50 / 0 0 0");
}

TEST_F(Stock, LotsMakeUpTheirLine) {
    const int key = sys(enter("Line", enter("Document", "IM", "PO-MIX"), "GLUE", 4, nullptr, nullptr, "G-SOON"));
    const auto line = [&] { return show("select QT, Qty from INTransDtl where Sys = ?", key); };
    db.run("insert into INTransLot (SiteID, Sys, LineNo, LotID, QT, UnitID) values ('MAIN', ?, 1, 'G-LATE', 500, 'G')",
           key);
    // Quantities written straight to a line that has lots do not stick; they are recomputed from
    // the lots, here 4 + 0.5.
    db.run("update INTransDtl set QT = 0, Qty = 99 where Sys = ?", key);
    EXPECT_EQ(line(), "4.5 4.5");
    EXPECT_EQ(lots("GLUE"), "FLOOR G-LATE 49.5, FLOOR G-SOON 2");

    // The lot's own 4 counts as returned before the new quantity is tested, so 2 + 4 = 6 are
    // available and 7 is too many.
    EXPECT_EQ(refusal(Sql("update INTransLot set QT = 7 where Sys = ? and LotID = 'G-SOON'", key)), "ShortStock");
    EXPECT_EQ(refusal(Sql("update INTransDtl set ItemID = 'INK' where Sys = ?", key)), "HasLots");
    // Moving the line carries its lots along: FLOOR gets both quantities back, and LOOSE, which
    // may go below zero, takes them.
    db.run("update INTransDtl set LocationID = 'LOOSE' where Sys = ?", key);
    EXPECT_EQ(lots("GLUE"), "FLOOR G-LATE 50, FLOOR G-SOON 6, LOOSE G-LATE -0.5, LOOSE G-SOON -4");

    db.run("delete from INTransLot where Sys = ?", key);
    EXPECT_EQ(line(), "0 0");
    EXPECT_EQ(stock("GLUE", "LOOSE"), "0");
}

TEST_F(Stock, MayNotRunShortInThisOrALaterPeriod) {
    const std::string nextMonth = show("select StartDate from QZPeriod where PeriodID = 3");
    // Next month's issue already claims 8 of the 10 on FLOOR, so today's document can take 2 at
    // most, although more is on hand now.
    enter("Line", enter("Document", "IM", "PO-SHORT", nextMonth), "FOIL", 8);
    const std::string today = enter("Document", "IM", "PO-SHORT");
    const struct {
        const char *quantity, *unit, *location, *refusal;
    } cases[] = {{"2.0001", "KG", "FLOOR", "ShortStock"},
                 {"1", "KG", "STORE", "ShortStock"},
                 {"-1", "KG", "FLOOR", "NegativeQuantity"},
                 {"1", "BOX", "FLOOR", "UnknownUnit"},
                 {"2", "KG", "FLOOR", ""},
                 {"50", "KG", "LOOSE", ""}};
    // Accepted lines stay on the document, so the order of cases matters: the 2 KG that uses up
    // FLOOR has to come after the refusals.
    for (const auto& each : cases) {
        EXPECT_EQ(
            refusal(Sql("select pg_temp.Line(?, 'FOIL', ?, ?, ?)", today, each.quantity, each.unit, each.location)),
            each.refusal);
    }

    // A period added after the postings must still show the balances carried forward from period
    // 3.
    db.run(
        "insert into QZPeriod (PeriodID, StartDate, EndDate) select 4, max(EndDate) + 1, max(EndDate) + 28 from QZPeriod");
    EXPECT_EQ(show("select LocationID, PeriodID, EndQty from VINITEMBALANCE where ItemID = 'FOIL' order by 1, 2"),
              "FLOOR 1 10, FLOOR 2 8, FLOOR 3 0, FLOOR 4 0, LOOSE 2 -50, LOOSE 3 -50, LOOSE 4 -50");
}

TEST_F(Stock, OnHandAtAMomentLeavesOutLaterDocuments) {
    // The comparison works by the minute: a document stamped 10:00:30 counts at 10:00 but not at
    // 09:59.
    db.run("update INTransHdr set TrTime = '10:00:30' where TrNo = ?", issue("PO-BAGS", "INK", "4"));
    const auto at = [&](const char* time) {
        return show("select MF_StockOnHand('INK', 'FLOOR', 2, current_date, ?, 1)", time);
    };
    EXPECT_EQ(at("09:59"), "100");
    EXPECT_EQ(at("10:00"), "96");
}

TEST_F(Stock, WhatALineMovesIsFrozenButItsRemarksAreNot) {
    const struct {
        const char *freeze, *refusal;
    } cases[] = {
        {"update INTransHdrApproval set Approved = 1 where Sys = ? and ApproverNo = 1", "HasApproval"},
        {"select IN_Void('MAIN', ?, 'CLERK')", "Void"},
        {"update MF_OrderHdr set Status = 5 where TrNo = (select OrderNo from INTransHdr where Sys = ?)",
         "OrderClosed"},
        {"update QZPeriod set Status = 1 where PeriodID = (select PeriodID from INTransHdr where Sys = ?)",
         "PeriodClosed"},
    };
    const int key = sys(enter("Line", enter("Document", "IM", "PO-MIX"), "GLUE", 4, nullptr, nullptr, "G-SOON"));
    for (const auto& each : cases) {
        SCOPED_TRACE(each.refusal);
        // Each freeze must be gone before the next case, or a voided document would answer "Void"
        // where "OrderClosed" is expected.
        const Transaction undone(db);
        db.run(each.freeze, key);
        for (const char* change : {"update INTransDtl set LocationID = 'LOOSE' where Sys = ?",
                                   "insert into INTransDtl (SiteID, Sys) values ('MAIN', ?)",
                                   "delete from INTransDtl where Sys = ?", "update INTransLot set QT = 1 where Sys = ?",
                                   "delete from INTransLot where Sys = ?", "select IN_Void('MAIN', ?, 'CLERK')"})
            EXPECT_EQ(refusal(Sql(change, key)), each.refusal) << change;
        EXPECT_EQ(refusal(Sql("update INTransDtl set Remarks = 'Damp', String1 = 'R7' where Sys = ?", key)), "");
    }
    EXPECT_EQ(refusal(Sql("update INTransHdr set OrderNo = 'PO-BAGS' where Sys = ?", key)), "HasLines");
}

TEST_F(Stock, VoidingAndDeletingTakeEverythingBack) {
    for (const char* removal : {"select IN_Void('MAIN', ?, 'CLERK')", "delete from INTransHdr where Sys = ?"}) {
        const int key = sys(enter("Line", issue("PO-MIX", "FILM", "30"), "GLUE", 4, nullptr, nullptr, "G-SOON"));
        as("CLERK").run("insert into QZAdditionalRemarks (SiteID, Sys, App) values ('MAIN', ?, 'IN')", key);
        // Both rows arrive without a Number and must be given 1 and 2.
        as("CLERK").run("insert into QZAdditionalRemarksDetail (SiteID, Sys, LineNo, App) "
                        "select 'MAIN', ?, 2, 'IN' from generate_series(1, 2)",
                        key);
        EXPECT_EQ(show("select Number from QZAdditionalRemarksDetail order by 1"), "1, 2");

        as("CLERK").run(removal, key);
        EXPECT_EQ(stock("FILM"), "5000");
        EXPECT_EQ(lots("GLUE"), "FLOOR G-LATE 50, FLOOR G-SOON 6");
        EXPECT_EQ(show("select sum(Qty_act) from PlannedMaterial where OrderNo = 'PO-MIX'"), "0");

        // After a void the header still exists and is deleted here; in the second pass there is
        // nothing left to delete. Were the voided stock returned twice, FILM would exceed 5000 in
        // the second pass.
        as("CLERK").run("delete from INTransHdr where Sys = ?", key);
        EXPECT_EQ(show("select Sys from QZAdditionalRemarks union all select Sys from QZAdditionalRemarksDetail"), "");
    }
}

TEST_F(Stock, NumbersPassOverThoseTypedByHandAndWhatQuotesThemFollows) {
    const std::string prefix = "IMH" + show("select to_char(current_date, 'YYMM')");
    // The hand-typed number occupies 000002, so the next one issued must be 000003.
    db.run("update INTransHdr set TrNo = ? where TrNo = ?", prefix + "000002", enter("Document", "IMH", "PO-MIX"));
    EXPECT_EQ(sql.call("INGetNewTrNo", "IMH", 2).text(), prefix + "000003");
    EXPECT_EQ(refusal("select INGetNewTrNo('HA', 2)"), "NoSuchType");
    EXPECT_EQ(refusal("select GetNewMFNo('HA', 77)"), "NoSuchPeriod");

    const std::string usage = produce("PRN1", "PO-SHORT", 10, 50);
    const std::string inspection = enter("Inspect", enter("ReceiptOf", usage), 5);
    // Asking for the receipt of the same usage again returns the existing one, so this renames the
    // receipt that the inspection line quotes, and that line's OrderNo must follow.
    as("MANAGER").run("update INTransHdr set TrNo = 'RENAMED' where TrNo = ?", enter("ReceiptOf", usage));
    EXPECT_EQ(enter("ReceiptOf", usage), "RENAMED");
    EXPECT_EQ(show("select OrderNo from INTransDtl where Sys = ?", sys(inspection)), "RENAMED");
}

TEST_F(Stock, IssuesAreMeasuredAgainstThePlan) {
    issue("PO-BAGS", "INK", "1", "KG");
    const std::string second = issue("PO-BAGS", "INK", "600", "G");
    EXPECT_EQ(show(on("MF_QtyIssueExceed", second, 1, "PO-BAGS", "INK", 1, "KG")), "1");
    EXPECT_EQ(show(on("MF_QtyIssueExceed", second, 1, "PO-BAGS", "INK", 1001, "G")), "0");

    const auto checks = [&] {
        return show(on("MF_ItemInPlanbyPDO", second, "PO-BAGS")) +
               show(on("MF_QtyIssueAppException", second, "PO-BAGS"));
    };
    EXPECT_EQ(checks(), "01");
    // INK now totals 1000 + 600 + 401 = 2001 G, one gram over, which turns the second digit to 0.
    enter("Line", enter("Line", second, "CORE", 1), "INK", 401, "G");
    EXPECT_EQ(checks(), "10");
    grant("VIEWER", "FMaterialIssue", 1 << 9); // "Qty Exception App."
    // The granted right does not let VIEWER sign in MANAGER's name.
    EXPECT_EQ(refusal(as("VIEWER"), on("MF_ItemQtyIssueAppException", second, "PO-BAGS", "MANAGER", "")), "NotOwnRow");
    as("MANAGER").run(on("MF_ItemQtyIssueAppException", second, "PO-BAGS", "MANAGER", "Spilt"));
    EXPECT_EQ(checks(), "11");
    db.run("update INTransDtl set QT = 900 where Sys = ? and LineNo = 3", sys(second));
    EXPECT_EQ(checks(), "10");
}

TEST_F(Stock, AReceiptBasedIssueGetsTheReceiptsShareOfThePlan) {
    produce("PRN1", "PO-BAGS", 10, 1000);
    const std::string receipt = enter("ReceiptOf", produce("BAG1", "PO-BAGS", 20, 190, 10));
    const std::string based = issue("PO-BAGS", "FILM", "20");
    // Ties the issue to the receipt, whose share of the planned FILM is exactly 20. The lines are
    // summed per item, so one more gram on a second line tips the answer to 0.
    db.run("update INTransHdr set RO_ = 1, InvoiceNo = ? where TrNo = ?", receipt, based);
    EXPECT_EQ(show(on("MF_QtyIssueReceipt", based, "PO-BAGS")), "1");
    enter("Line", based, "FILM", 1, "G");
    EXPECT_EQ(show(on("MF_QtyIssueReceipt", based, "PO-BAGS")), "0");
}

} // namespace
} // namespace korva::test
