#pragma once
// What a value field of a table holds: a number, a missing value, or text.
//
// Missing: an empty field, NA, NaN, nan, "." or "-", and the spreadsheet markers N/A,
// n/a, #N/A and NULL. A number: optional sign, digits
// with an optional decimal separator and digits (or the separator and digits), and an
// optional exponent; the separator is the point, or with decimalComma the comma (a
// point is then refused, so that 1.234,5 is not misread). Infinities, "nan" spelled
// otherwise and numbers beyond what a double holds are not numbers.

#include <string_view>

namespace korvel {

enum class CellKind
{
    Number,
    Missing,
    OutOfRange, // a number too large or too small for a double
    Text
};

bool IsMissingMarker(std::string_view text);

// Reads text (blanks around it already removed) into value when it is a number.
CellKind ReadCell(std::string_view text, bool decimalComma, double& value);

} // namespace korvel
