/*
 * Runs statements for the database tests and turns balances, journals and refusals into short
 * texts to compare. Queries go through show() to shown(), while refusal() catches the SqlError and
 * has nameOf() translate its state.
 */
#include "books.h"

#include <regex>

namespace korva::test {

Connection& Books::as(const std::string& login) {
    // Connects only on a login's first use. References stay valid as logins are added, since
    // std::map does not move its elements.
    return logins_.try_emplace(login, plant.conninfo(), login).first->second;
}

std::string Books::refusal(Connection& connection, const Sql& statement) {
    try {
        connection.run(statement);
        return "";
    } catch (const SqlError& error) {
        return nameOf(error);
    }
}

std::string Books::nameOf(const SqlError& error) {
    // Asked through sql, as the refused connection may be in an aborted transaction.
    const std::string name = sql.text("select Name from Refusal where Code = ?", error.state());
    return name.empty() ? error.state() : name;
}

std::string Books::stock(const char* item, const char* location) {
    return show("select coalesce(sum(EndQty), 0) from VINITEMBALANCE where (ItemID, LocationID, PeriodID) = (?, ?, 2)",
                item, location);
}

std::string Books::lots(const char* item) {
    return show("select LocationID, LotID, EndQty from VINLOT where ItemID = ? and PeriodID = 2 and EndQty <> 0 "
                "order by 1, 2",
                item);
}

std::string Books::journal(const std::string& number, const std::string& entity) {
    return show("select COAID, Debit - Credit from GLTRHDR join GLTRDTL using (JournalID) "
                "where TrNo = ? and ? in ('', EntityID) order by LineNo",
                number, entity);
}

std::string Books::shown(const Rows& rows) {
    // "205.0000" becomes "205" and "0.7500" becomes "0.75"; "100" has no point and stays.
    static const std::regex idleZeros(R"(\.0+$|(\.\d*[1-9])0+$)");
    std::string text;
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.columnCount(); ++column) {
            const Value cell = rows.at(row, column);
            text += column > 0 ? " " : row > 0 ? ", " : "";
            text += cell.null() ? "-" : std::regex_replace(cell.text(), idleZeros, "$1");
        }
    }
    return text;
}

} // namespace korva::test
