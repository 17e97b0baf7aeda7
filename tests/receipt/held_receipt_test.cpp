/*
 * Checks what happens while one user has a receipt open with changes not yet stored: work beside
 * it goes on, work that needs the receipt is refused at once with the holder's name, and the
 * changes take effect with the last OK or are dropped with the connection. Most tests begin with
 * clerkHoldingSacks, which leaves the clerk in that state, and then act as a second user through
 * the forms or by plain SQL. The quantities share one starting point: the sacks' receipt has 200
 * of the 590 that progressOf counts for PO-SACKS.
 */
#include "receipts.h"

#include <chrono>

namespace korva::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::MatchesRegex;

/// A clerk has a receipt open for change, and others go on working.
class HeldReceipt : public Receipts {
protected:
    // Stores the line only. The receipt around it stays open and needs an OK of its own.
    static void changeQuantity(ScriptedUser& user, const char* quantity) {
        user.press("CHANGE");
        user.type("INT2:QT", quantity);
        user.press("OK");
    }
    /// The clerk has changed the sacks' receipt, and left it open.
    ScriptedUser& clerkHoldingSacks(const char* quantity) {
        ScriptedUser& clerk = change(sacks);
        changeQuantity(clerk, quantity);
        return clerk;
    }
    /// The connection of a user who gives up on any lock at once, so that a wait shows as a refusal.
    static Connection& impatient(ScriptedUser& user) {
        // Set for the session, so it also holds for whatever this user's forms do later on the
        // same connection.
        user.context().db.run("set lock_timeout = '50ms'");
        return user.context().db;
    }
    std::string headerOf(const char* table, const char* number) {
        // The table name goes in as a piece of SQL, the number as a value.
        return sql.text("select Sys from ? where TrNo = ?", Sql(table), number);
    }
    Decimal stepDone(const char* order, int operation) {
        return sql.decimal("select s.Qty_completed from Operation p join MF_OrderDtlMch s using (Sys2) "
                           "where (p.OrderNo, p.OperNo, s.Seq) = (?, ?, 1)",
                           order, operation);
    }
    // Gives the text of the error, or "" when the statement went through, so a missing refusal
    // fails the comparison with the expected message.
    static std::string refusal(Connection& connection, const Sql& statement) {
        try {
            connection.run(statement);
            return "";
        } catch (const SqlError& error) {
            return error.what();
        }
    }
};

TEST_F(HeldReceipt, OthersGoOnReportingToItsOrderWithoutWaiting) {
    const Decimal sacksBefore = stockOf("SACK");
    ScriptedUser& clerk = clerkHoldingSacks("250");
    ScriptedUser& foreman = signIn("FOREMAN");
    Connection& theirs = impatient(foreman);

    // The documents' headers are made first, so that the foreman's connection adds nothing but the
    // lines. Those lines are what must get past the open receipt.
    const std::string issue = sql.text("select pg_temp.Document('IMQ', 'PO-SACKS')");
    db.run("insert into MF_MCHTransHdr (SiteID, PeriodID, EntityID, TrNo, TrType, TrDate, McID, Shift, Labor) "
           "select 'MAIN', 2, 'PACK', 'MU-HELD', TrType, current_date, 'PRN2', '1', 'SENIOR' "
           "from MF_Machine join MF_TrType using (WCID) where McID = 'PRN2'");
    db.run("insert into MF_HATransHdr (SiteID, PeriodID, EntityID, TrNo, TrType, OrderNo, TrDate, Labor, Shift) "
           "values ('MAIN', 2, 'PACK', 'HA-HELD', 'HA', 'PO-SACKS', current_date, 'OPER', '2')");
    // The printer has printed all that the order plans, and may print more.
    db.run("update MF_OrderHdr set AllowOverQty = 1 where TrNo = 'PO-SACKS'");
    const Decimal paperTaken = sql.decimal("select Qty_act from PlannedMaterial where OrderNo = 'PO-SACKS'");
    const Decimal printed = stepDone("PO-SACKS", 10);

    // A wait of more than 50 ms for a lock would throw here and fail the test; the same goes for
    // the two inserts that follow.
    theirs.run("insert into INTransDtl (SiteID, Sys, ItemID, LocationID, QT, InvDiscAmt) "
               "values ('MAIN', ?, 'PAPER', 'FLOOR', 3, ?)",
               sql.integer("select pg_temp.SysOf(?)", issue),
               sql.integer("select PKSys from PlannedMaterial where OrderNo = 'PO-SACKS'"));
    theirs.run("insert into MF_MCHTransDtl (SiteID, Sys, Type, OrderNo, OperNo, Seq, McID, UnitID, QT, ProdTime) "
               "values ('MAIN', ?, 1, 'PO-SACKS', 10, 1, 'PRN2', 'PCS', 10, 10)",
               headerOf("MF_MCHTransHdr", "MU-HELD"));
    theirs.run("insert into MF_HATransDtl (SiteID, Sys, LineType, OperNo, ActivityID, ProdTime) "
               "values ('MAIN', ?, 2, 20, 'CLEAN', 30)",
               headerOf("MF_HATransHdr", "HA-HELD"));
    EXPECT_EQ(sql.decimal("select Qty_act from PlannedMaterial where OrderNo = 'PO-SACKS'"), paperTaken + 3_d);
    EXPECT_EQ(stepDone("PO-SACKS", 10), printed + 10_d);

    // Another receipt of the same order, through the same window.
    ScriptedUser& other = change(receiptOf("PO-SACKS", 1), "FOREMAN");
    // Set on this window's connection too, since the user was signed in anew by change().
    impatient(other);
    changeQuantity(other, "210");
    other.press("OK");
    EXPECT_EQ(other.openWindows(), 1) << "back in the browse";
    // The 10 more of this receipt, 590 + 10, are in; the clerk's 50 are not, as that receipt is
    // still open.
    EXPECT_EQ(progressOf("PO-SACKS"), "600/25");

    clerk.press("OK");
    // Now the clerk's change from 200 to 250 counts as well: 600 + 50. The stock has gained both,
    // 50 + 10 = 60.
    EXPECT_EQ(progressOf("PO-SACKS"), "650/25");
    EXPECT_EQ(stockOf("SACK"), sacksBefore + 60_d);
}

TEST_F(HeldReceipt, WhoeverElseComesToItIsToldWhoHasIt) {
    ScriptedUser& clerk = clerkHoldingSacks("190");
    // Stops before the time of day, which differs from run to run; its form is checked separately
    // below.
    const std::string held = "Receipt " + sacks + " is being changed by CLERK on another workstation since ";

    ScriptedUser& foreman = browseAt(sacks, "FOREMAN");
    const auto pressed = std::chrono::steady_clock::now();
    foreman.press("CHANGE");
    const Message told = foreman.expect(held);
    // An answer within a second shows that the form did not sit waiting for the clerk's lock.
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 1s);
    EXPECT_THAT(told.text, MatchesRegex(".* since [0-2][0-9]:[0-5][0-9]\\."));
    EXPECT_EQ(told.caption, "Warning");

    // The form shows the receipt as it stands for everybody else, and offers nothing to store.
    EXPECT_THAT(foreman.cells("LIST", "Qty"), ElementsAre("200.0000"));
    for (const char* control : {"INSERT", "DELETE", "INT4:TRMANUALREF"})
        EXPECT_FALSE(foreman.usable(control)) << control;
    // The same words come from the database when an approval is written past the form, so the rule
    // does not hang on the window alone.
    const std::string approving = refusal(
        impatient(foreman), Sql("update INTransHdrApproval set Approved = 1 where ApproverID = 'FOREMAN' and Sys = ?",
                                ofDocument(sacks, "Sys")));
    EXPECT_THAT(approving, testing::StartsWith(held));
    foreman.press("OK");
    EXPECT_EQ(foreman.openWindows(), 1);
    foreman.press("DELETE");
    EXPECT_EQ(foreman.expect(held).caption, "Warning");

    // 190 in place of 200 takes 10 off the 590. With the receipt let go, the foreman's next CHANGE
    // opens it for real and shows the new quantity.
    clerk.press("OK");
    EXPECT_EQ(progressOf("PO-SACKS"), "580/25");
    foreman.press("CHANGE");
    EXPECT_THAT(foreman.cells("LIST", "Qty"), ElementsAre("190.0000"));
    EXPECT_TRUE(foreman.usable("INSERT"));
    foreman.press("CANCEL");
}

TEST_F(HeldReceipt, WorkThatReachesItThroughItsMachineUsageOrItsCostIsToldAtOnce) {
    clerkHoldingSacks("190");
    const std::string held = "Receipt " + sacks + " is being changed by CLERK on another workstation since ";
    const std::string usage = sql.text("select TrNo from MF_MCHTransHdr h join MF_MCHTransDtl d using (SiteID, Sys) "
                                       "where d.TrNoRcp = ?",
                                       sacks);
    // No short lock timeout here: the refusal has to come promptly by itself, and with the
    // holder's name instead of a timeout's message.
    Connection& manager = signIn("MANAGER").context().db;
    // None of these statements names the receipt as what it changes. They come to it through the
    // usage line that carries its number, or through the cost of its order, even when all orders
    // are recalculated.
    for (const auto& [what, statement] : std::initializer_list<std::pair<const char*, Sql>>{
             {"changing the usage line", Sql("update MF_MCHTransDtl set QT = 150 where TrNoRcp = ?", sacks)},
             {"deleting the usage line", Sql("delete from MF_MCHTransDtl where TrNoRcp = ?", sacks)},
             {"renumbering the usage",
              Sql("select MF_MCHChangeTrno(SiteID, Sys, 'MU-RENUMBERED') from MF_MCHTransHdr where TrNo = ?", usage)},
             {"recalculating the order", Sql("select MF_RecalcOrderAct(localtimestamp, 1, 'PO-SACKS')")},
             {"recalculating every order", Sql("select MF_RecalcOrderAct(localtimestamp, 0, '')")}}) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_THAT(refusal(manager, statement), testing::StartsWith(held)) << what;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << what;
    }
}

TEST_F(HeldReceipt, StockThatOthersTookMeanwhileIsCheckedAgainOnOk) {
    const Decimal before = stockOf("SACK");
    ScriptedUser& clerk = clerkHoldingSacks("100");
    ScriptedUser& foreman = signIn("FOREMAN");
    const std::string issue = sql.text("select pg_temp.Document('IMQ', 'PO-MIX')");
    // Takes all but 40 of the stock as others see it, where the receipt still counts with its full
    // 200.
    impatient(foreman).run("insert into INTransDtl (SiteID, Sys, ItemID, LocationID, QT) values ('MAIN', ?, 'SACK', "
                           "'FLOOR', ?)",
                           sql.integer("select pg_temp.SysOf(?)", issue), before - 40_d);

    clerk.press("OK");
    // Going from 200 to 100 takes 100 sacks back out of stock, but only 40 are left: 60 are
    // missing. The check when the line was stored could not know this.
    clerk.expect("There is not enough of SACK at location FLOOR: 60 more would be needed.");
    EXPECT_EQ(clerk.openWindows(), 2) << "the receipt is still open";
    // The refused OK has changed nothing, and the receipt can be corrected in the window that is
    // still open.
    EXPECT_EQ(stockOf("SACK"), 40_d);
    // 180 takes back only 20, so 40 - 20 = 20 remain, and the progress falls from 590 to 570.
    changeQuantity(clerk, "180");
    clerk.press("OK");
    EXPECT_EQ(clerk.openWindows(), 1);
    EXPECT_EQ(stockOf("SACK"), 20_d);
    EXPECT_EQ(progressOf("PO-SACKS"), "570/25");
}

TEST_F(HeldReceipt, ItsOwnFormSeesTheOrderAsItWillStand) {
    // The last step has made 600 of 1,000, and this line has 200 of them.
    ScriptedUser& clerk = clerkHoldingSacks("500");
    clerk.press("CHANGE");
    // The other lines have 600 - 200 = 400, so 620 would make 1,020 of 1,000. The form has to set
    // off this line's own 500, not yet stored for others, or its sum would be wrong.
    clerk.type("INT2:QT", "620");
    clerk.press("OK");
    EXPECT_EQ(clerk.expect("Quantity Overload!").caption, "Warning!");
    // 400 + 600 is exactly the 1,000 planned, which is still allowed.
    clerk.type("INT2:QT", "600");
    // The first OK stores the line, the second the receipt. The progress gains 600 - 200 = 400 on
    // its 590.
    clerk.press("OK");
    clerk.press("OK");
    EXPECT_EQ(progressOf("PO-SACKS"), "990/25");
}

TEST_F(HeldReceipt, AWorkstationThatDiesLeavesTheReceiptAsItWas) {
    ScriptedUser& clerk = clerkHoldingSacks("190");
    // Ending the server's side of the connection rolls back what the clerk had open and frees its
    // locks, as the death of a workstation would. The sessions are found by the name they carry,
    // in this database only.
    db.run("select pg_terminate_backend(pid) from pg_stat_activity "
           "where datname = current_database() and application_name like 'KORVA CLERK%'");

    ScriptedUser& foreman = change(sacks, "FOREMAN");
    EXPECT_THAT(foreman.cells("LIST", "Qty"), ElementsAre("200.0000"));
    changeQuantity(foreman, "210");
    foreman.press("OK");
    // 590 + 10: only the foreman's change from 200 to 210 counts, and nothing of the clerk's 190.
    EXPECT_EQ(progressOf("PO-SACKS"), "600/25");

    // The clerk's window learns of the loss only when it next turns to the database. It says so,
    // and then all of that user's windows close.
    clerk.press("OK");
    clerk.expect("The connection to the database has been lost.");
    EXPECT_EQ(clerk.openWindows(), 0);
}

} // namespace
} // namespace korva::test
