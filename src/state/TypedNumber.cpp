#include "state/TypedNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace korvel {

namespace {
bool isIgnored(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

double ParseTypedNumber(std::string_view text)
{
    // Collect the leading number with the ignored characters left out.
    std::string number;
    std::size_t i = 0;
    auto skipIgnored = [&] {
        while (i < text.size() && isIgnored(text[i]))
            ++i;
    };
    skipIgnored();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (;; ++i) {
        skipIgnored();
        if (i >= text.size())
            break;
        const char c = text[i];
        if (isDigit(c)) {
            number += c;
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            number += c;
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    double value = 0.0;
    const auto [end, ec]
        = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Either too large or too small: tell them apart by the leading digits.
        const auto firstNonZero = number.find_first_not_of("0.");
        const auto point = number.find('.');
        const bool large
            = firstNonZero != std::string::npos && (point == std::string::npos || firstNonZero < point);
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

double TypedFigure(double value, const std::string& name, RefusedFigure figure)
{
    // ParseTypedNumber gives an infinity for a figure beyond the range of a double.
    if (std::isinf(value))
        throw AnalysisError(name + " is too large", figure);
    if (std::isnan(value))
        throw AnalysisError(name + " is not a number", figure);
    return value;
}

bool IsPlainDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            digits = true;
        }
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    return digits && i == text.size();
}

} // namespace korvel
