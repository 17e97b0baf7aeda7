#pragma once

#include "korva/posting.h"
#include "support/plant.h"

#include <fmt/core.h>

namespace korva::test {

/// The manager at month end. Only the packaging entity's books are touched: the trading entity has a history.
class MonthEnd : public Plant {
protected:
    Date periodStart() { return sql.value("select StartDate from QZPeriod where PeriodID = 2").date(); }
    Date periodEnd() { return sql.value("select EndDate from QZPeriod where PeriodID = 2").date(); }

    /// Opens a wizard and leaves its first page, with the packaging entity chosen.
    void startWizard(void (*wizard)()) {
        user.open(wizard);
        user.choose("LOC:ENTITY2", "Korva Packaging");
        user.press("OKBUTTON");
    }

    void chooseAllTypes(const std::string& step) {
        const std::string list = "LOC:TRTYPE" + step;
        user.choose(list + "1", user.control(list + "1").choices.front());
        user.choose(list + "2", user.control(list + "2").choices.back());
    }

    /// Runs the step on show over all its types and moves on. Gives its summary.
    std::string runStep(const std::string& step, const std::string& button = {}) {
        chooseAllTypes(step);
        user.press(button.empty() ? "POST" + step : button);
        std::string summary = user.expect("Journal(s)").text;
        user.press(button.empty() ? "POST" + step : button);
        return summary;
    }

    /// In the closing or reopening dialog, narrows the ranges to the one order of a request.
    void chooseOrder(const std::string& request, const std::string& order) {
        user.choose("LOC:REQUESTNO1", request);
        user.choose("LOC:REQUESTNO2", request);
        user.choose("LOC:ORDERNO1", order);
        user.choose("LOC:ORDERNO2", order);
    }

    /// From now on the logins cannot call the routine.
    void breakRoutine(const char* name) { db.run(Sql("revoke execute on function ? from ?", Sql(name), loginGroup())); }

    int status(const std::string& order) { return sql.integer("select Status from MF_OrderHdr where TrNo = ?", order); }
    int journals() { return sql.integer("select count(*) from GLTRHDR where EntityID = 'PACK'"); }

    ScriptedUser& user = signIn("MANAGER");
};

} // namespace korva::test
