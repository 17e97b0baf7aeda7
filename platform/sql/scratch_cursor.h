#pragma once

#include "connection.h"
#include "platform/values/text.h"

namespace korva {

/// Asks the database for single values and calls its routines (the DUMMYTOTALS cursor).
///
/// A question without an answer row reads as 0 or blank. One that fails throws SqlError, which ends the user's action:
/// the window shows it under "File Error" and carries on. A failed check therefore never passes for a check that found
/// nothing. Where a step may go on without its answer, see attempt().
class ScratchCursor {
public:
    explicit ScratchCursor(Connection& db) : db_(db) {}

    /// Each of these takes an Sql, or a text with a value for every "?".
    template <class... Statement>
    Value value(const Statement&... statement) {
        return db_.run(Sql(statement...)).first();
    }
    template <class... Statement>
    int integer(const Statement&... statement) {
        return value(statement...).integer();
    }
    template <class... Statement>
    Decimal decimal(const Statement&... statement) {
        return value(statement...).decimal();
    }
    template <class... Statement>
    std::string text(const Statement&... statement) {
        return firstCharacters(value(statement...).text(), kTextWidth);
    }
    /// Whether the select finds a row: exists("select from INTransDtl where Sys = ?", sys).
    template <class... Statement>
    bool exists(const Statement&... statement) {
        return integer("select exists (?)", Sql(statement...)) != 0;
    }

    /// Calls a stored routine of the owner DBA and gives its result, if it has one.
    template <class... Arguments>
    Value call(std::string_view routine, const Arguments&... arguments) {
        return value("select DBA.?(?)", Sql(routine), Sql::joined({Sql("?", arguments)...}, ", "));
    }

private:
    static constexpr size_t kTextWidth = 254;

    Connection& db_;
};

} // namespace korva
