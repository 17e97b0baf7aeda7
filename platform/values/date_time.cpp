/*
 * Turns calendar days and clock times into single integers and back, with 0 standing for no date
 * and -1 for no time. A constructor given a part out of range leaves that default alone. The ISO
 * readers rely on this: digitsAt answers -1 for missing digits, and the constructor then yields an
 * empty value instead of an error.
 */
#include "date_time.h"

#include "text.h"

#include <chrono>
#include <ctime>
#include <fmt/core.h>

namespace korva {
namespace {

constexpr int kDayNumberOf1970 = 719'163;
constexpr int kLastDayNumber = 3'652'059;

// Number 0 would come out as 31 December of the year 0, so iso() and shown() test empty() first.
std::chrono::year_month_day civil(int dayNumber) {
    return std::chrono::sys_days(std::chrono::days(dayNumber - kDayNumberOf1970));
}

/// The number written in exactly these positions, or -1.
int digitsAt(std::string_view text, size_t start, size_t count) {
    if (start + count > text.size() || !allDigits(text.substr(start, count)))
        return -1;
    return std::stoi(std::string(text.substr(start, count)));
}

} // namespace

Date::Date(int year, int month, int day) {
    // Ranges come first because chrono keeps month and day in a type too small for every int; ok()
    // then refuses days such as 30 February.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return;
    const auto date = std::chrono::year(year) / month / day;
    if (date.ok())
        number_ = static_cast<int>(std::chrono::sys_days(date).time_since_epoch().count()) + kDayNumberOf1970;
}

Date Date::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Date Date::ofIso(std::string_view text) {
    return {digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2)};
}

Date Date::ofDayNumber(int number) {
    Date date;
    if (number >= 1 && number <= kLastDayNumber)
        date.number_ = number;
    return date;
}

int Date::year() const {
    return static_cast<int>(civil(number_).year());
}

int Date::month() const {
    return static_cast<int>(static_cast<unsigned>(civil(number_).month()));
}

int Date::day() const {
    return static_cast<int>(static_cast<unsigned>(civil(number_).day()));
}

std::string Date::iso() const {
    return empty() ? "" : fmt::format("{:04}-{:02}-{:02}", year(), month(), day());
}

std::string Date::shown() const {
    return empty() ? "" : fmt::format("{:02}-{:02}-{:04}", day(), month(), year());
}

Time::Time(int hour, int minute, int second) {
    if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60)
        seconds_ = hour * 3600 + minute * 60 + second;
}

Time Time::ofIso(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return {};
    // Keeps two characters before the first colon, so "2024-05-01 13:45:10.5" becomes "13:45:10.5"
    // and the digits sit at 0, 3 and 6.
    text.remove_prefix(colon - 2);
    return {digitsAt(text, 0, 2), digitsAt(text, 3, 2), text.size() > 5 ? digitsAt(text, 6, 2) : 0};
}

std::string Time::iso() const {
    return empty() ? "" : fmt::format("{:02}:{:02}:{:02}", hour(), minute(), second());
}

} // namespace korva
