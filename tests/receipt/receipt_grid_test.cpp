/*
 * Opens the receipt form in one state after another and compares what its controls offer with a
 * table of letters. The test first prepares documents over its own connection, then lists rows
 * whose functions tell a signed-in user how to bring a state about. gridDifferences gives each row
 * a fresh user, runs its steps, reads the controls and then lets the row put back what it changed.
 * The rows share one plant, so a right, period or order changed for one state must be restored
 * before the next.
 */
#include "receipts.h"
#include "support/grid.h"

namespace korva::test {
namespace {

/// What the receipt's header form offers in each state of the document, control by control.
class ReceiptGrid : public Receipts {
protected:
    /// A receipt of PO-SACKS without lines, as the windows would enter it.
    std::string blankReceipt() { return sql.text("select pg_temp.Document('FG', 'PO-SACKS')"); }
    /// One of the three receipts that PO-SACKS's machine usage made, waiting for its approvers, the clerk first.
    std::string waiting(int later) { return receiptOf("PO-SACKS", later); }

    // Gives the steps for opening a saved receipt, to be run later by the row that holds them. The
    // arguments are captured by copy, as they are gone by the time the row is reached.
    static std::function<void(ScriptedUser&)> opening(const std::string& number, Request request = Request::Change,
                                                      int voidMode = 0) {
        return [=](ScriptedUser& user) {
            user.open(
                [=] {
                    // The fetch stands inside the procedure because ScriptedUser runs that on the
                    // user's own thread, where the user's Context is made. The lambda around it
                    // runs on the test's thread.
                    Context::current().INT4.TryFetchWhere("TrNo = ?", number);
                    FPRODUCTRECEIPT(voidMode);
                },
                request);
        };
    }

    static std::function<void(ScriptedUser&)> inserting(std::function<void(ScriptedUser&)> then = {}) {
        return [=](ScriptedUser& user) {
            // open comes back once the form waits for input, so the further steps find its window
            // there.
            user.open([] { FPRODUCTRECEIPT(0); }, Request::Insert);
            if (then)
                then(user);
        };
    }
};

// The order here is the order of the letters in a row: 11 fields, then the list with its three
// buttons, then the two approval controls and OK, 18 in all. A control added here needs a letter
// at the same place in each row, or compare reports the count and does not reach the state. In
// "new, type chosen" the fourth letter is E, so INT4:ORDERNO must be open.
const std::vector<GridColumn> columns = {
    {"date", "INT4:TRDATE"},
    {"type", "LOC:TRTYPE"},
    {"number", "INT4:TRNO"},
    {"order", "INT4:ORDERNO"},
    {"labor", "INT4:CUSTBILLTO"},
    {"shift", "INT4:CUSTSELLTO"},
    {"manual ref", "INT4:TRMANUALREF"},
    {"other ref", "INT4:TRMANUALREF2"},
    {"rate period", "INT4:XRPERIOD"},
    {"header note", "INT4:HEADERNOTE"},
    {"entity", "INT4:ENTITYID"},
    {"lines", "LIST"},
    {"insert", "INSERT"},
    {"change", "CHANGE"},
    {"delete", "DELETE"},
    {"approve", "APPROVE"},
    {"immediate", "LOC:IMMEDIATEAPPROVE"},
    {"OK", "OK"},
};

TEST_F(ReceiptGrid, EachStateOffersWhatTheRulesSay) {
    // The three receipts serve three states: the second stays as entered, the third is marked by
    // CLERK and the first loses its number below. waiting counts by Sys and not by number, so
    // renaming one does not shift the others. The inherited sacks keeps the first one's old number
    // and cannot find it after that.
    const std::string entered = waiting(1);
    const std::string approved = sql.text("select pg_temp.Mark(?, 'CLERK')", waiting(2));
    db.run("select MF_Posting('MAIN', pg_temp.SysOf(?), 'DAILY')", pouches);
    const std::string usage = sql.text("select pg_temp.Usage('BAG2', '1', 'PO-SACKS', 20, 10, 0, 5, 10, 0)");
    const std::string voided = sql.text("select pg_temp.ReceiptOf(?)", usage);
    // The usage goes first, as it is what made the receipt.
    db.run("select VoidDocument('MFM', 'MAIN', pg_temp.SysOf(?))", usage);
    db.run("select VoidDocument('IN', 'MAIN', pg_temp.SysOf(?))", voided);
    // A number typed by hand that never came, as a failed save leaves it.
    const std::string unnumbered =
        sql.text("update INTransHdr set TrNo = ':' || Sys where TrNo = ? returning TrNo", waiting(0));
    const std::string blank = blankReceipt();

    // Filled when a row withdraws a right and called by that row's after. It stands outside the
    // rows because both functions refer to it, so it must outlive them.
    std::function<void()> giveBack;
    const auto without = [&](const std::string& right, std::function<void(ScriptedUser&)> reach) {
        return [&, right, reach](ScriptedUser& user) {
            // The user has signed in by now, but the form is not open yet. Taking the login from
            // the user lets the same helper serve CLERK and ADMIN.
            giveBack = withdrawRight(db, user.context().GLO.CurrentLogin, "FProductReceipt", right);
            reach(user);
        };
    };
    // Looks at giveBack when called and not when the table is built, as it is still empty then.
    // One function serves several rows because a row is finished before the next one starts.
    const auto handBack = [&] { giveBack(); };
    const auto chooseFG = [](ScriptedUser& user) { user.choose("LOC:TRTYPE", "Finished-goods receipt"); };
    // The type comes first, since the order field is disabled until one is chosen, and typing into
    // a disabled field throws.
    const auto typeOrder = [=](ScriptedUser& user) {
        chooseFG(user);
        user.type("INT4:ORDERNO", "PO-SACKS");
    };
    // Read before the rows run, so that the last one can put back the status it found.
    const int orderStatus = sql.integer("select Status from MF_OrderHdr where TrNo = 'PO-SACKS'");

    // clang-format off
    const std::vector<GridRow> rows = {
        //                                               date type number order labor shift ref other rate note ent
        //                                                                        lines ins chg del  approve imm OK
        {"new, no type yet", "CLERK",                    "E E D D D D E E D E D  D D D D  D D D", inserting()},
        {"new, type chosen", "CLERK",                    "E E D E D D E E E E E  D D D D  D D D", inserting(chooseFG)},
        // Change and Delete wait for a line to act on.
        {"new, order typed", "CLERK",                    "E E D E E E E E E E E  E E D D  D D E", inserting(typeOrder)},
        {"new, approving at once", "ADMIN",              ". . . . . . . . . . .  . . . .  D E D", inserting()},
        {"new, no Immediate", "ADMIN",                   ". . . . . . . . . . .  . . . .  . H .",
         without("Immediate", inserting()), "", handBack},

        {"changing, no lines", "CLERK",                  "E D D E E E E E E E E  E E D D  D D E", opening(blank)},
        {"changing, with lines", "CLERK",                "E D D E E E E E E E E  E E E E  E D E", opening(entered)},
        {"changing, no TrDate", "CLERK",                 "D . . . . . . . . . .  . . . .  . . .",
         without("TrDate", opening(entered)), "", handBack},
        {"changing, no Insert", "CLERK",                 ". . . . . . . . . . .  . H E E  . . .",
         without("Insert", opening(entered)), "", handBack},
        {"changing, no Change", "CLERK",                 ". . . . . . . . . . .  . E H E  . . .",
         without("Change", opening(entered)), "", handBack},
        {"changing, no Delete", "CLERK",                 ". . . . . . . . . . .  . E E H  . . .",
         without("Delete", opening(entered)), "", handBack},
        {"changing, no Entity ID", "CLERK",              ". . . . . . . . . . H  . . . .  . . .",
         without("Entity ID", opening(entered)), "", handBack},
        {"viewing", "CLERK",                             "- - - - - - - - - - -  . - . -  D - E",
         opening(entered, Request::View)},
        {"shown as void", "CLERK",                       "D D D D D D D D D D D  E D E D  D D D",
         opening(entered, Request::Change, 1)},
        {"approved", "CLERK",                            "D D D D D D D D D D D  E D E D  E D E", opening(approved)},
        {"posted", "CLERK",                              "D D D D D D D D D D D  E D E D  D D E", opening(pouches)},
        {"void", "CLERK",                                "D D D D D D D D D D D  E D E D  D D E", opening(voided)},
        {"approving without a number", "CLERK",          "E D . E E E E E E E E  E E E E  E D E",
         [=](ScriptedUser& user) {
             opening(unnumbered)(user);
             // Approve is open in this state, so the press goes through and the refusal comes as a
             // message. compare looks for the text, answers it and then reads the controls, so the
             // letters describe the form after the refusal.
             user.press("APPROVE");
         }, "Cannot approve document with malformed transaction number (:nnn...)."},
        {"period closed", "CLERK",                       "D D D D D D D D D D D  E D E D  D D E",
         [=, this](ScriptedUser& user) {
             // The next row opens the same receipt and expects E for its date where this one
             // expects D, so the period must be open again by then.
             db.run("update QZPeriod set Status = 1 where PeriodID = 2");
             opening(entered)(user);
         }, "", [this] { db.run("update QZPeriod set Status = 0 where PeriodID = 2"); }},
        {"its order closed", "CLERK",                    "E D D E E E E E E E E  E E E E  D D E",
         [=, this](ScriptedUser& user) {
             db.run("update MF_OrderHdr set Status = 5 where TrNo = 'PO-SACKS'");
             // Set beside "changing, with lines", the same receipt differs in one letter: Approve
             // goes from E to D.
             opening(entered)(user);
         }, "", [=, this] { db.run("update MF_OrderHdr set Status = ? where TrNo = 'PO-SACKS'", orderStatus); }},
    };
    // clang-format on
    const std::string differences = gridDifferences(plant.conninfo(), columns, rows);
    EXPECT_TRUE(differences.empty()) << differences;
}

} // namespace
} // namespace korva::test
