/*
 * Turns values into the text shown in a field, and typed text back into values. The constructor,
 * of and within settle the type, size, places, sign and long form; width, format and read follow
 * these without changing them. read passes numbers to readNumber, and dates and times to helpers
 * that split the text into pieces and give an empty result when the pieces do not fit. Bad typing
 * comes back as a problem text in the Reading, whereas an unknown notation throws.
 */
#include "picture.h"

#include "text.h"

#include <algorithm>
#include <fmt/core.h>
#include <stdexcept>

namespace korva {
namespace {

// Nine digits reach 999,999,999, which a 32-bit int holds; ten could pass its limit of
// 2,147,483,647.
constexpr int kIntegerDigits = 9;
constexpr size_t kCharactersQuoted = 30;

// Works leftwards from the point: 1234567.89 becomes 1234,567.89 and then 1,234,567.89. The number
// must contain a point, because without one the insert would throw; format calls this only when
// there are places. Starting behind the sign keeps -123.45 from becoming -,123.45.
std::string withThousands(std::string number) {
    const size_t firstDigit = number.starts_with('-') ? 1 : 0;
    for (size_t end = number.find('.'); end > firstDigit + 3; end -= 3)
        number.insert(end - 3, ",");
    return number;
}

/// Whatever was pasted into a field, the message about it must fit on the screen.
std::string inQuotes(std::string_view typed) {
    const std::string start = firstCharacters(typed, kCharactersQuoted);
    return fmt::format("\"{}{}\"", start, start.size() < typed.size() ? "..." : "");
}

/// Drops thousands separators, but only where they group in threes: "1,5" must not become fifteen.
std::string withoutThousands(std::string_view typed) {
    // Only commas before the point are looked at: "1,234.5" gives the groups 1 and 234, and ".5"
    // is put back at the end. The first group may have any length but must not be empty.
    const size_t point = std::min(typed.find('.'), typed.size());
    const std::vector<std::string> groups = split(typed.substr(0, point), ",");
    std::string number = groups.front();
    for (size_t i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3 || groups.front().empty())
            return std::string(typed);
        number += groups[i];
    }
    return number.append(typed.substr(point));
}

/// The numbers of a date or time typed with any of the usual separators; nothing when a piece is no number.
std::vector<int> numbersOf(const std::vector<std::string>& pieces) {
    std::vector<int> numbers;
    for (const std::string& piece : pieces) {
        // The empty piece needs its own test because allDigits accepts it, and std::stoi would
        // throw on it. Four digits at most also keep std::stoi within range.
        if (piece.empty() || piece.size() > 4 || !allDigits(piece))
            return {};
        numbers.push_back(std::stoi(piece));
    }
    return numbers.size() <= 3 ? numbers : std::vector<int>{};
}

/// Clerks type "26", "2612", "261226", "26/12" or the full date; what is left out is taken from today.
Date readDate(const std::string& typed, bool yearFirst) {
    // Digits without separators are cut by their count. Eight digits start with the year only if
    // the picture does: 20261226 there, 26122026 otherwise.
    std::vector<std::string> pieces = split(typed, "-/. ");
    if (pieces.size() == 1 && yearFirst && typed.size() == 8)
        pieces = {typed.substr(0, 4), typed.substr(4, 2), typed.substr(6)};
    else if (pieces.size() == 1 && (typed.size() == 6 || typed.size() == 8))
        pieces = {typed.substr(0, 2), typed.substr(2, 2), typed.substr(4)};
    else if (pieces.size() == 1 && typed.size() == 4)
        pieces = {typed.substr(0, 2), typed.substr(2)};

    // A year written out shows the order, whichever the picture prefers.
    if (pieces.front().size() == 4 || (yearFirst && pieces.back().size() != 4))
        std::reverse(pieces.begin(), pieces.end());
    // From here the order is day, month, year. With the year first, "1226" was cut into 12 and 26
    // and reversed, so it means the 26th of December.
    const std::vector<int> numbers = numbersOf(pieces);
    // The year must have two or four digits; 126 or 6 would be ambiguous. numbersOf returns one
    // number for each piece, so pieces[2] exists whenever there are three numbers.
    if (numbers.empty() || (numbers.size() == 3 && pieces[2].size() != 2 && pieces[2].size() != 4))
        return {};
    const Date today = Date::today();
    const int year = numbers.size() < 3 ? today.year() : numbers[2] + (pieces[2].size() == 2 ? 2000 : 0);
    return {year, numbers.size() < 2 ? today.month() : numbers[1], numbers[0]};
}

/// "8", "830", "08:30" and "8.30.15" are all times.
Time readTime(std::string typed) {
    // Colons go in from the right, so the hour may have a single digit: "830" becomes 8:30, and
    // "083015" becomes 0830:15 and then 08:30:15.
    if (allDigits(typed))
        for (size_t end = typed.size(); end > 2; end -= 2)
            typed.insert(end - 2, ":");
    std::vector<int> numbers = numbersOf(split(typed, ":. "));
    if (numbers.empty())
        return {};
    // There are at most three numbers, so this only adds zeros: "8" becomes 8:00:00.
    numbers.resize(3);
    return {numbers[0], numbers[1], numbers[2]};
}

} // namespace

Picture::Picture(std::string_view notation) {
    const std::string code = upper(notation);
    if (code == "D6-" || code == "D10-") {
        type_ = Type::Date;
        long_ = code == "D10-";
    } else if (code == "T1" || code == "T4") {
        type_ = Type::Time;
        long_ = code == "T4";
    } else if (code.starts_with('S')) {
        size_ = std::stoi(code.substr(1));
    } else if (code.starts_with('N')) {
        signed_ = code.starts_with("N-");
        const std::vector<std::string> sizes = split(code.substr(signed_ ? 2 : 1), ".");
        places_ = sizes.size() > 1 ? std::stoi(sizes[1]) : 0;
        type_ = places_ > 0 ? Type::Decimal : Type::Integer;
        // The notation counts positions, while size_ counts digits before the point. In n-10.2 the
        // point and two places take three positions and the sign takes one, which leaves 6 digits.
        const int digits = std::stoi(sizes[0]) - (places_ > 0 ? places_ + 1 : 0) - (signed_ ? 1 : 0);
        size_ = std::clamp(digits, 1, Decimal::kDigits);
    } else {
        throw std::invalid_argument("Not a picture: " + code);
    }
}

Picture Picture::of(Type type, int size, int places) {
    Picture picture;
    picture.type_ = type;
    picture.size_ = size;
    picture.signed_ = picture.numeric();
    // A text keeps size 0, which means no limit, but a number needs a real count since readNumber
    // compares with it.
    if (picture.numeric() && size == 0)
        picture.size_ = type == Type::Integer ? kIntegerDigits : Decimal::kDigits;
    if (type == Type::Decimal)
        picture.places_ = places;
    return picture;
}

Picture Picture::within(const Picture& room) const {
    Picture picture = *this;
    // Characters of a text and digits of a number are different measures, so a size narrows only
    // its own sort. A text of 40 within one of 15 gets 15; without a size of its own it takes the
    // room's.
    if (room.size_ > 0 && numeric() == room.numeric())
        picture.size_ = size_ == 0 ? room.size_ : std::min(size_, room.size_);
    return picture;
}

int Picture::width() const {
    switch (type_) {
    case Type::Integer:
        return size_ + (signed_ ? 1 : 0);
    case Type::Decimal:
        // Counts sign, digits, separators, point and places. For n-10.2 that is 1 + 6 + 1 + 1 + 2
        // = 11, the length of -123,456.78.
        return size_ + (signed_ ? 1 : 0) + (size_ - 1) / 3 + 1 + places_;
    case Type::Date:
        return 10;
    case Type::Time:
        return long_ ? 8 : 5;
    case Type::Text:
        break;
    }
    return size_;
}

std::string Picture::format(const Value& value) const {
    if (value.null())
        return {};
    switch (type_) {
    case Type::Integer:
    case Type::Decimal:
        return places_ > 0 ? withThousands(value.decimal().fixed(places_)) : value.decimal().fixed(0);
    case Type::Date:
        return long_ ? value.date().iso() : value.date().shown();
    case Type::Time:
        // The width doubles as the cut: five characters drop the seconds, eight keep them.
        return value.time().iso().substr(0, width());
    case Type::Text:
        break;
    }
    return value.text();
}

Picture::Reading Picture::read(std::string_view typed) const {
    if (type_ == Type::Text) {
        // Text from a fixed buffer may have a NUL and remains behind it, so it ends there. Blanks
        // at the front are kept, unlike in the other types.
        const std::string_view text = withoutTrailingBlanks(typed.substr(0, typed.find('\0')));
        return {size_ > 0 ? firstCharacters(text, size_) : std::string(text)};
    }
    const std::string text(trimmed(typed));
    if (numeric())
        return readNumber(text.empty() ? "0" : text);
    // An empty date or time is a valid entry and reads as NULL, without a problem; an empty number
    // has already read as 0.
    if (text.empty())
        return {};
    if (type_ == Type::Date) {
        const Date date = readDate(text, long_);
        return {date, date.empty()
                          ? fmt::format("{} is not a date.|Type it like {}.", inQuotes(text), format(Date::today()))
                          : ""};
    }
    const Time time = readTime(text);
    return {time, time.empty() ? fmt::format("{} is not a time.|Type it like {}.", inQuotes(text), format(Time(14, 30)))
                               : ""};
}

Picture::Reading Picture::readNumber(std::string_view typed) const {
    const Reading tooLarge{{}, fmt::format("The number is too large.|It may have {} digits before the point.", size_)};
    try {
        const std::optional<Decimal> number = Decimal::parse(withoutThousands(typed));
        if (!number)
            return {{}, fmt::format("{} is not a number.", inQuotes(typed))};
        if (*number < 0 && !signed_)
            return {{}, "The number cannot be negative."};
        const Decimal kept = number->rounded(places_);
        // With no places, a fraction such as 1.5 is refused instead of being rounded silently.
        if (places_ == 0 && kept != *number)
            return {{}, fmt::format("{} is not a whole number.", inQuotes(typed))};
        // Without the sign, the position of the point equals the number of digits before it:
        // 1234.56 has it at 4. The rounded number is measured, so a digit gained by rounding
        // counts too.
        const std::string digits = (kept < 0 ? -kept : kept).fixed(Decimal::kPlaces);
        return static_cast<int>(digits.find('.')) > size_ ? tooLarge : Reading{kept};
    } catch (const ArithmeticError&) {
        return tooLarge;
    }
}

} // namespace korva
