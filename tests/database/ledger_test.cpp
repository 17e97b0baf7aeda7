#include "books.h"

namespace korva::test {
namespace {

class Ledger : public Books {
protected:
    /// Posts everything of an order that is approved and not yet posted.
    void postDocumentsOf(const char* order) {
        enter("ApproveDocumentsOf", order);
        db.run(
            "select PostOne(Source, SiteID, Sys, 'DAILY') from LedgerDocument d where Source <> 'ORD' and Posted = 0 "
            "and ? in (select * from OrdersOf(KindOfSource(Source), d.SiteID, d.Sys))",
            order);
    }
    int close(const char* order, int ignore = 0) {
        return sql.call("MF_ClosePO", "A", "Z", order, order, 1, Sql("current_date"), ignore, "MANAGER").integer();
    }
    /// A wizard's step over this month and an entity, the packaging one unless said, as the manager.
    void batch(const char* routine, const char* rest = "", const char* entity = "PACK") {
        as("MANAGER").run("select ?(StartDate, EndDate, ?, ?, 'A', 'Z' ?) from QZPeriod where PeriodID = 2",
                          Sql(routine), entity, entity, Sql(rest));
    }
    std::string inProcess(const char* order) { return show("select WorkInProcess(?)", order); }
    std::string allocated(const char* order) {
        return show("select DbAcc, UseVar from MF_OrderVarAllocationPrePostDtl where TrNo = ? order by Type_", order);
    }
    std::string newJournals() { return show("select count(*) from GLTRHDR where BatchID <> 'HISTORY'"); }
    /// An entity's journal of this month's allocation.
    std::string allocationJournal(const char* entity) {
        return journal(show("select 'VAR' || to_char(current_date, 'YYMM')"), entity);
    }

    const Sql postAllocation = "select MF_VarAllocationPost('MAIN', 'PACK', 2, 'MFVAR', 'MONTHEND')";
};

TEST_F(Ledger, TheWorkedExampleAddsUpAndComesBackOut) {
    enter("Line", issue("PO-BAGS", "FILM", "100"), "INK", 2000, "G");
    postDocumentsOf("PO-BAGS");
    EXPECT_EQ(inProcess("PO-BAGS"), "330");
    enter("Usage", "PRN1", "1", "PO-BAGS", 10, 1000, 0, 30, 90, 0);
    postDocumentsOf("PO-BAGS");
    EXPECT_EQ(inProcess("PO-BAGS"), "414");

    const std::string bagging = enter("Usage", "BAG1", "1", "PO-BAGS", 20, 980, 20, 15, 150, 15);
    const std::string receipt = enter("ReceiptOf", bagging);
    const std::string inspection = enter("Inspect", receipt, 30);
    postDocumentsOf("PO-BAGS");
    EXPECT_EQ(journal(show("select trnoHrAC from MF_MCHTransDtl where Sys = ?", sys(bagging))), "1350 90, 5100 -90");
    EXPECT_EQ(journal(receipt), "1310 490, 1350 -490");
    EXPECT_EQ(journal(inspection), "1350 15, 1310 -15");

    ASSERT_EQ(close("PO-BAGS"), 1);
    batch("MF_BatchPostProdOrder", ", 'MONTHEND'");
    EXPECT_EQ(journal("PO-BAGS"), "5200 29, 1350 -29");
    const auto costs = [&] {
        return show("select Status, Qty_completed, Qty_Rejected, MaterialCost, ConversionCost, ReceivedValue "
                    "from MF_OrderHdr where TrNo = 'PO-BAGS'");
    };
    EXPECT_EQ(costs(), "6 950 50 330 174 475") << "posting stores the final cost";
    db.run("select MF_RecalcOrderAct(current_date + time '23:59', 1, 'PO-BAGS')");
    EXPECT_EQ(costs(), "6 950 50 330 174 475");

    enter("Line", enter("Document", "SH"), "BAG", 570);
    db.run("select MF_OrderVarianceAllocation(2)");
    EXPECT_EQ(allocated("PO-BAGS"), "1320 11.6, 5000 17.4");
    as("MANAGER").run(postAllocation);

    // Each layer holds the one beneath it.
    EXPECT_EQ(refusal("select MF_OrderVarianceAllocation(2)"), "AllocationPosted");
    EXPECT_EQ(refusal(on("MF_UnPosting", "PO-BAGS", "ORD")), "AllocationPosted");
    as("MANAGER").run("select MF_VarAllocationUnPost(2)");
    EXPECT_EQ(refusal(on("MF_UnPosting", inspection, "IN")), "OrderPosted");
    batch("MF_BatchUnPostProdOrder");
    EXPECT_EQ(allocated("PO-BAGS"), "");
    batch("MF_BatchUnPostHoursAcc");
    batch("MF_BatchUnPostDC", ", 6");
    batch("MF_BatchUnPostDC", ", 5");
    EXPECT_EQ(newJournals(), "0");

    EXPECT_EQ(refusal(Sql("select pg_temp.Mark(?, 'FOREMAN', 0)", inspection)), "OrderClosed");
    EXPECT_EQ(show("select MF_ClosePO('A', 'Z', 'PO-BAGS', 'PO-BAGS', 0, null, 0, 'MANAGER')"), "1");
    EXPECT_EQ(show("select Status, Date_Closed, Variance from MF_OrderHdr where TrNo = 'PO-BAGS'"), "4 - 0");
}

// Amounts keep four places, and each line is rounded once: a third of a kilogram of film at 2.50 is worth 0.83325.
TEST_F(Ledger, ALineKeepsTheFourPlacesOfItsValue) {
    const std::string issued = issue("PO-BAGS", "FILM", "0.3333");
    postDocumentsOf("PO-BAGS");
    EXPECT_EQ(journal(issued), "1350 0.8333, 1300 -0.8333");
}

TEST_F(Ledger, ANegativeVarianceSwapsTheSidesAndLosesNoFraction) {
    produce("PRN1", "PO-BAGS", 10, 900);
    produce("BAG1", "PO-BAGS", 20, 900);
    postDocumentsOf("PO-BAGS");
    EXPECT_EQ(close("PO-BAGS"), 0) << "nothing was issued";
    EXPECT_EQ(close("PO-BAGS", 1), 1);
    db.run(on("MF_OrderPosting", "PO-BAGS", "DAILY"));
    EXPECT_EQ(journal("PO-BAGS"), "1350 378, 5200 -378");

    const struct {
        const char *type, *quantity, *allocated;
    } cases[] = {{"GI", "100", "1320 -378"}, {"SH", "1000", "5000 -378"}, {"GI", "0.3333", "1320 -0.14, 5000 -377.86"}};
    for (const auto& each : cases) {
        enter("Line", enter("Document", each.type), "BAG", each.quantity);
        db.run("select MF_OrderVarianceAllocation(2)");
        EXPECT_EQ(allocated("PO-BAGS"), each.allocated);
    }
    db.run(postAllocation);
    EXPECT_EQ(allocationJournal("PACK"), "5200 378, 1320 -0.14, 5000 -377.86");
    EXPECT_EQ(allocationJournal("TRADE"), "2320 20.4, 6000 13.6, 6200 -34");
}

// Both entities make their products this month, and each holds the other's too: each entity's share in stock follows
// from its own stock alone, and lands in its own journal.
TEST_F(Ledger, EachEntityAllocatesFromItsOwnStockIntoItsOwnJournal) {
    postDocumentsOf("PO-DONE");
    ASSERT_EQ(close("PO-DONE"), 1);
    db.run(on("MF_OrderPosting", "PO-DONE", "DAILY"));
    // Done in this month: 500 sacks with a variance of 10 in packaging, with 1,090 on hand in all;
    // 1,000 liners with a variance of 34 in trading, 600 on hand.
    ASSERT_EQ(show("select Variance from MF_OrderHdr where TrNo in ('PO-DONE', 'PO-POSTED') order by TrNo"), "10, 34");

    const struct {
        const char *type, *item, *quantity, *location, *packaging, *trading;
    } cases[] = {
        {"GI", "SACK", "0", "FLOOR", "1320 10, 5200 -10", "2320 20.4, 6000 13.6, 6200 -34"},
        {"GI", "LINER", "1000", "FLOOR", "1320 10, 5200 -10", "2320 20.4, 6000 13.6, 6200 -34"},
        {"SH", "SACK", "1000", "FLOOR", "1320 1.8, 5000 8.2, 5200 -10", "2320 20.4, 6000 13.6, 6200 -34"},
        {"GI", "SACK", "700", "TRADE", "1320 1.8, 5000 8.2, 5200 -10", "2320 20.4, 6000 13.6, 6200 -34"},
        {"SH", "LINER", "333", "TRADE", "1320 1.8, 5000 8.2, 5200 -10", "2320 9.078, 6000 24.922, 6200 -34"},
        {"SH", "SACK", "89.6667", "FLOOR", "1320 0.0067, 5000 9.9933, 5200 -10", "2320 9.078, 6000 24.922, 6200 -34"},
    };
    for (const auto& each : cases) {
        enter("Line", enter("Document", each.type), each.item, each.quantity, Value(), each.location);
        db.run("select MF_OrderVarianceAllocation(2)");
        as("MANAGER").run(postAllocation);
        EXPECT_EQ(allocationJournal("PACK"), each.packaging) << each.item << " " << each.location;
        EXPECT_EQ(allocationJournal("TRADE"), each.trading) << each.item << " " << each.location;
        EXPECT_EQ(show("select count(*) from CheckInvariants()"), "0");
        as("MANAGER").run("select MF_VarAllocationUnPost(2)");
    }
    EXPECT_EQ(show("select count(*) from GLTRHDR where Source = 'VAR' and PeriodID = 2"), "0");
}

TEST_F(Ledger, AnOrderClosedInAPeriodWhoseAllocationIsPostedWaitsForItsUnposting) {
    db.run("select MF_OrderVarianceAllocation(2)");
    EXPECT_EQ(refusal(as("MANAGER"), "select MF_VarAllocationPost('NOWHERE', 'PACK', 2, 'MFVAR', 'MONTHEND')"),
              "NoSuchSite");
    as("MANAGER").run(postAllocation);
    const Sql late = on("MF_OrderPosting", "PO-CLOSED", "DAILY");
    EXPECT_EQ(refusal(late), "PeriodAllocated");
    batch("MF_BatchPostProdOrder", ", 'DAILY'", "TRADE");
    EXPECT_EQ(show("select Posted from MF_OrderHdr where TrNo = 'PO-CLOSED'"), "0");

    as("MANAGER").run("select MF_VarAllocationUnPost(2)");
    EXPECT_EQ(refusal(late), "");
    EXPECT_EQ(refusal(postAllocation), "AllocationOutdated");
    db.run("select MF_OrderVarianceAllocation(2)");
    as("MANAGER").run(postAllocation);
    EXPECT_EQ(allocated("PO-CLOSED"), "2320 3, 6000 7");
}

TEST_F(Ledger, MonthEndRefusesAViewOfTheBooksOlderThanItsLocks) {
    // Each side of the month end works from a snapshot taken before the other side posted.
    const Sql late = on("MF_OrderPosting", "PO-CLOSED", "DAILY");
    db.run("select MF_OrderVarianceAllocation(2)");
    Connection& manager = as("MANAGER");
    const auto fromAnOlderSnapshot = [&](const char* isolation, const Sql& meanwhile, const Sql& then) {
        manager.run(Sql(std::string_view(std::string("begin isolation level ") + isolation)));
        manager.run("select count(*) from GLTRHDR");
        db.run(meanwhile);
        const std::string outcome = refusal(manager, then);
        manager.run("rollback");
        return outcome;
    };
    EXPECT_EQ(fromAnOlderSnapshot("repeatable read", postAllocation, late), "NotReadCommitted");
    EXPECT_EQ(show("select Posted from MF_OrderHdr where TrNo = 'PO-CLOSED'"), "0");
    db.run("select MF_VarAllocationUnPost(2)");
    EXPECT_EQ(fromAnOlderSnapshot("serializable", late, postAllocation), "NotReadCommitted");
    EXPECT_EQ(show("select count(*) from GLTRHDR where (Source, Sys) = ('VAR', 2)"), "0");
    // Read committed sees what was posted meanwhile, and says so.
    EXPECT_EQ(refusal(manager, postAllocation), "AllocationOutdated");
}

TEST_F(Ledger, AnOrderClearsEveryAccountThatHoldsItsWorkInProcess) {
    db.run("update QZENTITY set WipCOAID = null");
    issue("PO-BAGS", "FILM", "100");
    postDocumentsOf("PO-BAGS");
    db.run("update QZENTITY set WipCOAID = 1350");
    produce("PRN1", "PO-BAGS", 10, 900);
    produce("BAG1", "PO-BAGS", 20, 900);
    postDocumentsOf("PO-BAGS");

    ASSERT_EQ(close("PO-BAGS"), 1);
    db.run(on("MF_OrderPosting", "PO-BAGS", "DAILY"));
    EXPECT_EQ(journal("PO-BAGS"), "1350 378, 5200 250, 5200 -378, 9999 -250");
    EXPECT_EQ(show("select Variance from MF_OrderHdr where TrNo = 'PO-BAGS'"), "-128");
}

// Packaging takes a work-in-process account of its own while the order runs. What the order put in the account that
// trading still names is cleared from there, and that is no other entity's business.
TEST_F(Ledger, AnOrderClearsWorkInProcessFromAnAccountThatItsEntityHasGivenUp) {
    issue("PO-BAGS", "FILM", "100");
    postDocumentsOf("PO-BAGS");
    db.run("insert into GLCOA (COAID, Code, LongDesc) values (1351, '1351', 'Work in process (packaging)')");
    db.run("update QZENTITY set WipCOAID = 1351 where EntityID = 'PACK'");
    produce("PRN1", "PO-BAGS", 10, 900);
    produce("BAG1", "PO-BAGS", 20, 900);
    postDocumentsOf("PO-BAGS");

    ASSERT_EQ(close("PO-BAGS"), 1);
    db.run(on("MF_OrderPosting", "PO-BAGS", "DAILY"));
    EXPECT_EQ(journal("PO-BAGS"), "1351 378, 5200 250, 1350 -250, 5200 -378");
    EXPECT_EQ(show("select count(*) from CheckInvariants()"), "0");
}

TEST_F(Ledger, AnAllocationThatMissesAnOrderIsNotPosted) {
    db.run(on("MF_OrderPosting", "PO-CLOSED", "DAILY"));
    EXPECT_EQ(refusal(postAllocation), "AllocationOutdated");
    db.run("select MF_OrderVarianceAllocation(2)");
    EXPECT_EQ(refusal(postAllocation), "");
}

TEST_F(Ledger, OnlyAnOrderWhoseDocumentsAreAllApprovedCloses) {
    const std::string inspection = enter("Inspect",
                                         show("select TrNo from INTransHdr where OrderNo = 'PO-DONE' and "
                                              "TransCode = 5"),
                                         5);
    EXPECT_EQ(close("PO-DONE", 1), 0);
    db.run(on("IN_Void", inspection, "CLERK"));
    EXPECT_EQ(refusal(on("MF_OrderPosting", "PO-DONE", "DAILY")), "OrderNotClosed");
    EXPECT_EQ(refusal("select MF_ClosePO('A', 'Z', 'A', 'Z', 1, StartDate, 0, '') from QZPeriod where PeriodID = 1"),
              "PeriodClosed");
    EXPECT_EQ(show("select MF_ClosePO('A', 'Z', 'A', 'Z', 1, current_date, 0, 'MANAGER')"), "1");
    EXPECT_EQ(refusal(on("MF_OrderPosting", "PO-DONE", "DAILY")), "DocumentsNotPosted");
}

TEST_F(Ledger, PostingAndUnpostingSayWhyNot) {
    const std::string number = issue("PO-MIX", "FILM", "2");
    const Sql post = on("MF_Posting", number, "DAILY");
    const Sql unpost = on("MF_UnPosting", number, "IN");
    const auto refusalAfter = [&](const char* arrangement, const Sql& statement) {
        const Transaction undone(db);
        db.run(arrangement);
        return refusal(statement);
    };
    EXPECT_EQ(refusal("select MF_Posting('MAIN', 0, 'DAILY')"), "NoSuchDocument");
    EXPECT_EQ(refusal(post), "NotApproved");
    EXPECT_EQ(
        refusal(on("MF_Posting", enter("Mark", enter("Line", enter("Document", "IMQ"), "FILM", 1), "CLERK"), "DAILY")),
        "NoSuchOrder");
    enter("Mark", number, "CLERK");
    EXPECT_EQ(refusal(unpost), "NotPosted");
    grant("FOREMAN", "TMaterialIssue", 1 << 4);
    EXPECT_EQ(refusal(as("FOREMAN"), post), "BatchNotAllowed");
    EXPECT_EQ(refusalAfter("update QZPeriod set Status = 1", post), "PeriodClosed");
    EXPECT_EQ(refusalAfter("update QZPeriod set GL_Status = 1", post), "PeriodClosed");
    EXPECT_EQ(refusalAfter("update QZENTITY set ErrorCOAID = null", post), "NoErrorAccount");

    db.run("update INItem set StockCOAID = null where ItemID = 'FILM'");
    EXPECT_EQ(refusal(as("CLERK"), post), "");
    EXPECT_EQ(journal(number), "1350 5, 9999 -5");
    EXPECT_EQ(refusal(Sql("update INTransHdr set TrNo = 'OTHER' where TrNo = ?", number)), "Posted");
    EXPECT_EQ(refusalAfter("update GLTRHDR set Posted = 1", unpost), "JournalPosted");
    EXPECT_EQ(refusalAfter("update QZPeriod set Status = 1", unpost), "PeriodClosed");
}

TEST_F(Ledger, ABatchLeavesOutWhatFailsOrIsInUseAndGoesOn) {
    const std::string early = enter("Mark", enter("ReceiptOf", produce("PRN1", "PO-SHORT", 10, 10)), "MANAGER");
    const std::string transfer = enter("Mark", show("select min(TrNo) from INTransHdr where TrType = 'TR'"), "MANAGER");
    const auto left = [&] {
        return show("select OrderNo from INTransHdr where TransCode = 5 and Approved = 1 and Posted = 0 order by 1");
    };
    {
        const Transaction inUse(as("CLERK"));
        as("CLERK").run("update INTransHdr set Changed_by = 'CLERK' where OrderNo = 'PO-LOTS'");
        batch("MF_BatchPostDC", ", 'DAILY', 5");
    }
    EXPECT_EQ(left(), "PO-LOTS, PO-SHORT");
    EXPECT_EQ(newJournals(), "2");
    EXPECT_EQ(refusal(on("MF_Posting", early, "DAILY")), "MachineUsageNotApproved");

    batch("MF_BatchPostTransfer", ", 'DAILY', 'MANAGER'");
    EXPECT_EQ(journal(transfer), "1300 100, 1300 -100");
    db.run("update GLTRHDR set Posted = 1 where TrNo = (select TrNo from INTransHdr where OrderNo = 'PO-PRINT')");
    batch("MF_BatchUnpostTransfer", ", 'MANAGER'");
    batch("MF_BatchUnPostDC", ", 5");
    EXPECT_EQ(left(), "PO-DONE, PO-LOTS, PO-SHORT");
    EXPECT_EQ(newJournals(), "1");
}

TEST_F(Ledger, NewStandardsReachOnlyUnpostedLinesUpToTheCutOff) {
    db.run(on("MF_Posting", enter("Mark", issue("PO-BAGS", "FILM", "10"), "CLERK"), "DAILY"));
    enter("Mark", issue("PO-BAGS", "FILM", "10"), "CLERK");
    db.run("update INTransHdr set TrTime = '12:01' where TrNo = ?", issue("PO-BAGS", "FILM", "10"));
    issue("PO-MIX", "FILM", "10");
    enter("Mark", produce("PRN1", "PO-BAGS", 10, 100), "FOREMAN");
    db.run("update INItem set StandardCost = 3 where ItemID = 'FILM'");
    db.run("update MF_Machine set HourlyRate = 48");
    const auto values = [&] {
        return show("select NetAmt from INTransHdr where OrderNo in ('PO-BAGS', 'PO-MIX') order by Sys");
    };

    as("MANAGER").run("select MF_RecalcOrderAct(current_date + time '12:00', 1, 'PO-BAGS')");
    EXPECT_EQ(values(), "25, 30, 25, 25");
    EXPECT_EQ(show("select MaterialCost, ConversionCost from MF_OrderHdr where TrNo = 'PO-BAGS'"), "55 60");
    as("MANAGER").run("select MF_RecalcOrderAct(current_date + time '12:01', 0, 'PO-BAGS')");
    EXPECT_EQ(values(), "25, 30, 30, 30");
}

TEST_F(Ledger, RecalculationLeavesPostedOrdersUnreadAndUnlocked) {
    issue("PO-MIX", "FILM", "10");
    db.run("update INItem set StandardCost = 3 where ItemID = 'FILM'");
    db.run(Sql("grant select, update on MF_OrderHdr to ?", loginGroup()));
    db.run("update MF_OrderHdr set MaterialCost = 1 where TrNo = 'PO-POSTED'");
    as("MANAGER").run("set lock_timeout = 1000");
    {
        const Transaction inUse(as("FOREMAN"));
        as("FOREMAN").run("select from MF_OrderHdr where TrNo = 'PO-POSTED' for update");
        EXPECT_EQ(refusal(as("MANAGER"), "select MF_RecalcOrderAct(current_date + time '23:59', 0, '')"), "");
    }
    EXPECT_EQ(show("select TrNo, MaterialCost from MF_OrderHdr where TrNo in ('PO-MIX', 'PO-POSTED') order by 1"),
              "PO-MIX 30, PO-POSTED 1");
}

TEST_F(Ledger, TheInvariantsNoticeTampering) {
    const struct {
        const char *tampering, *invariant;
    } cases[] = {
        {"update INLotBalance set EndQty = EndQty + 1", "a balance is the sum of its lines"},
        {"update INITEMBALANCE set EndQty = -1", "stock is negative only where allowed"},
        {"update INTransLot set QT = QT + 1", "a lot line is the sum of its lots"},
        {"update INTransHdr set ControlTotal = 0", "a header is the sum of its lines"},
        {"update INTransHdrFigures set Posted = 1 - Posted where Sys = (select min(Sys) from INTransHdrFigures)",
         "a browse sorts a header by its own posted mark and totals"},
        {"update MF_HATransHdrFigures set Posted = 1 - Posted where Sys = (select min(Sys) from MF_HATransHdrFigures)",
         "the hours browse sorts a header by its own posted mark"},
        {"update MF_OrderDtlMat set Qty_transferred = 0", "a material has what was issued and transferred"},
        {"update MF_OrderDtlMch set Qty_completed = 0", "a step has what was reported"},
        {"update MF_OrderDtl set Qty_completed = 0", "an operation has what its last step has"},
        {"update MF_OrderHdr set Qty_Rejected = 0", "an order has what was received and rejected"},
        {"update INItemInspectSheet set Approved = 1", "a header is approved when its rows say so"},
        {"update MF_MCHTransDtl set trnoHrAC = 'GONE'", "a machine-usage link names a document"},
        {"delete from GLTRDTL where Credit > 0", "a journal balances"},
        {"update MF_HATransHdr set Posted = 0", "what is posted has a journal of its value"},
        {"update GLTRDTL set OrderNo = null where Debit > 0", "a posted order has nothing in process"},
        {"update MF_ORDERVARALLOCATIONPREPOST set UseVar = 1", "an allocation is the sum of its orders"},
        {"delete from MF_OrderVarAllocationPrePostDtl where Type_ = 2", "an order's variance is allocated in full"},
        {"update GLTRHDR set EntityID = 'PACK' where Source = 'VAR'", "a journal has only its entity's accounts"},
        {"update MF_OrderHdr set Posted = 1, Variance = 1, Date_Closed = (select EndDate from QZPeriod where PeriodID = 1) "
         "where TrNo = 'PO-CLOSED'",
         "a posted allocation takes in every order of its period"},
        {"update GLTRDTL set COAID = 1320 where COAID = 6200 and Credit > 0",
         "a posted allocation leaves nothing in order variance"},
        {"update GLTRDTL set COAID = 1300 where COAID = 1310", "a journal is what posting it would write now"},
        {"update GLTRDTL set COAID = (select CogsCOAID from QZENTITY where EntityID = 'TRADE') where COAID = 2320",
         "a journal is what posting it would write now"},
        {"update GLTRHDR set SiteID = 'NORTH' where TrNo = 'FG2611000001'",
         "a journal is what posting it would write now"},
        {"update GLTRHDR set SiteID = 'NOWHERE' where Source = 'VAR'", "a journal's site exists"},
        {"update INTransHdr set EntityID = 'TRADE' where TrNo = 'FG2612000003'", "a document's entity is its order's"},
        {"update MF_MCHTransHdr set EntityID = 'TRADE' where TrNo = 'MB2612000004'",
         "a document's entity is its order's"},
        {"update INTransHdr set TrDate = TrDate + 100 where TrNo = 'IM2612000003'",
         "a document's date lies within its period"},
        // Within its period, where nothing else notices.
        {"update INTransHdr h set TrDate = TrDate + 1 where Sys = (select min(Sys) from INTransHdr h where Posted = 1 "
         "and TrDate < (select EndDate from QZPeriod p where p.PeriodID = h.PeriodID))",
         "a journal has the number, date and period of its document"},
        {"update GLTRHDR set TrDate = TrDate - 1 where Source = 'HA'",
         "a journal has the number, date and period of its document"},
        {"update GLTRHDR set TrNo = 'RENUMBERED' where Source = 'ORD'",
         "a journal has the number, date and period of its document"},
        {"update GLTRHDR set PeriodID = PeriodID + 1 where TrNo = 'FG2611000001'",
         "a journal has the number, date and period of its document"},
        // The balances patched to match, so that only the missing lots tell.
        {"with gone as (delete from INTransLot where LotID = 'G-LATE' returning ItemID, LocationID, LotID) "
         "delete from INLotBalance b using gone g where (b.ItemID, b.LocationID, b.LotID) = (g.ItemID, g.LocationID, "
         "g.LotID)",
         "a line of an item kept by lot has its lots"},
        {"update MF_OrderDtlMch s set Qty_ordered = 1 from Operation p where p.Sys2 = s.Sys2 and p.OrderNo = 'PO-SACKS'",
         "no step passes its plan where over-quantity is not allowed"},
        {"update INTransDtl d set QT = 0, Qty = 0 from INTransHdr h "
         "where (h.SiteID, h.Sys) = (d.SiteID, d.Sys) and h.TrNo = 'FG2612000008'",
         "no receipt is below its inspections"},
    };
    for (const auto& each : cases) {
        const Transaction undone(db);
        db.run("set local session_replication_role = replica");
        db.run(each.tampering);
        EXPECT_TRUE(sql.exists("select from CheckInvariants() where Invariant = ?", each.invariant)) << each.invariant;
    }
}

} // namespace
} // namespace korva::test
