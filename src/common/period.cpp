/*
 * Looks up accounting periods by id and words the warning for a date outside the current one. A
 * missing period comes back blank with exists false, and then refuses no date.
 */
#include "period.h"

#include <fmt/core.h>

namespace korva {

Period periodOf(Context& ctx, int id) {
    const auto row = ctx.QZP.Find(id);
    return {row.value_or(record::QZPeriod{}), row.has_value()};
}

std::optional<Message> outsideCurrentPeriod(Context& ctx, Date date) {
    const Period period = currentPeriod(ctx);
    if (!period.exists || date.within(period.StartDate, period.EndDate))
        return std::nullopt;
    return warning(fmt::format("Transaction Date must be between {} and {} for this period", period.StartDate.shown(),
                               period.EndDate.shown()));
}

} // namespace korva
