/*
 * Checks which controls of the issue's header form can be used in each state of the document, as
 * one table of rows against columns. The documents are made first through database functions; each
 * row then names a login, the expected cells and a function that brings the form into its state,
 * where needed with a message to expect and a step that undoes the row's changes. The rows share
 * one database, so a row that withdraws a right, changes a setting or closes a period or an order
 * must put it back for the rows after it.
 */
#include "issue_clerk.h"
#include "support/grid.h"

namespace korva::test {
namespace {

/// What the issue's header form offers in each state of the document, control by control.
class IssueGrid : public IssueWindows {
protected:
    /// A quick issue to PO-BAGS, entered as the windows would; with a line it also has its approvers, the clerk first.
    std::string issue(bool withLine = true, const std::string& type = "IMQ") {
        // The database function makes the document and returns its number. The call for the line
        // also returns a number, which is used as the document's from then on.
        const std::string number = sql.text("select pg_temp.Document(?, 'PO-BAGS')", type);
        return withLine ? sql.text("select pg_temp.Line(?, 'FILM', 10)", number) : number;
    }

    static std::function<void(ScriptedUser&)> opening(const std::string& number, Request request = Request::Change,
                                                      int mode = 0) {
        // Everything is captured by value, because the function runs later, when its row is played
        // and the arguments of this call are gone.
        return [=](ScriptedUser& user) {
            user.open(
                [=] {
                    // The header buffer must hold the document before the form opens, as it would
                    // after a choice in the browse.
                    Context::current().INT4.TryFetchWhere("TrNo = ?", number);
                    FMATERIALISSUE(mode);
                },
                request);
        };
    }

    static std::function<void(ScriptedUser&)> inserting(std::function<void(ScriptedUser&)> then = {}) {
        // The further step is optional. An empty std::function would throw when called, so it is
        // tested first.
        return [=](ScriptedUser& user) {
            user.open([] { FMATERIALISSUE(0); }, Request::Insert);
            if (then)
                then(user);
        };
    }
};

// The order of the entries is the order of the cells in each row: 12 fields of the header, then
// the list and its 3 buttons, then the last 3 buttons and boxes, 19 in all. A new column needs a
// cell at the same place in all rows.
const std::vector<GridColumn> columns = {
    {"date", "INT4:TRDATE"},
    {"type", "LOC:TRTYPE"},
    {"number", "INT4:TRNO"},
    {"order", "INT4:ORDERNO"},
    {"receipt", "INT4:INVOICENO"},
    {"manual ref", "INT4:TRMANUALREF"},
    {"shift", "INT4:CUSTSELLTO"},
    {"as receipt", "INT4:POS_"},
    {"rate period", "INT4:XRPERIOD"},
    {"header note", "INT4:HEADERNOTE"},
    {"entity", "INT4:ENTITYID"},
    {"exception", "INT4:QTYEXCEPTION"},
    {"lines", "LIST"},
    {"insert", "INSERT"},
    {"change", "CHANGE"},
    {"delete", "DELETE"},
    {"approve", "APPROVE"},
    {"immediate", "LOC:IMMEDIATEAPPROVE"},
    {"OK", "OK"},
};

TEST_F(IssueGrid, EachStateOffersWhatTheRulesSay) {
    // Each state gets a document of its own where a row could alter it. All of them are made while
    // the period and the order are still open.
    const std::string blank = issue(false);
    const std::string entered = issue();
    const std::string viewed = issue();
    // Approval comes before posting here as it does in the windows: the next document is marked by
    // the clerk and then posted to a batch.
    const std::string approved = sql.text("select pg_temp.Mark(?, 'CLERK')", issue());
    const std::string posted = sql.text("select pg_temp.Mark(?, 'CLERK')", issue());
    db.run("select MF_Posting('MAIN', pg_temp.SysOf(?), 'DAILY')", posted);
    const std::string voided = issue();
    db.run("select VoidDocument('IN', 'MAIN', pg_temp.SysOf(?))", voided);
    // A number typed by hand that never came, as a failed save leaves it.
    const std::string unnumbered =
        sql.text("update INTransHdr set TrNo = ':' || Sys where TrNo = ? returning TrNo", issue(true, "IMH"));
    const std::string blankInClosedPeriod = issue(false);
    const std::string inClosedPeriod = issue();
    const std::string onClosedOrder = issue();

    // Holds the way to return the right withdrawn last. It is empty while the table is built and
    // gets its value when a row runs.
    std::function<void()> giveBack;
    // Wraps another way of reaching a state, so that the form is opened with the right already
    // gone. The name of the right and the inner function are copied because they outlive this
    // call; giveBack is reached by reference so that the row can fill it.
    const auto without = [&](const std::string& right, std::function<void(ScriptedUser&)> reach) {
        return [&, right, reach](ScriptedUser& user) {
            giveBack = withdrawRight(db, user.context().GLO.CurrentLogin, "FMaterialIssue", right);
            reach(user);
        };
    };
    // Looks giveBack up when called. A copy taken here would still be empty.
    const auto handBack = [&] { giveBack(); };
    const auto typeOrder = [](ScriptedUser& user) { user.type("INT4:ORDERNO", "PO-BAGS"); };
    // The order must come first, since Insert stays off until it is entered.
    const auto typeLine = [this](ScriptedUser& user) {
        user.type("INT4:ORDERNO", "PO-BAGS");
        addLine(user, "FILM", "10");
    };
    // The period is closed just before the form opens; the documents made above could otherwise
    // not have been entered in it.
    const auto closePeriod = [this](std::function<void(ScriptedUser&)> reach) {
        return [this, reach](ScriptedUser& user) {
            db.run("update QZPeriod set Status = 1 where PeriodID = 2");
            reach(user);
        };
    };
    const auto reopenPeriod = [this] { db.run("update QZPeriod set Status = 0 where PeriodID = 2"); };
    // The status is read before any row closes the order, so that the last row can restore exactly
    // what was there.
    const int orderStatus = sql.integer("select Status from MF_OrderHdr where TrNo = 'PO-BAGS'");

    // clang-format off
    const std::vector<GridRow> rows = {
        //                                               date type number order receipt ref shift pos rate note ent exc
        //                                                                         lines ins chg del  approve imm OK
        {"new, no type yet", "CLERK",                    "E E D D H E E E D E E E  D D D D  D D D",
         [](ScriptedUser& user) {
             // Without a default type the form opens with none chosen. The order and the rate
             // period wait for one, as a comparison with the next row shows.
             user.context().GLO.INTrType.clear();
             user.open([] { FMATERIALISSUE(0); }, Request::Insert);
         }},
        // The default type's rate, found for the opening date, opens the order: nobody has to choose the type again.
        {"new, type and date typed", "CLERK",            "E E D E H E E E E E E E  D D D D  D D D", inserting()},
        {"new, numbered by hand", "CLERK",               "E E E E H E E E E E E E  D D D D  D D D",
         inserting([this](ScriptedUser& user) { chooseType(user, "IMH"); })},
        // Change and Delete wait for a line to act on.
        {"new, order typed", "CLERK",                    "E E D E H E E E E E E E  E E D D  D D E", inserting(typeOrder)},
        {"new, with a line", "CLERK",                    "D E D E H E E D E E E E  E E E E  D D E", inserting(typeLine)},
        {"new, with a line, no Trdate", "CLERK",         "E E D E H E E D E E E E  E E E E  D D E",
         without("Trdate", inserting(typeLine)), "", handBack},
        {"new, approving at once", "ADMIN",              "E E D E H E E E E E E E  D D D D  D E D", inserting()},
        {"new, no Immediate", "ADMIN",                   ". . . . . . . . . . . .  . . . .  . H .",
         without("Immediate", inserting()), "", handBack},
        {"new, from a receipt", "CLERK",                 "E E D H E E E D E E E E  D D D D  D D D",
         [this](ScriptedUser& user) {
             // The setting has to be on before the form opens. The receipt then appears and the
             // order is hidden, and the last step of the row turns the setting off again.
             configure("MF_IssueMatBasedOnReceiptFG", "1");
             inserting()(user);
         }, "", [this] { configure("MF_IssueMatBasedOnReceiptFG", "0"); }},

        {"changing, no lines", "CLERK",                  "E D D E H E E D E E E E  E E D D  D D E", opening(blank)},
        {"changing, no lines, no Trdate", "CLERK",       "D D D E H E E D E E E E  E E D D  D D E",
         without("Trdate", opening(blank)), "", handBack},
        {"changing, with lines", "CLERK",                "D D D E H E E D E E E E  E E E E  E D E", opening(entered)},
        {"changing, no Insert", "CLERK",                 ". . . . . . . . . . . .  . H E E  . . .",
         without("Insert", opening(entered)), "", handBack},
        {"changing, no Change", "CLERK",                 ". . . . . . . . . . . .  . E H E  . . .",
         without("Change", opening(entered)), "", handBack},
        {"changing, no Delete", "CLERK",                 ". . . . . . . . . . . .  . E E H  . . .",
         without("Delete", opening(entered)), "", handBack},
        {"changing, no Entity ID", "CLERK",              ". . . . . . . . . . H .  . . . .  . . .",
         without("Entity ID", opening(entered)), "", handBack},
        {"viewing", "CLERK",                             "- - - - H - - - - - - -  . - . -  . - E",
         opening(viewed, Request::View)},
        {"shown as void", "CLERK",                       "D D D D H D D D D D D D  E D E D  D D D",
         opening(viewed, Request::Change, 1)},
        {"approved", "CLERK",                            "D D D D H D D D D D D D  E D E D  E D E", opening(approved)},
        {"posted", "CLERK",                              "D D D D H D D D D D D D  E D E D  D D E", opening(posted)},
        {"void", "CLERK",                                "D D D D H D D D D D D D  E D E D  D D E", opening(voided)},
        // A document that a failed save left without its number typed by hand can still be given one.
        {"approving without a number", "CLERK",          "D D E E H E E D E E E E  E E E E  E D E",
         [=](ScriptedUser& user) {
             // The cells are compared after the refused approval, so the row also shows that the
             // refusal leaves the form open for changes, with the number field usable.
             opening(unnumbered)(user);
             user.press("APPROVE");
         }, "Cannot approve document with malformed transaction number (:nnn...)."},
        // A closed period locks the header but not the date, which only approval, void and lines hold.
        {"period closed, no lines", "CLERK",             "E D D D H D D D D D D D  E D D D  D D E",
         closePeriod(opening(blankInClosedPeriod)), "", reopenPeriod},
        {"period closed, with lines", "CLERK",           "D D D D H D D D D D D D  E D E D  D D E",
         closePeriod(opening(inClosedPeriod)), "", reopenPeriod},
        {"its order closed", "CLERK",                    "D D D E H E E D E E E E  E E E E  D D E",
         [=, this](ScriptedUser& user) {
             // Compared with the row for an issue with lines, closing the order takes away Approve
             // and nothing else: fields, line buttons and OK stay as they were.
             db.run("update MF_OrderHdr set Status = 5 where TrNo = 'PO-BAGS'");
             opening(onClosedOrder)(user);
         }, "", [=, this] { db.run("update MF_OrderHdr set Status = ? where TrNo = 'PO-BAGS'", orderStatus); }},
    };
    // clang-format on
    const std::string differences = gridDifferences(plant.conninfo(), columns, rows);
    // An empty text means that the form agreed with the table; otherwise the text is printed with
    // the failure to show where they part.
    EXPECT_TRUE(differences.empty()) << differences;
}

} // namespace
} // namespace korva::test
