#pragma once

#include "korva/hours.h"
#include "support/plant.h"

namespace korva::test {

/// Hours on PO-MIX, whose operation 10 runs round the clock on PRN1 and whose operation 20 is hand packing on PAK1,
/// from 08:00 to 12:00 and from 13:00 to 17:00. The type HA is approved by any one approver, HAS by FOREMAN and then
/// MANAGER.
class Hours : public Plant {
protected:
    ScriptedUser& browseAs(const std::string& login) {
        ScriptedUser& user = signIn(login);
        user.open(THoursAccounting);
        return user;
    }

    /// Leaves the user on the header form.
    static void startDocument(ScriptedUser& user, const std::string& type = "Hours") {
        user.press("INSERT");
        user.choose("LOC:TRTYPE", type);
        user.type("HAH:ORDERNO", "PO-MIX");
        user.type("HAH:LABOR", "OPER");
    }

    /// Leaves the user on the line form.
    static void startPacking(ScriptedUser& user, const std::string& time) {
        user.press("INSERT");
        user.type("HAD:OPERNO", "20");
        user.type("HAD:SEQ", "1");
        user.type("HAD:START_HA_TIME", time);
    }

    static void addPacking(ScriptedUser& user) {
        startPacking(user, "08:00");
        user.type("LOC:PROD", "60");
        user.press("OK");
    }

    /// Enters an hour of packing and gives the document's number.
    static std::string enterDocument(ScriptedUser& user, const std::string& type = "Hours") {
        startDocument(user, type);
        addPacking(user);
        user.press("OK");
        return user.cell("LIST", "No");
    }

    std::string stored(const Sql& what, const std::string& number) {
        return sql.text("select ? from MF_HATransHdr where TrNo = ?", what, number);
    }

    /// What the audit log says about a document, oldest first.
    std::vector<std::string> auditOf(const std::string& number) {
        const Rows rows = db.run("select DocumentName || ': ' || replace(LogText, ' transaction no ' || ?, '') "
                                 "from QZExceptionLog where Module = 'MF' and LogText like '% no ' || ? order by LogID",
                                 number, number);
        std::vector<std::string> lines;
        lines.reserve(rows.size());
        for (int row = 0; row < rows.size(); ++row)
            lines.push_back(rows.at(row).text());
        return lines;
    }
};

} // namespace korva::test
