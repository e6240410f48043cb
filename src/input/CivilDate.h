#pragma once
// Calendar dates of the proleptic Gregorian calendar as day numbers, so that elapsed
// time between two dates follows the calendar (leap years: every fourth year, except
// centuries not divisible by 400): the standard library's calendar, std::chrono's
// year_month_day and sys_days. Years from -32767 to 32767 (what std::chrono::year
// holds); a date outside them is not valid.

#include <chrono>
#include <cstdint>

namespace korvel {

inline constexpr bool IsCalendarYear(long year)
{
    return year >= static_cast<int>(std::chrono::year::min())
        && year <= static_cast<int>(std::chrono::year::max());
}

// Years outside the calendar's are not leap years.
inline constexpr bool IsLeapYear(long year)
{
    return IsCalendarYear(year) && std::chrono::year(static_cast<int>(year)).is_leap();
}

// Days in the month (1-12) of the year; 0 for a month outside 1-12 or a year outside
// the calendar's.
inline constexpr int DaysInMonth(long year, int month)
{
    if (month < 1 || month > 12 || !IsCalendarYear(year))
        return 0;
    const std::chrono::year_month_day_last last{std::chrono::year(static_cast<int>(year)) / month
                                                / std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

inline constexpr bool IsValidDate(long year, int month, int day)
{
    return day >= 1 && day <= DaysInMonth(year, month);
}

// Days from 1970-01-01 to the date (negative before it). The date must be valid.
inline constexpr std::int64_t DayNumber(long year, int month, int day)
{
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    return static_cast<std::int64_t>(std::chrono::sys_days(date).time_since_epoch().count());
}

} // namespace korvel
