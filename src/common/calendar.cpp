/*
 * Asks the database for the time and for working-time sums, so that they go by its clock and
 * calendar and not the workstation's. Moments are passed as ISO text, date and time parted by a
 * space.
 */
#include "calendar.h"

namespace korva {
namespace {

std::string textOf(Moment moment) {
    return moment.date.iso() + " " + moment.time.iso();
}

} // namespace

Time serverTime(Context& ctx, Clock clock) {
    return ctx.sql.value("select to_char(now(), ?)", clock == Clock::ToTheSecond ? "HH24:MI:SS" : "HH24:MI").time();
}

std::optional<Moment> finishOfWork(Context& ctx, Moment start, Decimal minutes, const std::string& workCenter) {
    // An incomplete start gives no finish, and the database is not asked.
    if (!start.complete())
        return std::nullopt;
    // The answer "Failed" reads as no date.
    const Value answer = ctx.sql.call("MF_GetFinishDateHA", textOf(start), minutes, workCenter);
    const Moment finish{answer.date(), answer.time()};
    return finish.complete() ? std::optional(finish) : std::nullopt;
}

int workingMinutes(Context& ctx, const std::string& orderNo, int operNo, Moment from, Moment to) {
    return ctx.sql.call("MF_GetProdTimeMU", orderNo, operNo, textOf(from), textOf(to)).integer();
}

} // namespace korva
