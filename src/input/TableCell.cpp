#include "input/TableCell.h"

#include "input/PlainDecimal.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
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

} // namespace

bool IsMissingMarker(std::string_view text)
{
    // The markers R, pandas and spreadsheets write for a value that is not there.
    static constexpr std::string_view Markers[]
        = {"NA", "NaN", "nan", ".", "-", "N/A", "n/a", "#N/A", "NULL"};
    return text.empty() || std::find(std::begin(Markers), std::end(Markers), text) != std::end(Markers);
}

CellKind ReadCell(std::string_view text, bool decimalComma, double& value)
{
    const char point = decimalComma ? ',' : '.';
    const char* const textEnd = text.data() + text.size();
    double quick = 0;
    const char* const stop = ReadPlainDecimal(text.data(), textEnd, point, quick);
    if (stop != nullptr && stop == textEnd) {
        value = quick;
        return CellKind::Number;
    }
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
