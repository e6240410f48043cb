#pragma once
// The quick reading of a plain decimal, [sign] digits [point digits], shared by the
// readers of data files and of table cells.
//
// Method: with at most 19 digits whose integer m is at most 2^53 and at most 22
// decimals, m and 10^k are exact doubles and one correctly rounded division gives the
// correctly rounded value, the very double from_chars gives (Clinger's fast path).
// Any other text is left to the caller's general way.

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvel {

// Powers of ten that a double holds exactly.
inline constexpr std::array<double, 23> ExactPowersOfTen
    = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Reads a plain decimal with separator `point` from first, stopping at the first byte
// (before last) that does not belong to it. Returns where it stopped, or null when the
// text there is no plain decimal read exactly this way (at least one digit before the
// point and one after it). The caller decides whether the stop ends the field.
inline const char* ReadPlainDecimal(const char* first, const char* last, char point, double& value)
{
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+'))
        ++p;
    // Digits beyond the 19th may wrap the integer around; such fields are refused below.
    std::uint64_t mantissa = 0;
    const auto readDigits = [&p, last, &mantissa] {
        for (; p != last; ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (digit > 9)
                break;
            mantissa = mantissa * 10 + digit;
        }
    };
    const char* const wholeStart = p;
    readDigits();
    const long whole = p - wholeStart;
    if (whole == 0)
        return nullptr;
    long decimals = 0;
    if (p != last && *p == point) {
        const char* const fractionStart = ++p;
        readDigits();
        decimals = p - fractionStart;
        if (decimals == 0)
            return nullptr;
    }
    constexpr std::uint64_t ExactLimit = std::uint64_t{1} << 53;
    if (whole + decimals > 19 || mantissa > ExactLimit || decimals > 22)
        return nullptr;
    const double magnitude
        = static_cast<double>(mantissa) / ExactPowersOfTen[static_cast<std::size_t>(decimals)];
    value = negative ? -magnitude : magnitude;
    return p;
}

} // namespace korvel
