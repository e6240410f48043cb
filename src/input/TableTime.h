#pragma once
// The forms a time may take in a table field, read without any reference to a locale.
//
//   date and clock   YYYY-MM-DD[T| ]hh:mm[:ss[.f...]]   DD/MM/YYYY hh:mm[:ss]
//                    MM/DD/YYYY hh:mm[:ss]                DD.MM.YYYY hh:mm[:ss]
//   date alone       YYYY-MM-DD, DD/MM/YYYY, MM/DD/YYYY, DD.MM.YYYY (midnight)
//   clock alone      hh:mm[:ss[.f...]]
// A clock may be followed by AM or PM (hours 1-12), and by Z or an offset +hh:mm,
// -hh:mm, +hhmm or +hh from universal time; an offset may be followed by the zone's
// name in brackets, "+0100 [Europe/London]" (the offset gives the time). Seconds may be
// followed by milliseconds after a colon, "13:00:00:250". Months and days may have one or two digits
// except in the ISO form. Hours run 0-23, minutes and seconds 0-59.
//
// Slash dates are scanned without an order; ResolveDate applies the order the whole
// table was found to follow (DD.MM.YYYY is always day first).

#include <cstdint>
#include <string_view>

namespace korvel {

enum class DateOrder
{
    Undecided, // slash dates in the table must be checked against both orders
    DayMonth,
    MonthDay
};

enum class DateStyle
{
    None,
    Iso, // YYYY-MM-DD
    Slash, // DD/MM/YYYY or MM/DD/YYYY
    Dot // DD.MM.YYYY
};

// A time as written, before the calendar is applied.
struct WrittenTime
{
    DateStyle date = DateStyle::None;
    long year = 0;
    int dateFirst = 0; // ISO: month; slash and dot: the first number
    int dateSecond = 0; // ISO: day; slash and dot: the second number
    bool hasClock = false;
    long secondOfDay = 0; // whole seconds since midnight of the clock written
    double fraction = 0; // of a second, 0 <= fraction < 1
    bool hasOffset = false;
    long offsetSeconds = 0; // local time minus universal time
};

// Reads text (blanks around it already removed) as one of the forms; false when it
// is none of them or a clock field is out of range. Dates are checked against the
// calendar only when their order is known (ISO and dot dates).
bool ScanTime(std::string_view text, WrittenTime& out);

// The day number (days from 1970-01-01) of a scanned date under the order (ignored
// for ISO and dot dates; must not be Undecided for slash dates); false when that
// reading is no date of the calendar.
bool ResolveDate(const WrittenTime& time, DateOrder order, std::int64_t& dayNumber);

} // namespace korvel
