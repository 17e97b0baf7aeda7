#pragma once

#include "korva/issue.h"
#include "support/plant.h"

namespace korva::test {

/// Tests that work on issues through the browse and the header form.
class IssueWindows : public Plant {
protected:
    ScriptedUser& browsing(const std::string& login) {
        ScriptedUser& user = signIn(login);
        user.open(TMATERIALISSUE);
        return user;
    }

    /// The same with an issue highlighted.
    ScriptedUser& browsing(const std::string& login, const std::string& number) {
        ScriptedUser& user = browsing(login);
        user.highlight("LIST", "No", number);
        return user;
    }

    void chooseType(ScriptedUser& user, const std::string& type) {
        user.choose("LOC:TRTYPE", sql.text("select Description from QZTRTYPE where TrType = ?", type));
    }

    /// Leaves the user in the form of a new issue, ready for lines.
    void startIssue(ScriptedUser& user, const std::string& type = "IM", const std::string& order = "PO-BAGS") {
        user.press("INSERT");
        chooseType(user, type);
        user.type("INT4:ORDERNO", order);
    }

    static void startLine(ScriptedUser& user, const std::string& item, bool planned = true) {
        user.press("INSERT");
        user.type("INT2:ORDERLINENO", "10");
        if (!planned)
            user.press("LOC:USEBOMISSUE_");
        user.type("INT2:ITEMID", item);
    }

    /// An order that has made nothing yet needs no material so far, so every quantity draws the warning.
    static void completeLine(ScriptedUser& user) {
        user.press("OK");
        user.expect("Issued quantity is greather than required quantity");
    }

    static void addLine(ScriptedUser& user, const std::string& item, const std::string& quantity, bool planned = true) {
        startLine(user, item, planned);
        user.type("INT2:QTYUSED", quantity);
        completeLine(user);
    }

    /// Enters an issue of 10 KG of film as the clerk, and gives its number.
    std::string enterIssue(const std::string& type = "IM") {
        ScriptedUser& clerk = browsing("CLERK");
        startIssue(clerk, type);
        addLine(clerk, "FILM", "10");
        clerk.press("OK");
        return clerk.cell("LIST", "No");
    }

    Value header(const std::string& number, const char* column) {
        return sql.value("select ? from INTransHdr where TrNo = ?", Sql(column), number);
    }

    Decimal stock(const std::string& item) {
        return sql.decimal("select EndQty from VINITEMBALANCE where (ItemID, LocationID, PeriodID) = (?, 'FLOOR', 2)",
                           item);
    }
};

} // namespace korva::test
