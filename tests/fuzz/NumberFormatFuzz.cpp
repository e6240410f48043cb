// Fuzz target: the number texts. First byte even: the next eight bytes are any double,
// and NumberText, MessageNumber and the three patterns must give plain decimals (no
// exponent, no "nan" or "inf") that read back to the value within their rounding. First
// byte odd: the bytes spell a typed number of at most 15 significant digits, and
// parse -> NumberText -> parse must give the same double and the same digits.

#include "FuzzSupport.h"
#include "state/NumberFormat.h"
#include "state/TypedNumber.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

// Digits of a plain decimal without sign, leading and trailing zeros, and the place of
// the point: "0012.3400" -> ("1234", 2).
std::pair<std::string, long> significant(std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    std::string digits;
    long pointAt = -1;
    for (const char c : text) {
        if (c == '.')
            pointAt = static_cast<long>(digits.size());
        else
            digits += c;
    }
    if (pointAt < 0)
        pointAt = static_cast<long>(digits.size());
    const auto lead = digits.find_first_not_of('0');
    if (lead == std::string::npos)
        return {"", 0};
    const auto trail = digits.find_last_not_of('0');
    return {digits.substr(lead, trail - lead + 1), pointAt - static_cast<long>(lead)};
}

void checkPattern(double x, const char* pattern, int minDecimals, int maxDecimals)
{
    const std::string text = FormatPattern(x, pattern);
    const std::string where = std::string(pattern) + " of " + RoundTripText(x) + " gave '" + text + "'";
    require(IsPlainDecimal(text) && !showsNonFinite(text), where + ": not a plain decimal");
    require(text.find(' ') == std::string::npos && !text.starts_with('+'), where + ": stray character");
    const auto point = text.find('.');
    require(point != std::string::npos && point > (text[0] == '-' ? 1u : 0u),
            where + ": no digit before the point");
    const auto decimals = static_cast<int>(text.size() - point - 1);
    require(decimals >= minDecimals && decimals <= maxDecimals, where + ": decimals");
    require(decimals == minDecimals || text.back() != '0', where + ": trailing zero");
    // The largest doubles round at 15 digits to a text beyond the largest double; no
    // report figure comes near them.
    if (std::fabs(x) <= 1e308) {
        const double back = ParseTypedNumber(text);
        const double tolerance = 0.5 * std::pow(10.0, -maxDecimals) * (1 + 1e-9) + std::fabs(x) * 1e-14;
        require(std::fabs(back - x) <= tolerance, where + ": reads back as " + RoundTripText(back));
    }
    require(!text.starts_with('-') || x < 0, where + ": minus sign on a positive value");
}

void checkAnyDouble(double x)
{
    const std::string text = NumberText(x);
    const std::string where = "NumberText(" + RoundTripText(x) + ") = '" + text + "'";
    require(IsPlainDecimal(text) && !showsNonFinite(text), where + ": not a plain decimal");
    require(text.find(' ') == std::string::npos, where + ": blank");
    require(significant(text).first.size() <= 15, where + ": more than 15 significant digits");
    require(text.find('.') == std::string::npos || (text.back() != '0' && text.back() != '.'),
            where + ": trailing zero");
    const double back = ParseTypedNumber(text);
    const bool underflow = std::fabs(x) < DBL_MIN && back == 0;
    require(std::fabs(back - x) <= std::fabs(x) * 1e-14 || underflow,
            where + ": reads back as " + RoundTripText(back));

    const std::string message = MessageNumber(x);
    require(message == (text.starts_with('-') ? text : " " + text),
            "MessageNumber(" + RoundTripText(x) + ")");

    checkPattern(x, "#0.0#", 1, 2);
    checkPattern(x, "#0.0##", 1, 3);
    checkPattern(x, "0.0##", 1, 3);
}

void checkTypedRoundTrip(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return;
    // Byte 0: sign and the place of the point; bytes 1..15: the digits.
    const bool negative = data[0] & 1;
    const int pointAt = static_cast<int>(data[1]) * 3 - 380; // -380 .. 385 digits from the left
    std::string digits;
    for (std::size_t i = 2; i < size && digits.size() < 15; ++i)
        digits += static_cast<char>('0' + data[i] % 10);
    std::string typed = negative ? "-" : "";
    if (pointAt <= 0)
        typed += "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
    else if (pointAt >= static_cast<int>(digits.size()))
        typed += digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
    else
        typed += digits.substr(0, static_cast<std::size_t>(pointAt)) + "."
            + digits.substr(static_cast<std::size_t>(pointAt));

    const double x = ParseTypedNumber(typed);
    if (!std::isfinite(x))
        return; // beyond a double: the parser says so with an infinity
    const std::string text = NumberText(x);
    const double back = ParseTypedNumber(text);
    require(std::memcmp(&back, &x, sizeof x) == 0 || (x == 0 && back == 0),
            "'" + typed + "' -> " + text + " reads back differently");
    if (std::fabs(x) >= DBL_MIN)
        require(significant(text) == significant(typed), "'" + typed + "' written back as " + text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0) {
        double x = 0;
        if (size < 1 + sizeof x)
            return 0;
        std::memcpy(&x, data + 1, sizeof x);
        if (std::isfinite(x))
            checkAnyDouble(x);
    } else {
        checkTypedRoundTrip(data + 1, size - 1);
    }
    return 0;
}
