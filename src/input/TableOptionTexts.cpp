/*
 * Turns the texts of the table options into their typed values, an empty optional standing for an
 * unknown text, and checks whether a set of options can be used together.
 */
#include "input/TableOptionTexts.h"

namespace korvel {

std::optional<char> DelimiterFromText(std::string_view text)
{
    if (text == "," || text == "comma")
        return ',';
    if (text == ";" || text == "semicolon")
        return ';';
    if (text == "\t" || text == "tab")
        return '\t';
    return std::nullopt;
}

std::optional<DateOrder> DateOrderFromText(std::string_view text)
{
    if (text == "dmy")
        return DateOrder::DayMonth;
    if (text == "mdy")
        return DateOrder::MonthDay;
    return std::nullopt;
}

std::optional<TableClock> ClockFromText(std::string_view text)
{
    // The spellings come from ClockName, so the two cannot drift apart; a new TableClock is
    // accepted here once it joins this list.
    for (const TableClock clock : {TableClock::Local, TableClock::Elapsed})
        if (text == ClockName(clock))
            return clock;
    return std::nullopt;
}

std::string TableOptionsFault(const TableOptions& options)
{
    if (options.decimalComma && options.delimiter == ',')
        return "a decimal comma needs ';' or tab as the delimiter";
    return {};
}

} // namespace korvel
