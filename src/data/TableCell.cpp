#include "data/TableCell.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace korvel {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Checks the shape of a number with separator `point`, so that from_chars, which also
// takes "inf", "nan" and hexadecimal forms, sees only decimals.
bool isDecimalShape(std::string_view text, char point)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < n && isDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == point) {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < n && isDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    return i == n;
}

// Powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common cell, [-]digits[point digits] with at most 15 digits: the digits make an
// integer below 2^53 and the power of ten is exact, so one division rounds once and
// gives the correctly rounded double, the one from_chars gives. False for any other
// text, which takes the general way.
bool readShortDecimal(std::string_view text, char point, double& value)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    p += negative ? 1 : 0;
    std::uint64_t mantissa = 0;
    const char* const start = p;
    while (p != end && isDigit(*p))
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    long decimals = 0;
    const bool pointSeen = p != end && *p == point;
    if (pointSeen) {
        const char* const fraction = ++p;
        while (p != end && isDigit(*p))
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        decimals = p - fraction;
    }
    const long digits = (p - start) - (pointSeen ? 1 : 0);
    if (p != end || digits == 0 || digits > 15)
        return false;
    const double magnitude = static_cast<double>(mantissa) / ExactPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

bool IsMissingMarker(std::string_view text)
{
    return text.empty() || text == "NA" || text == "NaN" || text == "nan" || text == "." || text == "-";
}

CellKind ReadCell(std::string_view text, bool decimalComma, double& value)
{
    const char point = decimalComma ? ',' : '.';
    if (readShortDecimal(text, point, value))
        return CellKind::Number;
    if (IsMissingMarker(text))
        return CellKind::Missing;
    if (!isDecimalShape(text, point))
        return CellKind::Text;
    // from_chars takes neither a plus sign nor a comma.
    if (text.front() == '+')
        text.remove_prefix(1);
    char copy[64];
    if (decimalComma) {
        if (text.size() > sizeof copy)
            return CellKind::Text;
        std::memcpy(copy, text.data(), text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            if (copy[i] == ',')
                copy[i] = '.';
        text = std::string_view(copy, text.size());
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        return CellKind::OutOfRange;
    if (ec != std::errc() || end != text.data() + text.size())
        return CellKind::Text;
    return CellKind::Number;
}

} // namespace korvel
