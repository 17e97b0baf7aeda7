/*
 * Loads the globals of a user, reads settings and approvals from the database, and keeps track of
 * the windows open in this process. The count and the list of names are shared by all threads, so
 * one is atomic and the other is reached only under its mutex.
 */
#include "beldu.h"

#include <atomic>
#include <mutex>
#include <set>

namespace korva {
namespace {

std::atomic<int> windowCount = 0;

std::mutex inUseMutex;
// A multiset, because one procedure can be open more than once: entered twice and removed once, it
// is still in use.
std::multiset<std::string> inUse;

} // namespace

HostGlobals loadHostGlobals(Connection& db, const std::string& login) {
    const auto tables = std::make_unique<Tables>(db);
    const auto& user = tables->QZU;
    const auto& setup = tables->QZS;
    if (!tables->QZU.TryFetch(login))
        throw SqlError(login + " is not a user of KORVA.", "28000");
    tables->QZS.TryFetch(1);
    // False sorts before true, so periods that have begun come first, and then the nearest start.
    // On 20 March, the period from 1 March wins at 19 days, although 1 April is only 12 days away.
    const Value period = db.run("select PeriodID from QZPeriod order by StartDate > current_date, "
                                "abs(StartDate - current_date) limit 1")
                             .first();
    return {.CurrentLogin = user.LoginID,
            .CurrentUserGroup = user.UserGroup,
            .CurrentSiteID = user.SiteID,
            .CurrentEntityID = user.EntityID,
            .CurrentPeriod = period.integer(),
            .SiteID1 = user.SiteID1,
            .SiteID2 = user.SiteID2,
            .Entity1 = user.Entity1,
            .Entity2 = user.Entity2,
            .Period1 = user.Period1,
            .Period2 = user.Period2,
            .ImmediateApprove = user.ImmediateApprove,
            .INTrType = user.INTrType,
            .UseEntityType = setup.UseEntityType,
            .DefaultProjectID = user.DefaultProjectID,
            .Ccy1 = setup.Ccy1,
            .Ccy2 = setup.Ccy2};
}

std::string GETCONFIG(Context& ctx, std::string_view name, std::string_view fallback) {
    const auto setting = ctx.QZC.Find(name, "G", "G");
    return std::string(setting ? withoutTrailingBlanks(setting->Value) : fallback);
}

int GETCONFIG(Context& ctx, std::string_view name, int fallback) {
    return Value(GETCONFIG(ctx, name, std::to_string(fallback))).integer();
}

bool GETDETAILAPPROVED(Context& ctx, const std::string& site, int sys, std::string_view kind) {
    return ctx.sql.call("GetDetailApproved", site, sys, kind).integer() == 1;
}

// The count never falls below 0. When another thread changes it in between, compare_exchange_weak
// reloads count, and the loop tests it against 0 again before the next attempt.
void SETCOUNTWINDOW(int opened) {
    if (opened != 0) {
        ++windowCount;
        return;
    }
    // The posting wizards report more closings than openings.
    for (int count = windowCount; count > 0 && !windowCount.compare_exchange_weak(count, count - 1);) {
    }
}

int openWindowCount() {
    return windowCount;
}

void MYACCESSECURITY(int mode, const std::string& procedure) {
    const std::lock_guard lock(inUseMutex);
    if (mode == 1)
        inUse.insert(procedure);
    else if (const auto entry = inUse.find(procedure); entry != inUse.end())
        inUse.erase(entry);
}

std::vector<std::string> proceduresInUse() {
    const std::lock_guard lock(inUseMutex);
    // Returns a sorted copy made under the lock, with a name repeated for each of its entries.
    return {inUse.begin(), inUse.end()};
}

} // namespace korva
