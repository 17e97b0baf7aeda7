#pragma once

#include "value.h"

#include <string>
#include <string_view>

namespace korva {

/// How a value is shown and typed.
///
///   s15            a text of up to 15 characters
///   n3, n-10.2     a number in so many positions; a minus allows a sign, and places follow the point
///   d6-, d10-      a date as day-month-year, as year-month-day
///   t1, t4         a time as hours:minutes, as hours:minutes:seconds
class Picture {
public:
    Picture() = default;
    Picture(std::string_view notation);
    Picture(const char* notation) : Picture(std::string_view(notation)) {}

    /// The picture of a field about which only its type and size are known. Size 0 means "as large as the type".
    static Picture of(Type type, int size = 0, int places = Decimal::kPlaces);

    /// This picture, accepting no more than `room` does.
    Picture within(const Picture& room) const;

    Type type() const { return type_; }
    bool numeric() const { return type_ == Type::Integer || type_ == Type::Decimal; }
    /// The characters that a text may have (0: any number), or that the other types need to be shown.
    int width() const;

    std::string format(const Value& value) const;

    /// What a typed text means, or else why it means nothing.
    struct Reading {
        Value value;
        std::string problem;
    };
    Reading read(std::string_view typed) const;

private:
    Reading readNumber(std::string_view typed) const;

    Type type_ = Type::Text;
    int size_ = 0; ///< Characters of a text; digits before the point of a number.
    int places_ = 0;
    bool signed_ = false;
    bool long_ = false; ///< A date with the year first; a time with seconds.
};

} // namespace korva
