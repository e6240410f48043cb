#pragma once
// How the options of the table reader are written by the command line and by the
// language bindings, and the check of their combination.

#include "input/TableReader.h"

#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// ",", "comma", ";", "semicolon", a tab or "tab"; nothing for any other text.
std::optional<char> DelimiterFromText(std::string_view text);

// "dmy" or "mdy"; nothing for any other text.
std::optional<DateOrder> DateOrderFromText(std::string_view text);

// "local" or "elapsed" (ClockName's); nothing for any other text.
std::optional<TableClock> ClockFromText(std::string_view text);

// The refusal of a combination of table options, empty when they go together: a
// decimal comma needs ';' or tab as the delimiter.
std::string TableOptionsFault(const TableOptions& options);

} // namespace korvel
