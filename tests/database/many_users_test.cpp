#include "books.h"

#include <functional>
#include <future>
#include <set>

namespace korva::test {
namespace {

using namespace std::chrono_literals;

class ManyUsers : public Books {
protected:
    /// The foreman's statement is under way when the manager's arrives, and commits once that one waits for it.
    /// `meanwhile` is the foreman's next statement. Gives the manager's answer or refusal.
    std::string race(const Sql& first, const Sql& second, const Sql& meanwhile = "select") {
        Connection& manager = as("MANAGER");
        const int process = manager.run("select pg_backend_pid()").first().integer();
        std::future<Rows> answer;
        {
            Transaction underWay(as("FOREMAN"));
            as("FOREMAN").run(first);
            answer = std::async(std::launch::async, [&] { return manager.run(second); });
            while (!sql.exists("select from pg_stat_activity where pid = ? and wait_event_type in ('Lock', 'Timeout')",
                               process)) {
                if (answer.wait_for(2ms) == std::future_status::ready)
                    return "did not wait";
            }
            as("FOREMAN").run(meanwhile);
            underWay.commit();
        }
        try {
            return answer.get().first().text();
        } catch (const SqlError& error) {
            return nameOf(error);
        }
    }

    Sql takeFoil(const char* order) {
        return Sql(
            "insert into INTransDtl (SiteID, Sys, ItemID, LocationID, QT) values ('MAIN', ?, 'FOIL', 'FLOOR', 6)",
            sys(enter("Document", "IM", order)));
    }
};

TEST_F(ManyUsers, OnlyOneTakesTheLastOfAStock) {
    EXPECT_EQ(race(takeFoil("PO-SHORT"), takeFoil("PO-MIX")), "ShortStock");
    EXPECT_EQ(stock("FOIL"), "4");
}

TEST_F(ManyUsers, ADocumentIsPostedOnce) {
    db.run("insert into GLBATCHUSERS values ('DAILY', 'FOREMAN')");
    grant("FOREMAN", "TMaterialIssue", 1 << 4);
    const Sql post = on("MF_Posting", enter("Mark", issue("PO-MIX", "FILM", "1"), "CLERK"), "DAILY");
    EXPECT_EQ(race(post, post), "Posted");
}

TEST_F(ManyUsers, AJournalThatTheLedgerIsPostingIsNotRemoved) {
    db.run(Sql("grant select, update on GLTRHDR to ?", loginGroup()));
    const Sql ledgerPosts = "update GLTRHDR set Posted = 1";
    const std::string number = enter("Mark", issue("PO-MIX", "FILM", "1"), "CLERK");
    db.run(on("MF_Posting", number, "DAILY"));
    EXPECT_EQ(race(ledgerPosts, on("MF_UnPosting", number, "IN")), "JournalPosted");

    db.run("select MF_VarAllocationPost('MAIN', 'TRADE', 2, 'MFVAR', 'MONTHEND')");
    EXPECT_EQ(race(ledgerPosts, "select MF_VarAllocationUnPost(2)"), "JournalPosted");
}

// The order's variance either is in the allocation, or waits until the allocation is taken out again.
TEST_F(ManyUsers, AnOrderAndTheAllocationOfItsPeriodArePostedOneAfterTheOther) {
    db.run("insert into GLBATCHUSERS values ('DAILY', 'FOREMAN'), ('MONTHEND', 'FOREMAN')");
    grant("FOREMAN", "Variance Allocation", 3);
    grant("FOREMAN", "MF_BatchPost", 1);
    db.run("select MF_OrderVarianceAllocation(2)");
    const Sql order = on("MF_OrderPosting", "PO-CLOSED", "DAILY");
    const Sql allocation = "select MF_VarAllocationPost('MAIN', 'TRADE', 2, 'MFVAR', 'MONTHEND')";
    EXPECT_EQ(race(allocation, order), "PeriodAllocated");
    db.run("select MF_VarAllocationUnPost(2)");
    EXPECT_EQ(race(order, allocation), "AllocationOutdated");
}

// Unposting an order locks the order, then its period. The allocation waits for the order before it takes the period,
// so that neither holds what the other waits for: a deadlock would only be run again, a second later.
TEST_F(ManyUsers, AnOrderBeingUnpostedAndTheAllocationOfItsPeriodTakeTurns) {
    db.run(Sql("grant update on MF_OrderHdr, QZPeriod to ?", loginGroup()));
    EXPECT_EQ(race("select from MF_OrderHdr where TrNo = 'PO-POSTED' for update",
                   "select MF_OrderVarianceAllocation(2)",
                   "select from QZPeriod where PeriodID = 2 for no key update nowait"),
              "");
    EXPECT_EQ(show("select count(*) from MF_OrderVarAllocationPrePostDtl where TrNo = 'PO-POSTED'"), "2");
}

TEST_F(ManyUsers, ANumberIsGivenOnce) {
    const Sql next = "select right(GetNewMFNo('MS', 2), 6)";
    EXPECT_EQ(race(next, next), "000002");
}

TEST_F(ManyUsers, TheLastTwoApproversLeaveTheHeaderApproved) {
    db.run("update QZAPPROVALSETDTL set Sequential = 0 where ApprovalSetID = 'SEQ'");
    const std::string number = enter("Line", enter("Document", "IM", "PO-MIX"), "FILM", 1);
    EXPECT_EQ(race(mark(number, "FOREMAN"), mark(number, "MANAGER")), "");
    EXPECT_EQ(show("select Approved from INTransHdr where TrNo = ?", number), "1");
}

TEST_F(ManyUsers, NoLineSlipsUnderAnApprovalOrIntoAClosingOrder) {
    grant("FOREMAN", "PClosePO", 1);
    const std::string number = issue("PO-MIX", "FILM", "1");
    EXPECT_EQ(race(mark(number, "FOREMAN"), Sql("update INTransDtl set QT = 9 where Sys = ?", sys(number))),
              "HasApproval");
    EXPECT_EQ(
        race("select MF_ClosePO('A', 'Z', 'PO-DONE', 'PO-DONE', 1, current_date, 0, 'FOREMAN')", takeFoil("PO-DONE")),
        "OrderClosed");
}

// PO-SACKS has 600 of its last step's 1,000 received, in three receipts of 200. Each clerk's receipt fits on its own.
TEST_F(ManyUsers, ReceiptsHeldOpenSideBySideStayWithinTheirStepsPlan) {
    const auto step = [this] {
        return show("select s.Qty_completed from Operation p join MF_OrderDtlMch s using (Sys2) "
                    "where (p.OrderNo, p.OperNo) = ('PO-SACKS', 20)");
    };
    const auto raise = [this](Connection& clerk, const char* receipt, int quantity) {
        clerk.run("select HoldDocument('IN', 'MAIN', ?)", sys(receipt));
        clerk.run("update INTransDtl set QT = ? where Sys = ?", quantity, sys(receipt));
    };
    Connection& clerk = as("CLERK");
    Connection& foreman = as("FOREMAN");
    {
        Transaction first(clerk);
        raise(clerk, "FG2612000007", 500);
        const Transaction second(foreman);
        raise(foreman, "FG2612000008", 500);
        clerk.run("select SettleHeldWork()");
        first.commit();
        EXPECT_EQ(refusal(foreman, "select SettleHeldWork()"), "QuantityOverload");
    }
    EXPECT_EQ(step(), "900");

    // Without holding, the second is refused as it is stored. An overloaded step can still be lowered.
    EXPECT_EQ(refusal(foreman, Sql("update INTransDtl set QT = 500 where Sys = ?", sys("FG2612000008"))),
              "QuantityOverload");
    db.run("update INTransDtl set QT = 800 where Sys = ?", sys("FG2612000008"));
    EXPECT_EQ(refusal(foreman, Sql("update INTransDtl set QT = 700 where Sys = ?", sys("FG2612000008"))), "");
    EXPECT_EQ(step(), "1400");
    EXPECT_EQ(refusal(foreman, Sql("update INTransDtl set QT = 701 where Sys = ?", sys("FG2612000008"))),
              "QuantityOverload");
    EXPECT_EQ(refusal(foreman, Sql("update INTransDtl set QT = 200 where Sys = ?", sys("FG2612000008"))), "");
}

// Machine usage remakes its receipt, and another clerk may remove one, just as a clerk takes it in hand: the receipt
// is then gone, and the clerk is told so rather than that he lacks the right to change it. The removal is committed a
// little earlier or later in each round, so that in some rounds it lands in the middle of the clerk's attempt.
TEST_F(ManyUsers, AReceiptRemovedAsItIsTakenInHandIsGoneNotForbidden) {
    using Clock = std::chrono::steady_clock;
    const auto waitUntil = [](Clock::time_point moment) {
        while (Clock::now() < moment) {
        }
    };
    Connection& clerk = as("CLERK");
    std::set<std::string> answers;
    for (int round = 0; round < 200; ++round) {
        const int key = sys(enter("Document", "FG", "PO-SACKS"));
        Transaction removal(db);
        db.run("delete from INTransHdr where Sys = ?", key);
        const Clock::time_point attempt = Clock::now() + 500us;
        auto removing = std::async(std::launch::async, [&] {
            waitUntil(attempt + std::chrono::microseconds(round % 100 * 2 - 50));
            removal.commit();
        });
        waitUntil(attempt);
        std::string state = "none";
        try {
            clerk.run("select HoldDocument('IN', 'MAIN', ?)", key);
        } catch (const SqlError& error) {
            state = error.state();
        }
        removing.get();
        answers.insert(show("select coalesce((select Name from Refusal where Code = ?), ?)", state, state));
    }
    EXPECT_EQ(answers, std::set<std::string>{"NoSuchDocument"});
}

// Whoever holds a receipt may let go of it just as another clerk takes it in hand: the clerk then has it, or is told
// who holds it, and never that somebody unknown does. The other lets go a little earlier or later in each round.
TEST_F(ManyUsers, AReceiptLetGoAsItIsTakenInHandIsTakenOrItsHolderNamed) {
    using Clock = std::chrono::steady_clock;
    const auto waitUntil = [](Clock::time_point moment) {
        while (Clock::now() < moment) {
        }
    };
    Connection& clerk = as("CLERK");
    Connection& foreman = as("FOREMAN");
    const int key = sys("FG2612000007");
    std::set<std::string> answers;
    for (int round = 0; round < 200; ++round) {
        Transaction holding(foreman);
        foreman.run("select HoldDocument('IN', 'MAIN', ?)", key);
        const Clock::time_point attempt = Clock::now() + 500us;
        auto lettingGo = std::async(std::launch::async, [&] {
            waitUntil(attempt + std::chrono::microseconds(round % 100 * 4 - 50));
            holding.commit();
        });
        waitUntil(attempt);
        std::string answer;
        {
            const Transaction taking(clerk);
            answer = clerk.run("select coalesce(HoldDocument('IN', 'MAIN', ?), 'taken')", key).first().text();
        }
        lettingGo.get();
        answers.insert(answer.find("is being changed by FOREMAN") != std::string::npos ? "named" : answer);
    }
    EXPECT_THAT(answers, testing::IsSubsetOf({"taken", "named"}));
}

// An inspector and whoever renumbers or removes the receipt take turns at its order, so that no inspection is left
// naming a receipt that has gone or goes by another number.
TEST_F(ManyUsers, AnInspectionFindsItsReceiptAsItStands) {
    db.run("update QZUsers set UserGroup = 'CHANGENO' where LoginID = 'FOREMAN'");
    const std::string usage = produce("PRN1", "PO-SHORT", 10, 60);
    const int receipt = sys(enter("ReceiptOf", usage));
    const auto inspect = [&] {
        return Sql("insert into INTransDtl (SiteID, Sys, ItemID, LocationID, UnitID, QT, ReasonID, ROTNo, OrderNo, "
                   "OrderLineNo) select SiteID, ?, ItemID, LocationID, UnitID, 5, 2, 'PO-SHORT', ?, LineNo "
                   "from INTransDtl where Sys = ?",
                   sys(enter("Document", "QI")), show("select TrNo from INTransHdr where Sys = ?", receipt), receipt);
    };
    const auto renumber = [&](const char* number) {
        return Sql("update INTransHdr set TrNo = ? where Sys = ?", number, receipt);
    };
    const auto inspected = [&] {
        return show("select d.OrderNo, sum(d.QT) from INTransDtl d join INTransHdr h using (SiteID, Sys) "
                    "where h.Mf = 3 and d.ROTNo = 'PO-SHORT' group by 1");
    };

    // The line written first follows the new number.
    EXPECT_EQ(race(inspect(), renumber("FG-RENUMBERED")), "");
    EXPECT_EQ(inspected(), "FG-RENUMBERED 5");
    // The number that has just been given up names nothing.
    EXPECT_EQ(race(renumber("FG-AGAIN"), inspect()), "BeyondReceipt");
    EXPECT_EQ(inspected(), "FG-AGAIN 5");

    const std::string inspection = show("select h.TrNo from INTransHdr h join INTransDtl d using (SiteID, Sys) "
                                        "where d.OrderNo = 'FG-AGAIN'");
    db.run(on("IN_Void", inspection, "CLERK"));
    EXPECT_EQ(race(Sql("delete from MF_MCHTransDtl where Sys = ?", sys(usage)), inspect()), "BeyondReceipt");
    EXPECT_EQ(show("select count(*) from INTransHdr where Sys = ?", receipt), "0");
}

// An inspection may name an order of its own beside its receipt's. It takes both before it moves stock, as whoever
// changes the receipt does, so that the two wait for each other rather than deadlock. Both work in a transaction,
// which a deadlock would roll back rather than try again.
TEST_F(ManyUsers, AnInspectionOfAnotherOrdersReceiptWaitsForWhoeverChangesTheReceipt) {
    const std::string receipt = enter("Line", enter("Document", "FG", "PO-MIX"), "SACK", 50);
    const int inspection = sys(enter("Document", "QI"));
    db.run(
        "insert into INTransDtl (SiteID, Sys, ItemID, LocationID, UnitID, QT, ReasonID, ROTNo, OrderNo, OrderLineNo) "
        "select SiteID, ?, ItemID, LocationID, UnitID, 5, 2, 'PO-SACKS', ?, LineNo from INTransDtl where Sys = ?",
        inspection, receipt, sys(receipt));
    const auto raise = [](int key) { return Sql("update INTransDtl set QT = QT + 1 where Sys = ?", key); };
    // Gives the SQLSTATE of a refusal, since the inspector's thread has no way to the owner's connection.
    const auto committed = [](Connection& login, const std::function<void()>& work) {
        try {
            Transaction transaction(login);
            work();
            transaction.commit();
            return std::string();
        } catch (const SqlError& error) {
            return error.state();
        }
    };
    Connection& clerk = as("CLERK");
    Connection& inspector = as("MANAGER");
    const int process = inspector.run("select pg_backend_pid()").first().integer();
    std::future<std::string> inspected;
    // The receipt's clerk goes on to a receipt of the inspection's own order while the inspector waits.
    const std::string changed = committed(clerk, [&] {
        clerk.run(raise(sys(receipt)));
        inspected = std::async(std::launch::async,
                               [&] { return committed(inspector, [&] { inspector.run(raise(inspection)); }); });
        while (!sql.exists("select from pg_stat_activity where pid = ? and wait_event_type = 'Lock'", process) &&
               inspected.wait_for(2ms) != std::future_status::ready) {
        }
        clerk.run(raise(sys("FG2612000006")));
    });
    EXPECT_EQ(changed, "");
    EXPECT_EQ(inspected.get(), "");
    EXPECT_EQ(show("select QT from INTransDtl where Sys in (?, ?) order by Sys", sys(receipt), inspection), "51, 6");
}

TEST_F(ManyUsers, WhoeverHoldsALineGivesWayToTheHolderOfItsHeader) {
    const int key = sys(issue("PO-MIX", "FILM", "1"));
    EXPECT_EQ(race(Sql("update INTransHdr set Changed_by = 'FOREMAN' where Sys = ?", key),
                   Sql("update INTransDtl set QT = 9 where Sys = ?", key),
                   Sql("delete from INTransHdr where Sys = ?", key)),
              "55P03");
    EXPECT_EQ(stock("FILM"), "5000");
}

TEST_F(ManyUsers, AnOrdinaryLoginCannotWriteWhatProtectsTheBooks) {
    const std::string denied = "42501";
    const std::string number = enter("Mark", issue("PO-MIX", "FILM", "1"), "MANAGER");
    const struct {
        Sql statement;
        std::string refusal;
    } cases[] = {
        {"delete from GLTRHDR", denied},
        {"update GLTRDTL set Debit = Credit, Credit = Debit", denied},
        {"select WriteJournals('IN', '{}', '{}', 'DAILY', '')", denied},
        {"delete from QZExceptionLog", denied},
        {"insert into QZExceptionLog (LoginID) values ('ADMIN')", denied},
        {"update INITEMBALANCE set EndQty = 0", denied},
        {"update INItem set StandardCost = 0", denied},
        {"update INTransDtl set COGSUnit = 0", denied},
        {"update INTransHdr set Approved = 1", denied},
        {"insert into MF_HATransHdr (SiteID, PeriodID, EntityID, Approved) values ('MAIN', 2, 'PACK', 1)", denied},
        {"update QZUsers set Level = 3", denied},
        {"update SEC set Mask = -1", "NotSupervisor"},
        {"update INTransHdrApproval set ApproverID = 'CLERK'", denied},
        {"delete from INTransHdrApproval", denied},
        {mark(number, "FOREMAN"), "NotOwnRow"},
        {mark(number, "MANAGER", 0), "NotOwnRow"},
        {"select MF_PO_ApproveAll('A', 'Z', 'A', 'Z', 1, 9, 'MANAGER', null, '', 1)", "NotOwnRow"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(refusal(as("CLERK"), each.statement), each.refusal) << each.statement.numbered();

    as("CLERK").run("select QZInsert_QZExceptionLog(0, 'Supervisor (ADMIN) did it', 'MF', 'Transaction', 'Hours')");
    EXPECT_EQ(show("select LoginID from QZExceptionLog"), "CLERK");

    EXPECT_EQ(refusal(as("ADMIN"), "update SEC set Mask = 1 where LoginID = 'VIEWER'"), "");
    EXPECT_EQ(refusal(as("ADMIN"), mark(number, "FOREMAN")), "NotOwnRow");
    EXPECT_EQ(refusal(as("ADMIN"), mark(number, "MANAGER", 0)), "");
}

TEST_F(ManyUsers, WhoDidSomethingIsTheLoginAtWorkWhateverTheWindowSays) {
    const std::string issued = issue("PO-MIX", "FILM", "1");
    const std::string excess = issue("PO-BAGS", "INK", "1", "KG");
    const std::string voided = produce("BAG1", "PO-POUCH", 20, 500);
    const std::string changed = enter("Usage", "BAG1", "2", "PO-BAGS", 20, 900, 0, 0, 60, 0);
    as("FOREMAN").run("update MF_MCHTransDtl set QT = 800 where Sys = ?", sys(changed));
    // The manager tops up a backflush issue that somebody else's usage started.
    const std::string toppedUp = produce("PRN1", "PO-POUCH", 10, 100);
    as("MANAGER").run("update MF_MCHTransDtl set QT = 480 where Sys = ?", sys(toppedUp));
    const struct {
        const char* login;
        Sql statement, recorded;
    } cases[] = {
        {"MANAGER", "select MF_ClosePO('A', 'Z', 'PO-DONE', 'PO-DONE', 1, current_date, 0, 'SOMEONE')",
         "select Changed_by from MF_OrderHdr where TrNo = 'PO-DONE'"},
        {"CLERK", on("IN_Void", issued, "SOMEONE"), Sql("select Changed_by from INTransHdr where TrNo = ?", issued)},
        {"FOREMAN", on("MF_MCHVoid", voided, "SOMEONE"),
         Sql("select string_agg(distinct Changed_by, ' ') from (select Changed_by from MF_MCHTransHdr where TrNo = ? "
             "union all select Changed_by from INTransHdr where TrManualRef = ?) d",
             voided, voided)},
        {"FOREMAN", on("MF_MCHinsertIN", changed, 1, "SOMEONE", "MAIN", 0),
         Sql("select d.Changed_by from INTransDtl d join INTransHdr h using (SiteID, Sys) where h.TrManualRef = ?",
             changed)},
        {"MANAGER", on("MF_MCHinsertIN", toppedUp, 1, "SOMEONE", "MAIN", 0),
         Sql("select string_agg(distinct d.Changed_by, ' ') from INTransDtl d join INTransHdr h using (SiteID, Sys) "
             "join MF_MCHTransDtl l on l.TrnoIssue = h.TrNo where l.Sys = ?",
             sys(toppedUp))},
        {"MANAGER", on("MF_ItemQtyIssueAppException", excess, "PO-BAGS", "SOMEONE", "Spilt"),
         Sql("select LoginID from MF_QtyException where Sys = ?", sys(excess))},
    };
    for (const auto& each : cases) {
        as(each.login).run(each.statement);
        EXPECT_EQ(show(each.recorded), each.login) << each.statement.numbered();
    }
}

TEST_F(ManyUsers, ANewSupervisorStartsWithEveryRightThatTakesNothingAway) {
    db.run("select AddLogin('ADAMS', 'Ann Adams', 3)");
    EXPECT_EQ(refusal(as("CLERK"), "select GrantAllRights('ADAMS')"), "NotSupervisor");
    EXPECT_EQ(refusal("select GrantAllRights('NOBODY')"), "NoSuchLogin");
    EXPECT_EQ(refusal("select GrantAllRights('ADAMS')"), "");
    // The demo's administrator holds all rights but the restrictions.
    const std::string rights = "select AccessKey, Mask from SEC where LoginID = ? order by 1";
    EXPECT_EQ(show(rights, "ADAMS"), show(rights, "ADMIN"));
    EXPECT_EQ(sql.integer("select count(*) from SEC where LoginID = 'ADAMS'"),
              sql.integer("select count(distinct AccessKey) from AccessRight"));
    // Without types and batches a supervisor's browses, lookups and posting wizards would all be empty.
    for (const char* table : {"QZTrTypeUsers", "MF_TrTypeUsers"}) {
        const std::string types = std::string("select TrType from ") + table + " where LoginID = ? order by 1";
        EXPECT_EQ(show(types, "ADAMS"), show(types, "ADMIN")) << table;
    }
    EXPECT_EQ(show("select BatchID from GLBATCHUSERS where LoginID = ? order by 1", "ADAMS"),
              "DAILY, HISTORY, MONTHEND");

    // A supervisor may start the next one, and starting again takes back what was restricted since.
    db.run("update SEC set Mask = 1 where LoginID = 'CLERK'");
    EXPECT_EQ(refusal(as("ADAMS"), "select GrantAllRights('CLERK')"), "");
    EXPECT_EQ(show(rights, "CLERK"), show(rights, "ADMIN"));
}

} // namespace
} // namespace korva::test
