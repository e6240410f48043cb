#pragma once
// Plain decimals read eight bytes at a time, as one 64-bit word: which bytes are digits,
// and the value of a run of digits, without a branch per byte.
//
// Exactness: as ReadPlainDecimal (PlainDecimal.h), the integer of the digits is exact
// and one correctly rounded division by an exact power of ten gives the value.

#include "input/PlainDecimal.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace korvel {

inline constexpr std::uint64_t WordOnes = 0x0101010101010101;
inline constexpr std::uint64_t WordHigh = 0x8080808080808080;

// Eight bytes as one little-endian word, whatever the host's order.
inline std::uint64_t LoadWord(const char* p)
{
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// 0x80 in each byte of t, a word with '0' taken off each byte by XOR, that was not a
// digit, exactly: a digit's byte is its value 0 to 9; 0x76 added to the low seven bits
// reaches 0x80 from 10 on, and t itself has 0x80 for bytes from 0x80. No sum leaves its
// byte.
[[gnu::always_inline]] inline std::uint64_t NotDigitsOfOffset(std::uint64_t t)
{
    return (((t & ~WordHigh) + 0x7676767676767676) | t) & WordHigh;
}

inline std::uint64_t NotDigits(std::uint64_t word)
{
    return NotDigitsOfOffset(word ^ (WordOnes * '0'));
}

// The first `count` (0 to 8) bytes of a word.
inline std::uint64_t FirstBytes(std::uint64_t word, long count)
{
    return count >= 8 ? word : word & ((std::uint64_t{1} << (8 * count)) - 1);
}

// The value of the first `count` (1 to 8) bytes of word, all digits, the first the most
// significant: the digits are moved to the top bytes (zeros before them; a borrow from
// a later non-digit byte only ever goes up and out), then pairs, quadruples and halves
// are combined by multiplication, none leaving its lane.
inline std::uint64_t DigitsValue(std::uint64_t word, int count)
{
    std::uint64_t digits = (word - WordOnes * '0') << (8 * (8 - count));
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FF;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFF;
    return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFF;
}

// ReadPlainDecimal, the same result to the bit, for a decimal whose digits and point
// lie in the eight bytes after its sign, read from that one word when those bytes are
// before last; any other text goes to ReadPlainDecimal.
[[gnu::always_inline]] inline const char* ReadShortDecimal(const char* first, const char* last, char point,
                                                           double& value)
{
    const bool negative = first != last && *first == '-';
    const char* const p = first != last && (*first == '-' || *first == '+') ? first + 1 : first;
    if (last - p < 8)
        return ReadPlainDecimal(first, last, point, value);
    const std::uint64_t word = LoadWord(p);
    std::uint64_t others = NotDigits(word);
    if (others == 0)
        return ReadPlainDecimal(first, last, point, value);
    const int whole = std::countr_zero(others) / 8;
    if (whole == 0)
        return nullptr;
    if (static_cast<char>(word >> (8 * whole)) != point) {
        const auto magnitude = static_cast<double>(DigitsValue(word, whole));
        value = negative ? -magnitude : magnitude;
        return p + whole;
    }
    others &= others - 1;
    if (others == 0)
        return ReadPlainDecimal(first, last, point, value);
    const int stop = std::countr_zero(others) / 8;
    const int decimals = stop - whole - 1;
    if (decimals == 0)
        return nullptr;
    // The point taken out: the decimals moved down one byte onto it.
    const std::uint64_t digits
        = FirstBytes(word, whole) | ((word >> 8) & ~FirstBytes(~std::uint64_t{0}, whole));
    const double magnitude = static_cast<double>(DigitsValue(digits, stop - 1))
        / ExactPowersOfTen[static_cast<std::size_t>(decimals)];
    value = negative ? -magnitude : magnitude;
    return p + stop;
}

} // namespace korvel
