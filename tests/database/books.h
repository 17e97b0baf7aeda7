#pragma once

#include "support/plant.h"

#include <map>

namespace korva::test {

/// A test that keeps the books through SQL alone. Documents are named by their numbers.
class Books : public Plant {
protected:
    /// A connection of this login, as psql would have it.
    Connection& as(const std::string& login);

    /// The answer as one text: columns parted by blanks, rows by commas, numbers without idle zeros and NULL as "-".
    template <class... Statement>
    std::string show(const Statement&... statement) {
        return shown(db.run(Sql(statement...)));
    }

    /// Runs a statement and gives "" or why it was refused: the name of a refusal, or else the SQLSTATE.
    std::string refusal(const Sql& statement) { return refusal(db, statement); }
    std::string refusal(Connection& connection, const Sql& statement);
    std::string nameOf(const SqlError& error);

    /// Calls one of the demo plant's shorthands.
    template <class... Arguments>
    std::string enter(std::string_view shorthand, const Arguments&... arguments) {
        return sql.text("select pg_temp.?(?)", Sql(shorthand), Sql::joined({Sql("?", arguments)...}, ", "));
    }
    /// A quick issue of one line.
    std::string issue(const char* order, const char* item, const char* quantity, const char* unit = "") {
        return enter("Line", enter("Document", "IMQ", order), item, quantity, *unit ? Value(unit) : Value());
    }
    /// An hour of machine usage on shift 1.
    std::string produce(const char* machine, const char* order, int operation, int good, int rejected = 0) {
        return enter("Usage", machine, "1", order, operation, good, rejected, 0, 60, 0);
    }

    int sys(const std::string& number) { return sql.integer("select pg_temp.SysOf(?)", number); }
    /// "select Routine('MAIN', Sys, ...)".
    template <class... Arguments>
    Sql on(std::string_view routine, const std::string& number, const Arguments&... arguments) {
        return Sql("select ?(?)", Sql(routine),
                   Sql::joined({Sql("'MAIN', ?", sys(number)), Sql("?", arguments)...}, ", "));
    }
    /// Marks or clears an approver's row of an inventory document, as a window does.
    Sql mark(const std::string& number, const std::string& approver, int approved = 1) {
        return Sql("update INTransHdrApproval set Approved = ? where Sys = ? and ApproverID = ?", approved, sys(number),
                   approver);
    }

    /// This month's stock of an item, or of one of its lots.
    std::string stock(const char* item, const char* location = "FLOOR");
    std::string lots(const char* item);
    /// Accounts and amounts of a document's journal, credits negative; of one entity's, where numbers are shared.
    std::string journal(const std::string& number, const std::string& entity = "");

private:
    static std::string shown(const Rows& rows);

    std::map<std::string, Connection> logins_;
};

} // namespace korva::test
