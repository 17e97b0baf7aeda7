/*
 * Checks which controls the inspection's header form offers a user in each listed state, by
 * comparing it with a table of patterns. Documents are prepared in the database by SQL, and each
 * row carries a function that brings its user to the form, by inserting or by opening a stored
 * number. gridDifferences runs the rows and returns the deviations as text. Rights and the period
 * are changed for single rows and restored by the row's last step, so the rows depend on that step
 * being run.
 */
#include "korva/inspection.h"
#include "support/goods.h"
#include "support/grid.h"

namespace korva::test {
namespace {

/// What the inspection's header form offers in each state of the document, control by control.
class InspectionGrid : public Goods {
protected:
    /// An inspection that rejects one of PO-DONE's receipted bags, waiting for its approvers, the clerk first.
    std::string inspection() {
        // The inner query finds the receipt by its order and TransCode 5, and Inspect then rejects
        // a quantity of 1 from it. Each call makes another inspection, so a test can bring several
        // of them into different states.
        return sql.text("select pg_temp.Inspect(?, 1)", sql.text("select TrNo from INTransHdr where OrderNo = "
                                                                 "'PO-DONE' and TransCode = 5"));
    }

    static std::function<void(ScriptedUser&)> opening(const std::string& number, Request request = Request::Change) {
        return [=](ScriptedUser& user) {
            user.open(
                [=] {
                    // Loads the document into the context's INT4, which the form then works on.
                    // Opened without this fetch, the form would not have the wanted document.
                    Context::current().INT4.TryFetchWhere("TrNo = ?", number);
                    FINSPECTIONRECEIVE();
                },
                request);
        };
    }

    // The optional step runs after the form is open, so it can type into the new document before
    // the controls are compared.
    static std::function<void(ScriptedUser&)> inserting(std::function<void(ScriptedUser&)> then = {}) {
        return [=](ScriptedUser& user) {
            user.open(FINSPECTIONRECEIVE, Request::Insert);
            if (then)
                then(user);
        };
    }
};

// The patterns follow this order: eight header controls, the list with its three buttons, then
// approve, immediate and OK. Changing the order here means changing the pattern of each row.
const std::vector<GridColumn> columns = {
    {"date", "INT4:TRDATE"},
    {"type", "LOC:TRTYPE"},
    {"number", "INT4:TRNO"},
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

TEST_F(InspectionGrid, EachStateOffersWhatTheRulesSay) {
    // A header without lines, for the row in which Change and Delete have nothing to act on.
    const std::string blank = sql.text("select pg_temp.Document('QI')");
    const std::string entered = inspection();
    const std::string approved = sql.text("select pg_temp.Mark(?, 'CLERK')", inspection());
    const std::string posted = sql.text("select pg_temp.Mark(?, 'CLERK')", inspection());
    // Posting needs the approved document, so Mark comes first. The inspection kept in approved is
    // another one and stays unposted.
    db.run("select MF_Posting('MAIN', pg_temp.SysOf(?), 'DAILY')", posted);
    const std::string voided = inspection();
    db.run("select VoidDocument('IN', 'MAIN', pg_temp.SysOf(?))", voided);
    // A number typed by hand that never came, as a failed save leaves it.
    const std::string unnumbered =
        sql.text("update INTransHdr set TrNo = ':' || Sys where TrNo = ? returning TrNo", inspection());

    // Filled when a row withdraws a right and called when that row ends. It is shared, so two such
    // rows must not overlap.
    std::function<void()> giveBack;
    const auto without = [&](const std::string& right, std::function<void(ScriptedUser&)> reach) {
        // Copies the right and the function, which are parameters of the outer lambda and no
        // longer exist when the row runs; the slot and the database are reached by reference.
        return [&, right, reach](ScriptedUser& user) {
            giveBack = withdrawRight(db, user.context().GLO.CurrentLogin, "FInspectionReceive", right);
            reach(user);
        };
    };
    // Goes through the reference when called, because the slot is still empty while the table is
    // built.
    const auto handBack = [&] { giveBack(); };
    const auto withoutDefaultType = [](std::function<void(ScriptedUser&)> then = {}) {
        return [=](ScriptedUser& user) {
            // The type is cleared before the form opens, since a new inspection takes the login's
            // type as it opens. Without it the list, Insert and OK stay at D until a type is
            // chosen, as the next two rows show.
            user.context().GLO.INTrType.clear();
            inserting(then)(user);
        };
    };

    // clang-format off
    const std::vector<GridRow> rows = {
        //                                               date type number ref other rate note ent
        //                                                                  lines ins chg del  approve imm OK
        // The login's default type lets the lines open at once; Change and Delete wait for a line to act on. Anybody
        // may tick Immediate Approve on a new inspection, but only an approver's tick approves.
        {"new, the login's own type", "CLERK",           "E E D E E E E E  E E D D  D E E", inserting()},
        {"new, no type yet", "CLERK",                    "E E D E E D E D  D D D D  D E D", withoutDefaultType()},
        {"new, type chosen", "CLERK",                    "E E D E E E E E  E E D D  D E E",
         withoutDefaultType([](ScriptedUser& user) { user.choose("LOC:TRTYPE", "Receipt inspection"); })},
        {"new, no Immediate", "ADMIN",                   ". . . . . . . .  . . . .  . H .",
         without("Immediate", inserting()), "", handBack},

        // On a stored inspection the entity opens only for a newly found rate.
        {"changing, no lines", "CLERK",                  "E D D E E E E D  E E D D  D D E", opening(blank)},
        {"changing, with lines", "CLERK",                "E D D E E E E D  E E E E  E D E", opening(entered)},
        {"changing, no Trdate", "CLERK",                 "D . . . . . . .  . . . .  . . .",
         without("Trdate", opening(entered)), "", handBack},
        {"changing, no Insert", "CLERK",                 ". . . . . . . .  . H E E  . . .",
         without("Insert", opening(entered)), "", handBack},
        {"changing, no Change", "CLERK",                 ". . . . . . . .  . E H E  . . .",
         without("Change", opening(entered)), "", handBack},
        {"changing, no Delete", "CLERK",                 ". . . . . . . .  . E E H  . . .",
         without("Delete", opening(entered)), "", handBack},
        {"changing, no Entity ID", "CLERK",              ". . . . . . . H  . . . .  . . .",
         without("Entity ID", opening(entered)), "", handBack},
        {"viewing", "CLERK",                             "- - - - - - - -  . - . -  . - E",
         opening(entered, Request::View)},
        {"approved", "CLERK",                            "D D D D D D D D  E D E D  E D E", opening(approved)},
        {"posted", "CLERK",                              "D D D D D D D D  E D E D  D D E", opening(posted)},
        {"void", "CLERK",                                "D D D D D D D D  E D E D  D D E", opening(voided)},
        {"approving without a number", "CLERK",          "E D . E E E E D  E E E E  E D E",
         [=](ScriptedUser& user) {
             // The document is stored under a number with a leading colon and opens normally; only
             // pressing APPROVE brings the message that the row expects.
             opening(unnumbered)(user);
             user.press("APPROVE");
         }, "Cannot approve document with malformed transaction number (:nnn...)."},
        {"period closed", "CLERK",                       "D D D D D D D D  E D E D  D D E",
         [=, this](ScriptedUser& user) {
             // The documents lie in period 2, so closing it locks the header. Approval is locked
             // too, unlike in the hours grid, where it stays open in a closed period.
             db.run("update QZPeriod set Status = 1 where PeriodID = 2");
             opening(entered)(user);
         }, "", [this] { db.run("update QZPeriod set Status = 0 where PeriodID = 2"); }},
    };
    // clang-format on
    const std::string differences = gridDifferences(plant.conninfo(), columns, rows);
    // On failure the differences are printed, so the deviating controls can be read from the
    // output.
    EXPECT_TRUE(differences.empty()) << differences;
}

} // namespace
} // namespace korva::test
