#pragma once
// Number texts of the reports and messages. None of them uses the locale: the
// decimal separator is always a point.

#include <string>
#include <string_view>

namespace korvel {

// Formats value with one of the patterns "#0.0#", "#0.0##", "0.0##" (any pattern of
// the form [#]0.0[0...][#...]): at least one digit before the point, as many
// decimals as the pattern has '0's after the point, more up to its length where they
// are not trailing zeros. The value is first written at 15 significant digits, and
// that decimal form is rounded half away from zero to the last shown digit (so 2.675
// shows as 2.68 with "#0.0#"). A value that rounds to zero shows without a minus sign.
// Not-finite values give "nan", "inf" or "-inf"; the analysis never hands them over.
std::string FormatPattern(double value, std::string_view pattern);

// General number form: plain decimal notation (never an exponent), at most 15
// significant digits, no trailing zeros, no point without decimals, at least one
// digit before the point. ParseTypedNumber reads it back to the same number for every
// number typed with at most 15 significant digits. 8.50 -> "8.5", 7.0 -> "7".
std::string NumberText(double value);

// Number in a message: one leading blank for zero and positive numbers, "-" for
// negative ones, then NumberText. 240 -> " 240", 1440/7 -> " 205.714285714286".
std::string MessageNumber(double value);

// Shortest text that reads back to exactly the same double (std::to_chars), for
// machine-readable output.
std::string RoundTripText(double value);

// Shortest text in plain decimal notation (never an exponent) that reads back to
// exactly the same double, by ParseTypedNumber too: the text to put in a box for a
// number handed over by a program. 24 -> "24", 1e-5 -> "0.00001". Finite values only.
std::string PlainRoundTripText(double value);

} // namespace korvel
