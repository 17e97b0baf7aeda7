/*
 * Does decimal arithmetic on a 128-bit count of ten-thousandths, so that 12.5 is held as 125000.
 * Sums, products and parsed numbers pass through ofUnits, which throws when the count is out of
 * range, while quotients are first rounded by divideRounding. rounded() goes through text, from
 * fixed() back to parse().
 */
#include "decimal.h"

#include "text.h"

#include <algorithm>
#include <fmt/core.h>
#include <limits>

namespace korva {
namespace {

// Fifteen digits and four places make nineteen digits, so the largest value is
// 999999999999999.9999.
constexpr unsigned long long kUnitLimit = 10'000'000'000'000'000'000ULL;

[[noreturn]] void tooLarge() {
    throw ArithmeticError("The number is too large.");
}

} // namespace

Decimal Decimal::ofUnits(Units units) {
    if (units >= Units{kUnitLimit} || units <= -Units{kUnitLimit})
        tooLarge();
    Decimal result;
    result.units_ = units;
    return result;
}

Decimal::Units Decimal::divideRounding(Units dividend, Units divisor) {
    const auto magnitude = [](Units units) { return units < 0 ? -units : units; };
    // Adding half the divisor before the truncating division rounds halves up: 25 by 10 gives 30 /
    // 10 = 3, and the sign put back makes -25 give -3.
    const Units quotient = (magnitude(dividend) + magnitude(divisor) / 2) / magnitude(divisor);
    return (dividend < 0) != (divisor < 0) ? -quotient : quotient;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    const size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
    if ((whole.empty() && fraction.empty()) || !allDigits(whole) || !allDigits(fraction))
        return std::nullopt;

    Units units = 0;
    for (const char digit : whole) {
        units = units * 10 + (digit - '0');
        // Checked at each digit so that a long text cannot overflow the 128 bits before ofUnits
        // sees it.
        if (units >= Units{kUnitLimit})
            tooLarge();
    }
    for (size_t place = 0; place < kPlaces; ++place)
        units = units * 10 + (place < fraction.size() ? fraction[place] - '0' : 0);
    if (fraction.size() > kPlaces && fraction[kPlaces] >= '5')
        ++units;
    return ofUnits(negative ? -units : units);
}

std::string Decimal::text() const {
    std::string result = fixed(kPlaces);
    result.erase(result.find_last_not_of('0') + 1);
    if (result.back() == '.')
        result.pop_back();
    return result;
}

std::string Decimal::fixed(int places) const {
    Units step = 1;
    for (int place = places; place < kPlaces; ++place)
        step *= 10;
    const Units units = divideRounding(units_, step) * step;
    const auto magnitude = static_cast<unsigned long long>(units < 0 ? -units : units);
    std::string result = fmt::format("{}{}.{:04}", units < 0 ? "-" : "", magnitude / 10'000, magnitude % 10'000);
    // With 12.3456 and two places, step is 100, units become 123500 and "12.3500" is cut to
    // "12.35"; zero places drops the point too.
    result.resize(result.size() - kPlaces + places - (places == 0 ? 1 : 0), '0');
    return result;
}

Decimal Decimal::rounded(int places) const {
    return *parse(fixed(places));
}

int Decimal::whole() const {
    const Units result = units_ / kOne;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        tooLarge();
    return static_cast<int>(result);
}

Decimal Decimal::scaled(Decimal numerator, Decimal denominator) const {
    if (denominator.units_ == 0)
        throw ArithmeticError("A number cannot be divided by zero.");
    // Both factors stay below ten to the nineteenth, so their product fits in 128 bits before it
    // is divided.
    return ofUnits(divideRounding(units_ * numerator.units_, denominator.units_));
}

} // namespace korva
