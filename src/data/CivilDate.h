#pragma once
// Calendar dates of the proleptic Gregorian calendar as day numbers, so that elapsed
// time between two dates follows the calendar (leap years: every fourth year, except
// centuries not divisible by 400).

#include <cstdint>

namespace korvel {

inline constexpr bool IsLeapYear(long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days in the month (1-12) of the year; 0 for a month outside 1-12.
inline constexpr int DaysInMonth(long year, int month)
{
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

inline constexpr bool IsValidDate(long year, int month, int day)
{
    return day >= 1 && day <= DaysInMonth(year, month);
}

// Days from 1970-01-01 to the date (negative before it). The date must be valid.
// Counts whole 400-year eras of 146097 days, then the day of the era with March as
// the first month, so that the leap day falls at the end of a counted year.
inline constexpr std::int64_t DayNumber(long year, int month, int day)
{
    const long y = month <= 2 ? year - 1 : year;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    const long monthFromMarch = month > 2 ? month - 3 : month + 9;
    const long dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

} // namespace korvel
