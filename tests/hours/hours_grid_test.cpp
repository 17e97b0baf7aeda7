/*
 * Drives the hours form and its line form as a scripted clerk and compares the controls they offer
 * with expected patterns. The fixture writes documents straight into the database in a chosen
 * state and returns their numbers, while its other helpers return functions that later bring a
 * user to a form. A test creates its documents first, builds rows from a name, a login, a pattern
 * and such a function, and hands them to gridDifferences, whose answer must be empty. Rows that
 * change a right, the period or the order carry a step that puts it back, because later rows use
 * the same data.
 */
#include "hours_fixture.h"
#include "support/grid.h"

namespace korva::test {
namespace {

/// What the hours form and its line form offer in each state of the document, control by control.
class HoursGrid : public Hours {
protected:
    /// Hours on PO-MIX, as the windows would store them; with a line of cleaning they also have their approvers, the
    /// clerk first.
    std::string hours(bool withLine = true) {
        // The period and the order matter to the grid: one row closes period 2 and another closes
        // PO-MIX, and both reach the documents written here.
        const std::string number =
            sql.text("insert into MF_HATransHdr (SiteID, PeriodID, EntityID, TrNo, TrType, OrderNo, TrDate, Labor, "
                     "Shift) values ('MAIN', 2, 'PACK', GetNewMFNo('HA', 2), 'HA', 'PO-MIX', current_date, 'OPER', "
                     "'2') returning TrNo");
        if (!withLine)
            return number;
        // The line hangs on the header through the Sys that belongs to its number, so the header
        // must exist first. openingLine finds this line again by its activity CLEAN.
        db.run("insert into MF_HATransDtl (SiteID, Sys, LineType, OperNo, ActivityID, ProdTime) "
               "values ('MAIN', pg_temp.SysOf(?), 2, 20, 'CLEAN', 30)",
               number);
        // Callers use the result as the document's number: they pass it to Mark, to SysOf and to
        // the fetch by TrNo.
        return sql.text("select pg_temp.Submit(?)", number);
    }
    std::string approved() { return sql.text("select pg_temp.Mark(?, 'CLERK')", hours()); }
    std::string posted() {
        const std::string number = approved();
        // Posting follows the clerk's approval, so the document passes through the same states as
        // one handled in the windows.
        db.run("select MF_HAPosting('MAIN', pg_temp.SysOf(?), 'DAILY')", number);
        return number;
    }
    std::string voided() {
        // Voids a document that is still waiting for approval; it is neither approved nor posted
        // first.
        const std::string number = hours();
        db.run("select VoidDocument('MFH', 'MAIN', pg_temp.SysOf(?))", number);
        return number;
    }

    // Nothing is opened here. The returned function keeps its own copy of the number and the
    // request, because it runs only when the grid reaches its row.
    static std::function<void(ScriptedUser&)> opening(const std::string& number, Request request = Request::Change) {
        return [=](ScriptedUser& user) {
            user.open(
                [=] {
                    // The form takes no argument and works on the record held in the context, so
                    // the fetch has to come before the call and inside the same callback.
                    Context::current().HAH.TryFetchWhere("TrNo = ?", number);
                    FHoursAccounting();
                },
                request);
        };
    }

    /// The line form of the document's one line.
    static std::function<void(ScriptedUser&)> openingLine(const std::string& number) {
        return [=](ScriptedUser& user) {
            // The header form has to be open first, since its list is where the line is picked.
            // CHANGE stays available on approved, posted and void documents, which is how their
            // locked lines can be reached too.
            opening(number)(user);
            user.highlight("LIST", "Activity ID", "CLEAN");
            user.press("CHANGE");
        };
    }

    static std::function<void(ScriptedUser&)> inserting(std::function<void(ScriptedUser&)> then = {}) {
        return [=](ScriptedUser& user) {
            user.open(FHoursAccounting, Request::Insert);
            // An empty function would throw when called, so the default, which does nothing after
            // opening, is tested for here.
            if (then)
                then(user);
        };
    }
};

TEST_F(HoursGrid, EachStateOffersWhatTheRulesSay) {
    // The order of the columns gives the patterns their meaning: nine header controls, then the
    // list with its three buttons, then approve, immediate and OK. A column added or moved here
    // has to be added or moved in the pattern of each row as well.
    const std::vector<GridColumn> columns = {
        {"date", "HAH:TRDATE"},
        {"type", "LOC:TRTYPE"},
        {"number", "HAH:TRNO"},
        {"order", "HAH:ORDERNO"},
        {"labor", "HAH:LABOR"},
        {"shift", "HAH:SHIFT"},
        {"manual ref", "HAH:TRMANUALREF"},
        {"other ref", "HAH:TRMANUALREF2"},
        {"header note", "HAH:HEADERNOTE"},
        {"lines", "LIST"},
        {"insert", "INSERT"},
        {"change", "CHANGE"},
        {"delete", "DELETE"},
        {"approve", "APPROVE"},
        {"immediate", "LOC:IMMEDIATEAPPROVE"},
        {"OK", "OK"},
    };
    // Has a header only, so Change and Delete have no line to act on in its row.
    const std::string blank = hours(false);
    const std::string entered = hours();
    const std::string onClosedOrder = hours();
    // A number typed by hand that never came, as a failed save leaves it.
    const std::string unnumbered =
        sql.text("update MF_HATransHdr set TrNo = ':' || Sys where TrNo = ? returning TrNo", hours());
    // The helper makes a new document on each call, so approving, posting and voiding below leave
    // the one in entered alone.
    const std::string approvedHours = approved();
    const std::string postedHours = posted();
    const std::string voidedHours = voided();

    // Holds the undo step of the right withdrawn last. There is one slot for the rows that use it,
    // so a right must be handed back before another row withdraws one.
    std::function<void()> giveBack;
    const auto without = [&](const std::string& right, std::function<void(ScriptedUser&)> reach) {
        // The right and the function are copied because they are parameters, gone by the time the
        // row runs. The slot is taken by reference, so that handBack sees what is stored in it.
        return [&, right, reach](ScriptedUser& user) {
            // The right goes before the form is opened, so that the form opens without it.
            giveBack = withdrawRight(db, user.context().GLO.CurrentLogin, "fHoursAccounting", right);
            reach(user);
        };
    };
    // Calls through the slot instead of copying it: while the rows are being built it is still
    // empty, and a copy would stay empty.
    const auto handBack = [&] { giveBack(); };
    // Brings a new document from the state of the first row to that of the second, where the list,
    // Insert and OK become available.
    const auto typeOrder = [](ScriptedUser& user) {
        user.choose("LOC:TRTYPE", "Hours");
        user.type("HAH:ORDERNO", "PO-MIX");
    };
    // Read before a row closes the order, so that the closing row can restore the status it found
    // instead of assuming one.
    const int orderStatus = sql.integer("select Status from MF_OrderHdr where TrNo = 'PO-MIX'");

    // clang-format off
    const std::vector<GridRow> rows = {
        //                                               date type number order labor shift ref other note
        //                                                                     lines ins chg del  approve imm OK
        // The opening date opens the order; Change and Delete wait for a line to act on.
        {"new, no order yet", "CLERK",                   "E E D E E E E E E  D D D D  D E D", inserting()},
        {"new, order typed", "CLERK",                    "E E D E E E E E E  E E D D  D E E", inserting(typeOrder)},
        {"new, no Immediate", "CLERK",                   ". . . . . . . . .  . . . .  . H .",
         without("Immediate", inserting()), "", handBack},

        {"changing, no lines", "CLERK",                  "E D D E E E E E E  E E D D  D D E", opening(blank)},
        {"changing, with lines", "CLERK",                "E D D E E E E E E  E E E E  E D E", opening(entered)},
        {"changing, no Trdate", "CLERK",                 "D . . . . . . . .  . . . .  . . .",
         without("Trdate", opening(entered)), "", handBack},
        {"changing, no Insert", "CLERK",                 ". . . . . . . . .  . H E E  . . .",
         without("Insert", opening(entered)), "", handBack},
        {"changing, no Change", "CLERK",                 ". . . . . . . . .  . E H E  . . .",
         without("Change", opening(entered)), "", handBack},
        {"changing, no Delete", "CLERK",                 ". . . . . . . . .  . E E H  . . .",
         without("Delete", opening(entered)), "", handBack},
        {"viewing", "CLERK",                             "- - - - - - - - -  . - . -  . - E",
         opening(entered, Request::View)},
        {"approved", "CLERK",                            "D D D D D D D D D  E D E D  E D E", opening(approvedHours)},
        {"posted", "CLERK",                              "D D D D D D D D D  E D E D  D D E", opening(postedHours)},
        {"void", "CLERK",                                "D D D D D D D D D  E D E D  D D E", opening(voidedHours)},
        {"approving without a number", "CLERK",          "E D . E E E E E E  E E E E  E D E",
         [=](ScriptedUser& user) {
             // The stored number begins with a colon, and the form is opened by that very number.
             // The refusal text that follows is the message the row expects from APPROVE.
             opening(unnumbered)(user);
             user.press("APPROVE");
         }, "Cannot approve document with malformed transaction number (:nnn...)."},
        // A closed period locks the header, but hours are approved whatever the period.
        {"period closed", "CLERK",                       "D D D D D D D D D  E D E D  E D E",
         [=, this](ScriptedUser& user) {
             // The period is closed before the form opens and reopened in the row's last step;
             // left closed, it would lock the header in the next row too.
             db.run("update QZPeriod set Status = 1 where PeriodID = 2");
             opening(entered)(user);
         }, "", [this] { db.run("update QZPeriod set Status = 0 where PeriodID = 2"); }},
        {"its order closed", "CLERK",                    "E D D E E E E E E  E E E E  D D E",
         [=, this](ScriptedUser& user) {
             // Only approval is lost: the pattern equals that of a changeable document with lines,
             // except that approve goes from E to D.
             db.run("update MF_OrderHdr set Status = 5 where TrNo = 'PO-MIX'");
             opening(onClosedOrder)(user);
         }, "", [=, this] { db.run("update MF_OrderHdr set Status = ? where TrNo = 'PO-MIX'", orderStatus); }},
    };
    // clang-format on
    const std::string differences = gridDifferences(plant.conninfo(), columns, rows);
    // The text doubles as the failure message, so a failing run shows the differences themselves.
    EXPECT_TRUE(differences.empty()) << differences;
}

// While the document waits, its line keeps type, operation and activity fixed and leaves the times
// and the remark open. In the other three states OK is locked as well, so the line can be looked
// at but not stored.
TEST_F(HoursGrid, AStoredLineIsLockedWithItsDocument) {
    const std::vector<GridColumn> columns = {
        {"type", "LOC:TYPE"},
        {"operation", "HAD:OPERNO"},
        {"activity", "HAD:ACTIVITYID"},
        {"start date", "HAD:START_HA_DATE"},
        {"setup", "LOC:SETUP"},
        {"production", "LOC:PROD"},
        {"wait", "LOC:WAITTIME"},
        {"remark", "HAD:REMARK"},
        {"OK", "OK"},
    };
    // clang-format off
    const std::vector<GridRow> rows = {
        //                                               type operation activity start setup production wait remark OK
        {"of a waiting document", "CLERK",               "D D D E E E E E E", openingLine(hours())},
        {"of an approved document", "CLERK",             "D D D D D D D D D", openingLine(approved())},
        {"of a posted document", "CLERK",                "D D D D D D D D D", openingLine(posted())},
        {"of a void document", "CLERK",                  "D D D D D D D D D", openingLine(voided())},
    };
    // clang-format on
    const std::string differences = gridDifferences(plant.conninfo(), columns, rows);
    EXPECT_TRUE(differences.empty()) << differences;
}

} // namespace
} // namespace korva::test
