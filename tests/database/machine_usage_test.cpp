/*
 * Checks against a live database what follows in the books when a machine usage is stored,
 * changed, approved or removed: its receipt, its backflush issue, its hours, the order's progress
 * and the roll labels. A test usually enters a usage with produce, acts on it, often through the
 * foreman's connection, and reads the tables back as text with show. Expected strings have a space
 * between columns, a comma between rows and a dash for an empty link. Steps within a test build on
 * each other, so the figures depend on their order.
 */
#include "books.h"

namespace korva::test {
namespace {

class MachineUsage : public Books {
protected:
    /// Stores a change to the first line and completes it, as the line form does.
    std::string change(const std::string& usage, const char* assignments) {
        // The key is found by the number the usage carries now, so after a renumbering the caller
        // must pass the new number.
        const int key = sys(usage);
        Transaction together(as("FOREMAN"));
        // The assignments go in as Sql and so become part of the statement; a bound value could
        // not stand for them. An empty answer means that the statement was accepted.
        std::string refused =
            refusal(as("FOREMAN"), Sql("update MF_MCHTransDtl set ? where Sys = ?", Sql(assignments), key));
        // This shares the transaction with the update: if it is refused, the commit is not reached
        // and the new quantities do not stay behind without their documents.
        if (refused.empty())
            refused = refusal(as("FOREMAN"), on("MF_MCHinsertIN", usage, 1, "FOREMAN", "MAIN", 0));
        if (refused.empty())
            together.commit();
        return refused;
    }
    std::string ofLine(const char* columns, const std::string& usage) {
        return show("select ? from MF_MCHTransDtl where Sys = ?", Sql(columns), sys(usage));
    }
    std::string note(const std::string& usage) {
        return show("select FooterNote from MF_MCHTransHdr where TrNo = ?", usage);
    }
    /// The order's status and what it has completed and rejected; then what each operation has completed.
    std::string progress(const char* order) {
        // For example, "4 500 8 / 600, 500" is status 4 with 500 completed and 8 rejected, then
        // 600 completed by the first operation and 500 by the second.
        return show("select Status, Qty_completed, Qty_Rejected from MF_OrderHdr where TrNo = ?", order) + " / " +
               show("select Qty_completed from Operation where OrderNo = ? order by OperNo", order);
    }
};

TEST_F(MachineUsage, TheLastOperationsReceiptFollowsItsLine) {
    EXPECT_EQ(ofLine("TrNoRcp", produce("PRN1", "PO-POUCH", 10, 600)), "-");
    const std::string usage = produce("BAG1", "PO-POUCH", 20, 500, 8);
    const std::string receipt = enter("ReceiptOf", usage);
    EXPECT_EQ(progress("PO-POUCH"), "4 500 8 / 600, 500");
    // Set by hand on the receipt's lot, so that the check after the change shows whether the date
    // is carried over.
    db.run("update INTransLot set Expired = '2099-01-31' where Sys = ?", sys(receipt));

    // A box holds 100 here, so 3 boxes make 300 and half a box makes 50 rejected. They replace the
    // earlier 500 and 8 rather than adding to them.
    EXPECT_EQ(change(usage, "QT = 3, UnitID = 'BOX', Qty_Reject = 0.5"), "");
    EXPECT_EQ(progress("PO-POUCH"), "4 300 50 / 600, 300");
    EXPECT_EQ(lots("POUCH"), "FLOOR PO-LOTS 400, FLOOR PO-POUCH 300");
    EXPECT_EQ(show("select Expired, OrderNo from INLOT where LotID = 'PO-POUCH' and PeriodID = 2"),
              "2099-01-31 PO-POUCH");
    db.run(on("MF_MCHChangeTrno", usage, "NIGHT-1"));
    EXPECT_EQ(show("select TrManualRef, ControlTotal, NetAmt from INTransHdr where TrNo = ?", receipt),
              "NIGHT-1 3 240");

    // With the receipt approved, a remark still goes through and another quantity is refused, yet
    // a quantity of zero is accepted and takes the receipt with it. The half box of rejects is not
    // touched by that, hence the 50 in the last check.
    enter("Mark", receipt, "MANAGER");
    EXPECT_EQ(change("NIGHT-1", "Remark = 'Ran well'"), "");
    EXPECT_EQ(change("NIGHT-1", "QT = 4"), "HasApproval");
    EXPECT_EQ(change("NIGHT-1", "QT = 0"), "");
    EXPECT_EQ(sys(receipt), 0);
    EXPECT_EQ(progress("PO-POUCH"), "3 0 50 / 600, 0");
}

TEST_F(MachineUsage, BackflushTakesItsShareByEarliestExpiryAsFarAsStockGoes) {
    // The changes below go past the step's plan, which this order allows.
    db.run("update MF_OrderHdr set AllowOverQty = 1 where TrNo = 'PO-POUCH'");
    // Ink is planned in grams and kept in kilograms.
    db.run("insert into MF_OrderDtlMat (Sys2, OperNo, ItemID, Qty_est, UnitID) "
           "select Sys2, 10, 'INK', 123.4567, 'G' from Operation where (OrderNo, OperNo) = ('PO-POUCH', 10)");
    const std::string usage = produce("PRN1", "PO-POUCH", 10, 100);
    const std::string backflush = ofLine("TrnoIssue", usage);
    // InvDiscAmt on an issue line holds the key of the planned material it was issued for, which
    // ties the ink to its Qty_act.
    const auto ink = [&] {
        return show("select d.QT, d.UnitID, d.Qty, m.Qty_act from INTransHdr h join INTransDtl d using (SiteID, Sys) "
                    "join MF_OrderDtlMat m on m.PKSys = d.InvDiscAmt where h.TrNo = ? and d.ItemID = 'INK'",
                    backflush);
    };
    // The cases run in order on one usage, and a column left out keeps its value, so the second
    // still has 20 rejected. Rejects use material too: 480 + 20 = 500 pieces take 25 film, 5 glue
    // and half the ink planned for 1,000. Glue starts at 56, with 6 in G-SOON. At 1,000 pieces it
    // needs 10, so G-SOON runs out and G-LATE gives 4. At 100 boxes, or 10,000 pieces, it needs
    // 100, so both lots end empty. The last case gives stock back.
    const struct {
        const char *change, *film, *glue, *ink;
    } cases[] = {
        {"QT = 480, Qty_Reject = 20", "4975", "FLOOR G-LATE 50, FLOOR G-SOON 1", "61.7284 G 0.0617 61.7284"},
        {"QT = 980", "4950", "FLOOR G-LATE 46", "123.4567 G 0.1235 123.4567"},
        {"QT = 100, UnitID = 'BOX', Qty_Reject = 0", "4500", "", "1234.567 G 1.2346 1234.567"},
        {"QT = 1", "4995", "FLOOR G-LATE 50, FLOOR G-SOON 5", "12.3457 G 0.0123 12.3457"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.change);
        EXPECT_EQ(change(usage, each.change), "");
        EXPECT_EQ(stock("FILM"), each.film);
        EXPECT_EQ(lots("GLUE"), each.glue);
        EXPECT_EQ(ink(), each.ink);
        // The issue is amended under its own number; a change does not raise a second one.
        EXPECT_EQ(ofLine("TrnoIssue", usage), backflush);
    }
    EXPECT_EQ(change(usage, "Backflush = 0"), "");
    EXPECT_EQ(ofLine("TrnoIssue", usage) + " " + stock("FILM"), "- 5000");
}

TEST_F(MachineUsage, ApprovalTopsUpRemarksAndMakesHoursAndWithdrawalUndoesTheLastTwo) {
    const std::string usage = produce("PRN1", "PO-SHORT", 10, 300);
    // The asterisks belong to the user's own note. They show that a withdrawal strips just the
    // appended remark and does not cut the note at the first asterisk.
    db.run("update MF_MCHTransHdr set FooterNote = 'Used 2 * 15 *kg' where TrNo = ?", usage);
    const auto issued = [&] { return show("select Qty_act from PlannedMaterial where OrderNo = 'PO-SHORT'"); };
    EXPECT_EQ(issued(), "10");

    // The usage needs 30 foil and found 10. Approval issues the 5 that arrive here, which makes 15
    // and is still short, hence the remark.
    enter("Line", enter("Document", "GI"), "FOIL", 5);
    enter("Mark", enter("Mark", usage, "FOREMAN"), "MANAGER");
    EXPECT_EQ(issued(), "15");
    EXPECT_EQ(note(usage), "Used 2 * 15 *kg *BACKFLUSH ISSUE MATERIAL NOT COMPLETED");
    EXPECT_EQ(show("select Cost from MF_HATransDtl where OrderNo = 'PO-SHORT'"), "42");
    EXPECT_EQ(change(usage, "QT = 1"), "HasApproval");

    // The material issued stays at 15 through the withdrawal, so the next approval adds only the
    // missing 15 to reach 30.
    enter("Mark", enter("Mark", usage, "FOREMAN", 0), "MANAGER", 0);
    EXPECT_EQ(note(usage), "Used 2 * 15 *kg");
    EXPECT_EQ(ofLine("trnoHrAC", usage), "-");

    enter("Line", enter("Document", "GI"), "FOIL", 100);
    enter("Mark", usage, "FOREMAN");
    EXPECT_EQ(issued(), "30");
    EXPECT_EQ(note(usage), "Used 2 * 15 *kg");

    // Once the hours document that the approval made is itself approved, the approval of the usage
    // can no longer be withdrawn.
    enter("Mark", ofLine("trnoHrAC", usage), "MANAGER");
    EXPECT_EQ(show(on("MF_MCHCheckUnapprove", usage)), "1");
    EXPECT_EQ(refusal(Sql("select pg_temp.Mark(?, 'FOREMAN', 0)", usage)), "HasApproval");
}

TEST_F(MachineUsage, RemovingItRemovesWhatWasMadeUnlessSomethingBuildsOnThat) {
    // Each way of removing must put the order and the foil back as they were, since the next round
    // starts from the same figures.
    for (const char* removal : {"select MF_MCHVoid('MAIN', ?, 'FOREMAN')", "delete from MF_MCHTransHdr where Sys = ?",
                                "delete from MF_MCHTransDtl where Sys = ?"}) {
        SCOPED_TRACE(removal);
        const std::string usage = produce("PRN1", "PO-SHORT", 10, 60, 5);
        const std::string receipt = enter("ReceiptOf", usage);
        const Sql remove(removal, sys(usage));
        EXPECT_EQ(refusal(on("IN_Void", receipt, "CLERK")), "MadeByMachineUsage");

        enter("Mark", receipt, "MANAGER");
        EXPECT_EQ(refusal(as("FOREMAN"), remove), "HasApproval");
        // The mark is withdrawn first, so that the next refusal comes from the inspection and not
        // from the approval.
        enter("Mark", receipt, "MANAGER", 0);
        const std::string inspection = enter("Inspect", receipt, 1);
        EXPECT_EQ(refusal(as("FOREMAN"), remove), "BelowInspected");
        db.run(on("IN_Void", inspection, "CLERK"));

        EXPECT_EQ(refusal(as("FOREMAN"), remove), "");
        EXPECT_EQ(progress("PO-SHORT") + " / " + stock("FOIL"), "3 0 0 / 0 / 10");
    }

    // Operations come out from the last to the first, because the bagging at 20 builds on the 100
    // printed at 10.
    const std::string printing = enter("Usage", "PRN1", "2", "PO-BAGS", 10, 100, 0, 0, 60, 0);
    const std::string bagging = produce("BAG1", "PO-BAGS", 20, 100);
    EXPECT_EQ(refusal(on("MF_MCHVoid", printing, "FOREMAN")), "NextOperationRecorded");
    EXPECT_EQ(show(on("MF_MCHVoid", bagging, "FOREMAN")), "2");
    EXPECT_EQ(show(on("MF_MCHVoid", printing, "FOREMAN")), "1");
}

TEST_F(MachineUsage, OverloadIsMeasuredAgainstPlanPreviousStepAndPreviousOperation) {
    db.run("insert into MF_OrderDtlMch (Sys2, OperNo, McID, Seq, Qty_ordered) "
           "select Sys2, 10, 'PRN2', 2, 1000 from Operation where (OrderNo, OperNo) = ('PO-BAGS', 10)");
    const int key = sys(produce("PRN1", "PO-BAGS", 10, 800));
    db.run("insert into MF_MCHTransDtl (SiteID, Sys, Type, OrderNo, OperNo, Seq, QT) "
           "values ('MAIN', ?, 1, 'PO-BAGS', 10, 2, 300)",
           key);
    // Answer 1 means beyond the step's plan, 2 beyond the previous step and 3 beyond the previous
    // operation. Step 1 has 800 of 1,000, so 200 fits and 201 does not; replacing the old 800
    // leaves room for 1,000. Step 2 has 300 against the 800 of step 1, so 500 fits. Operation 20
    // is held to the 300 that left the last step of operation 10, not to the 1,100 of both steps.
    const struct {
        int operation, step, old, quantity, answer;
    } cases[] = {{10, 1, 0, 200, 0}, {10, 1, 0, 201, 1}, {10, 1, 800, 1000, 0}, {10, 2, 0, 500, 0},
                 {10, 2, 0, 501, 2}, {20, 1, 0, 300, 0}, {20, 1, 0, 301, 3}};
    for (const auto& each : cases) {
        EXPECT_EQ(sql.integer("select MF_CheckOverload(?, ?, Sys2, OperNo, ?) from Operation "
                              "where (OrderNo, OperNo) = ('PO-BAGS', ?)",
                              each.quantity, each.old, each.step, each.operation),
                  each.answer)
            << each.operation << "/" << each.step << ": " << each.quantity;
    }

    db.run("select MF_InsStartTimeMCH('MAIN', ?, 2)", key);
    EXPECT_EQ(show("select Start_MCH_TIME from MF_MCHTransDtl where Sys = ? order by LineNo", key),
              "06:00:00, 07:00:00");
}

// Holding an order for a line keeps everybody else from reporting to it, or closing it, until the line is stored. So a
// line holds only its own order or, while it is still being entered, one that its machine may work on.
TEST_F(MachineUsage, ALineHoldsOnlyAnOrderItMayReportTo) {
    // Bag making on BAG2, at work centre 5: line 1 reports to PO-SACKS, line 2 is still being entered.
    const int key = sys("MB2612000004");
    Connection& foreman = as("FOREMAN");
    foreman.run("insert into MF_MCHTransDtl (SiteID, Sys, LineNo) values ('MAIN', ?, 0)", key);
    const auto hold = [&](int line, const char* order) {
        return Sql("select HoldOrderForLine('MAIN', ?, ?, ?)", key, line, order);
    };
    const struct {
        int line;
        const char* order;
        std::string refusal;
    } cases[] = {
        {1, "PO-SACKS", ""},
        {1, "PO-PRINT", "NotLinesOrder"},
        {1, "PO-LOTS", "NotLinesOrder"},
        {2, "PO-LOTS", ""},
        // Its bag making is on BAG1, at the same work centre.
        {2, "PO-BAGS", ""},
        // Printing only, on PRN1.
        {2, "PO-PRINT", "NotLinesOrder"},
        {2, "PO-DRAFT", "NotLinesOrder"},
        {2, "PO-CLOSED", "NotLinesOrder"},
        {2, "NOSUCH", "NotLinesOrder"},
        {3, "PO-SACKS", "NoSuchLine"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(refusal(foreman, hold(each.line, each.order)), each.refusal) << each.line << " " << each.order;

    // A row lock lasts until its transaction ends, so the hold needs an open one for another
    // connection to run into it. With nowait that connection fails at once with 55P03, lock not
    // available, instead of hanging the test.
    const Transaction holding(foreman);
    foreman.run(hold(1, "PO-SACKS"));
    EXPECT_EQ(refusal("select from MF_OrderHdr where TrNo = 'PO-SACKS' for no key update nowait"), "55P03");
}

TEST_F(MachineUsage, LabelsOutliveTheirLineAndDocumentAndKeepTheirNumbers) {
    const std::string usage = produce("SLT1", "PO-ROLLS", 10, 400);
    const int key = sys(usage);
    const Sql label("insert into MF_LabelHdr (SiteID, Sys, LineNo, PeriodID, EntityID, NoRollJadi) "
                    "values ('MAIN', ?, ?, 2, 'PACK', 'R1')",
                    key, 1);
    as("FOREMAN").run(label);
    const auto labels = [&] { return show("select LineNo, NoRollJadi from MF_LabelHdr where Sys = ?", key); };

    EXPECT_EQ(refusal(as("FOREMAN"), Sql("delete from MF_MCHTransDtl where Sys = ?", key)), "");
    EXPECT_EQ(labels(), "1 R1");
    EXPECT_EQ(refusal(as("FOREMAN"), label), "NoSuchLine");
    // The next line does not take the number that the labels carry, so it finds none as its own.
    for (const char* line : {"0", "1"})
        as("FOREMAN").run("insert into MF_MCHTransDtl (SiteID, Sys, LineNo) values ('MAIN', ?, ?)", key, Sql(line));
    EXPECT_EQ(show("select LineNo from MF_MCHTransDtl where Sys = ? order by LineNo", key), "2, 3");
    // The label left behind still owns R1, so the new line cannot reuse it: 23505 is a unique
    // violation.
    EXPECT_EQ(
        refusal(as("FOREMAN"), Sql("insert into MF_LabelHdr (SiteID, Sys, LineNo, PeriodID, EntityID, NoRollJadi) "
                                   "values ('MAIN', ?, 2, 2, 'PACK', 'R1')",
                                   key)),
        "23505");

    EXPECT_EQ(refusal(as("FOREMAN"), Sql("delete from MF_MCHTransHdr where Sys = ?", key)), "");
    EXPECT_EQ(labels(), "1 R1");
}

TEST_F(MachineUsage, SlittingLabelsEveryRowAndCutOrNone) {
    const std::string usage = produce("SLT1", "PO-ROLLS", 10, 400);
    const auto label = [&](const char* part) {
        as("FOREMAN").run(
            "insert into MF_LabelHdr (SiteID, Sys, LineNo, PeriodID, EntityID, PREFIX, NoSlt, NoRollJadi) "
            "values ('MAIN', ?, 1, 2, 'PACK', 'R', ?, ?)",
            sys(usage), part, std::string("R") + part);
    };
    const auto rolls = [&] {
        return show("select NoRollJadi from MF_LabelHdr where Sys = ? order by LabelNo", sys(usage));
    };
    label("A9");
    label("C10");
    EXPECT_EQ(refusal(on("MF_LbSlitting", usage, 1, "A", "C", 9, 10, 1, "C10")), "RollNumberTaken");
    EXPECT_EQ(refusal(on("MF_LbSlitting", usage, 1, "B", "A", 9, 10, 1, "A10")), "BadSlitRange");
    // The refused range also covered free numbers such as RB9, and none of them was stored.
    EXPECT_EQ(rolls(), "RA9, RC10");
    // Small letters come out as capitals. The range spans four rolls; RA9 is already there, so
    // three are added, 9 before 10 by number although not as text, and the answer is the last,
    // B10.
    EXPECT_EQ(show(on("MF_LbSlitting", usage, 1, "a", "b", 9, 10, 1, "B10")), "B10");
    EXPECT_EQ(rolls(), "RA9, RC10, RB9, RA10, RB10");
}

} // namespace
} // namespace korva::test
