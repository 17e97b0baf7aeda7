#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace korva {

/// A calendar day, or no date. No date sorts before every day.
class Date {
public:
    Date() = default;
    /// No date when there is no such day.
    Date(int year, int month, int day);

    static Date today();
    /// Reads the year-month-day that a text begins with; no date when it begins with anything else.
    static Date ofIso(std::string_view text);
    /// Day 1 is 1 January of the year 1. No date for a number outside the years 1 to 9999.
    static Date ofDayNumber(int number);

    bool empty() const { return number_ == 0; }
    int dayNumber() const { return number_; }
    int year() const;
    int month() const;
    int day() const;

    /// Year-month-day, as the database takes it; empty for no date.
    std::string iso() const;
    /// Day-month-year, as people read it; empty for no date.
    std::string shown() const;

    bool within(Date first, Date last) const { return first <= *this && *this <= last; }
    Date operator+(int days) const { return empty() ? *this : ofDayNumber(number_ + days); }
    Date operator-(int days) const { return *this + -days; }
    friend auto operator<=>(const Date&, const Date&) = default;

private:
    int number_ = 0;
};

/// A time of day to the second, or no time. Midnight is a time.
class Time {
public:
    Time() = default;
    /// No time when the clock has no such reading.
    Time(int hour, int minute, int second = 0);

    /// Reads hours:minutes with optional seconds, also from the end of a date-time; fractions of a second are dropped.
    static Time ofIso(std::string_view text);

    bool empty() const { return seconds_ < 0; }
    int hour() const { return seconds_ / 3600; }
    int minute() const { return seconds_ / 60 % 60; }
    int second() const { return seconds_ % 60; }

    /// Hours:minutes:seconds; empty for no time.
    std::string iso() const;

    friend auto operator<=>(const Time&, const Time&) = default;

private:
    int seconds_ = -1;
};

} // namespace korva
