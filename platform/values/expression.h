#pragma once

#include "value.h"

#include <map>
#include <optional>

namespace korva {

/// The names that an expression may use, in upper case: "INT4:SITEID".
using BoundNames = std::map<std::string, Value>;

/// Works out an expression that an administrator has stored, such as `INT4:SiteID & '/' & (INT4:Sys + 1)`.
///
/// It knows numbers, 'texts' (a quote inside is doubled), bound names in any letter case, TODAY() and brackets, and
/// from the tightest to the loosest: a sign; * and /; + and -; & which joins texts; = <> < <= > >= which give 1 or 0.
/// A date calculates as its day number, so `TODAY() - 7` is a week ago.
///
/// Nothing when the expression is malformed, uses an unknown name, divides by zero or overflows.
std::optional<Value> evaluate(std::string_view expression, const BoundNames& names);

/// A result taken as a date: a date itself, or a day number.
Date asDate(const Value& result);

} // namespace korva
