#pragma once

#include "platform/thread/context.h"

// Work runs only in the working intervals of its work centre's calendar, so the database does the arithmetic.
namespace korva {

struct Moment {
    Date date;
    Time time;

    bool complete() const { return !date.empty() && !time.empty(); }
    friend auto operator<=>(const Moment&, const Moment&) = default;
};

/// How finely a document notes the time.
enum class Clock { ToTheMinute, ToTheSecond };

/// The database server's time of day: the one clock that all workstations share.
Time serverTime(Context& ctx, Clock clock = Clock::ToTheMinute);

/// When work of so many minutes ends. Nothing when it starts outside working time, or the calendar runs out first.
std::optional<Moment> finishOfWork(Context& ctx, Moment start, Decimal minutes, const std::string& workCenter);

/// The whole working minutes between two moments at the work centre of an operation; negative when they are reversed.
int workingMinutes(Context& ctx, const std::string& orderNo, int operNo, Moment from, Moment to);

} // namespace korva
