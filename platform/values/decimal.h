#pragma once

#include <compare>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korva {

/// A result that no quantity or amount can hold.
struct ArithmeticError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A quantity or an amount: fifteen digits before the point and four after, like the database's numeric(19,4).
/// Results are rounded half away from zero; one that does not fit throws ArithmeticError.
class Decimal {
public:
    static constexpr int kDigits = 15;
    static constexpr int kPlaces = 4;

    Decimal() = default;
    Decimal(int whole) : units_(Units{whole} * kOne) {}
    Decimal(double) = delete;

    /// Reads "-12.5". Nothing when the text is no number; ArithmeticError when it is too large.
    static std::optional<Decimal> parse(std::string_view text);

    /// The shortest exact text: "12.5", "3".
    std::string text() const;
    /// Rounded to exactly so many places: "12.50".
    std::string fixed(int places) const;
    Decimal rounded(int places) const;
    /// The part before the point.
    int whole() const;

    /// This × numerator ÷ denominator, rounded only once.
    Decimal scaled(Decimal numerator, Decimal denominator) const;

    Decimal operator-() const { return ofUnits(-units_); }
    friend Decimal operator+(Decimal a, Decimal b) { return ofUnits(a.units_ + b.units_); }
    friend Decimal operator-(Decimal a, Decimal b) { return ofUnits(a.units_ - b.units_); }
    friend Decimal operator*(Decimal a, Decimal b) { return a.scaled(b, 1); }
    friend Decimal operator/(Decimal a, Decimal b) { return a.scaled(1, b); }
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }

    friend auto operator<=>(const Decimal&, const Decimal&) = default;

private:
    __extension__ using Units = __int128;
    static constexpr Units kOne = 10'000;

    static Decimal ofUnits(Units units);
    static Units divideRounding(Units dividend, Units divisor);

    Units units_ = 0;
};

} // namespace korva
