#pragma once
// How a figure typed into a box becomes a number.
//
// Leading blanks are skipped; blanks, tabs and line feeds anywhere in the text are
// ignored; then the longest leading decimal number is taken: optional sign, digits,
// optional point and digits (the point is the separator whatever the locale; no
// exponent). Anything after it is ignored; text without a leading number gives 0.
// A number too large for a double gives +/- infinity (callers that divide or report
// check for it); one too small gives 0.

#include "state/Errors.h"

#include <string>
#include <string_view>

namespace korvel {

double ParseTypedNumber(std::string_view text);

// A typed number (as ParseTypedNumber gives it) taken as a figure of the analysis: one that
// did not fit in a double (an infinity) is refused, AnalysisError "<name> is too large", and
// a NaN (only from a caller that hands in its own double) "<name> is not a number", each
// naming figure as the one to correct. Returns value.
double TypedFigure(double value, const std::string& name, RefusedFigure figure);

// True when the whole text (blanks around allowed) is a plain decimal number:
// optional sign, digits with an optional point, or a point and digits. Used where a
// command-line value must be exactly a number.
bool IsPlainDecimal(std::string_view text);

} // namespace korvel
