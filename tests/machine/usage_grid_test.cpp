/*
 * Puts one machine-usage document into the database for each state of interest, opens it in the
 * usage form as a scripted user, and compares the controls with a table of expected letters. The
 * helpers opening and inserting do not open anything themselves; they return functions that
 * gridDifferences is given as part of the rows. The documents are created before the table,
 * because the rows hold their numbers. Some rows change rights or the period first, and carry a
 * last step that undoes this for the rows that follow.
 */
#include "korva/machine.h"
#include "support/grid.h"
#include "support/plant.h"

namespace korva::test {
namespace {

/// What the machine-usage form offers in each state of the document, control by control.
class UsageGrid : public Plant {
protected:
    /// Printing for PO-BAGS on PRN1, which nothing else in the plant uses, on a day of this month that no other
    /// document's usage key takes; it waits for its approvers, the clerk first.
    std::string usage(int day, const std::string& shift) {
        // The day is an offset from the start of period 2, so 1 means its second day. Calls must
        // differ in day or shift to keep the usage keys apart; the test uses 1 and 3 with shift 1,
        // 1 with shift 2, and 2 with both.
        return sql.text("select pg_temp.Usage('PRN1', ?, 'PO-BAGS', 10, 10, 0, 5, 10, 0, "
                        "(select StartDate + ?::integer from QZPeriod where PeriodID = 2))",
                        shift, day);
    }

    // The number and request are captured by value, since the returned function runs long after
    // this call has ended.
    static std::function<void(ScriptedUser&)> opening(const std::string& number, Request request = Request::Change) {
        return [=](ScriptedUser& user) {
            user.open(
                [=] {
                    // FMACHINEUSED takes no arguments, so the document is made the current record
                    // first, in the context of the session that opens the form.
                    Context::current().MCH.TryFetchWhere("TrNo = ?", number);
                    FMACHINEUSED();
                },
                request);
        };
    }

    // The extra step runs once the form is open, and may be left out: an empty std::function tests
    // as false.
    static std::function<void(ScriptedUser&)> inserting(std::function<void(ScriptedUser&)> then = {}) {
        return [=](ScriptedUser& user) {
            user.open(FMACHINEUSED, Request::Insert);
            if (then)
                then(user);
        };
    }
};

// The order is binding: the letters of a row are matched to these by position. The groups are ten
// header fields, five for the list and its buttons, and three for approval and OK, with a wider
// gap between them in the rows.
const std::vector<GridColumn> columns = {
    {"date", "MCH:TRDATE"},
    {"time", "MCH:TRTIME"},
    {"type", "LOC:TRTYPE"},
    {"number", "MCH:TRNO"},
    {"machine", "MCH:MCID"},
    {"shift", "MCH:SHIFT"},
    {"labor", "MCH:LABOR"},
    {"manual ref", "MCH:TRMANUALREF"},
    {"other ref", "MCH:TRMANUALREF2"},
    {"header note", "MCH:HEADERNOTE"},
    {"lines", "LIST"},
    {"insert", "INSERT"},
    {"change", "CHANGE"},
    {"delete", "DELETE"},
    {"print label", "BTNPRINTLABEL"},
    {"approve", "APPROVE"},
    {"immediate", "LOC:IMMEDIATEAPPROVE"},
    {"OK", "OK"},
};

TEST_F(UsageGrid, EachStateOffersWhatTheRulesSay) {
    // This header is inserted directly because the state needs a document without lines, while
    // usage produces one that has a line.
    const std::string blank = sql.text(
        "insert into MF_MCHTransHdr (SiteID, PeriodID, EntityID, TrNo, TrType, TrDate, TrTime, McID, Shift, Labor) "
        "values ('MAIN', 2, 'PACK', GetNewMFNo('MP', 2), 'MP', current_date, '00:00', 'PRN1', '1', 'SENIOR') "
        "returning TrNo");
    const std::string entered = usage(1, "1");
    const std::string approved = sql.text("select pg_temp.Mark(?, 'CLERK')", usage(1, "2"));
    // Machine usage is never posted from its own windows; the database marks it, and that takes away Approve.
    const std::string posted = sql.text("update MF_MCHTransHdr set Posted = 1 where TrNo = ? returning TrNo",
                                        sql.text("select pg_temp.Mark(?, 'CLERK')", usage(3, "1")));
    const std::string voided = usage(2, "1");
    // A voided document keeps its number, so opening finds it like any other.
    db.run("select VoidDocument('MFM', 'MAIN', pg_temp.SysOf(?))", voided);
    // A number typed by hand that never came, as a failed save leaves it.
    const std::string unnumbered =
        sql.text("update MF_MCHTransHdr set TrNo = ':' || Sys where TrNo = ? returning TrNo", usage(2, "2"));

    // One variable holds the undo of the latest change of rights. That works only while rows run
    // one after another and each is handed back before the next change; otherwise an undo would be
    // overwritten and the right would stay changed.
    std::function<void()> giveBack;
    // Taking the type from withdrawRight lets grantRight be passed as well, as both share one
    // signature.
    const auto setting = [&](decltype(&withdrawRight) change, const std::string& right,
                             std::function<void(ScriptedUser&)> reach) {
        // The three parameters are copied because the function outlives this call, while giveBack
        // is reached by reference so that handBack sees the new value.
        return [&, change, right, reach](ScriptedUser& user) {
            // The right is changed before the form is reached, so that the form opens under it.
            // The login comes from the row's own user, who is known only now.
            giveBack = change(db, user.context().GLO.CurrentLogin, "FMachineUsed", right);
            reach(user);
        };
    };
    const auto without = [&](const std::string& right, std::function<void(ScriptedUser&)> reach) {
        return setting(withdrawRight, right, std::move(reach));
    };
    // This wrapper looks up giveBack when it is called. Putting giveBack itself into the rows
    // would copy it while it is still empty.
    const auto handBack = [&] { giveBack(); };
    // Shift 3 keeps this key clear of the documents created above, which use shifts 1 and 2.
    const auto typeKey = [](ScriptedUser& user) {
        user.choose("LOC:TRTYPE", "Printing");
        user.type("MCH:MCID", "PRN1");
        user.type("MCH:SHIFT", "3");
    };

    // clang-format off
    const std::vector<GridRow> rows = {
        //                                               date time type number machine shift labor ref other note
        //                                                          lines ins chg del label  approve imm OK
        // Change and Delete wait for a line to act on, and so does Print Label.
        {"new, no usage key yet", "CLERK",               "E E E D E E E E E E  D D D D D  D E D", inserting()},
        {"new, usage key typed", "CLERK",                "E E E D E E E E E E  E E D D D  D E E", inserting(typeKey)},
        {"new, no Immediate", "CLERK",                   ". . . . . . . . . .  . . . . .  . H .",
         without("Immediate", inserting()), "", handBack},

        {"changing, no lines", "CLERK",                  "E E D D E E E E E E  E E D D D  D D E", opening(blank)},
        {"changing, with lines", "CLERK",                "D D D D E E E E E E  E E E E E  E D E", opening(entered)},
        {"changing, no lines, no Trdate", "CLERK",       "D E . . . . . . . .  . . . . .  . . .",
         without("Trdate", opening(blank)), "", handBack},
        {"changing, no Insert", "CLERK",                 ". . . . . . . . . .  . H E E .  . . .",
         without("Insert", opening(entered)), "", handBack},
        {"changing, no Change", "CLERK",                 ". . . . . . . . . .  . E H E .  . . .",
         without("Change", opening(entered)), "", handBack},
        {"changing, no Delete", "CLERK",                 ". . . . . . . . . .  . E E H .  . . .",
         without("Delete", opening(entered)), "", handBack},
        {"changing, no PrintLabel", "CLERK",             ". . . . . . . . . .  . . . . D  . . .",
         without("PrintLabel", opening(entered)), "", handBack},
        {"changing, labour code restricted", "CLERK",    ". . . . E E R . . .  . . . . .  . . .",
         setting(grantRight, "Restrict Labor ID", opening(entered)), "", handBack},
        {"changing, labour code restricted to a supervisor", "ADMIN",
                                                         ". . . . E E E . . .  . . . . .  . . .",
         setting(grantRight, "Restrict Labor ID", opening(entered)), "", handBack},
        {"viewing", "CLERK",                             "- - - - - - - - - -  . - . - .  . - E",
         opening(entered, Request::View)},
        {"approved", "CLERK",                            "D D D D D D D D D D  E D E D E  E D E", opening(approved)},
        {"posted", "CLERK",                              "D D D D D D D D D D  E D E D E  D D E", opening(posted)},
        {"void", "CLERK",                                "D D D D D D D D D D  E D E D E  D D E", opening(voided)},
        {"approving without a number", "CLERK",          "D D D . E E E E E E  E E E E E  E D E",
         [=](ScriptedUser& user) {
             // The form is opened first and Approve pressed in it, so the letters describe the
             // form after the refusal.
             opening(unnumbered)(user);
             user.press("APPROVE");
         }, "Cannot approve document with malformed transaction number (:nnn...)."},
        {"its period closed", "CLERK",                   "D D D D D D D D D D  E D E D E  D D E",
         [=, this](ScriptedUser& user) {
             // The period is closed before the form opens. The row's last step opens it again, as
             // the other documents here belong to the same period.
             db.run("update QZPeriod set Status = 1 where PeriodID = 2");
             opening(entered)(user);
         }, "", [this] { db.run("update QZPeriod set Status = 0 where PeriodID = 2"); }},
    };
    // clang-format on
    const std::string differences = gridDifferences(plant.conninfo(), columns, rows);
    // The differences are also the failure message, so a failed run shows which expectations were
    // missed.
    EXPECT_TRUE(differences.empty()) << differences;
}

} // namespace
} // namespace korva::test
