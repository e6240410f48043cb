#include "state/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace korvel {

namespace {

// A finite value as its decimal digits at 15 significant digits:
// value = 0.d1d2...d15 x 10^exponent (digits without leading zeros unless all zero).
struct Decimal
{
    bool negative = false;
    std::string digits; // "d1d2...": significant digits
    int pointPos = 0; // the point stands after this many digits (may be <= 0 or > size)
};

Decimal toDecimal15(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    char buf[64];
    const auto res
        = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr);
    // s is "d.dddddddddddddde[+-]xx"
    const auto e = s.find('e');
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.pointPos = std::atoi(s.c_str() + e + 1) + 1;
    if (value == 0.0)
        d.pointPos = 1;
    return d;
}

// Integer and fraction digits of d, the fraction padded with zeros to at least `decimals`.
void split(const Decimal& d, std::string& integer, std::string& fraction)
{
    if (d.pointPos <= 0) {
        integer = "0";
        fraction = std::string(static_cast<std::size_t>(-d.pointPos), '0') + d.digits;
    } else if (d.pointPos >= static_cast<int>(d.digits.size())) {
        integer = d.digits + std::string(d.pointPos - d.digits.size(), '0');
        fraction.clear();
    } else {
        integer = d.digits.substr(0, d.pointPos);
        fraction = d.digits.substr(d.pointPos);
    }
    const auto nz = integer.find_first_not_of('0');
    integer = nz == std::string::npos ? "0" : integer.substr(nz);
}

// Adds one to the decimal string of digits; returns true on a carry out of the top.
bool increment(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            return false;
        }
    }
    return true;
}

std::string nonFinite(double value)
{
    if (std::isnan(value))
        return "nan";
    return value < 0 ? "-inf" : "inf";
}

std::string stripTrailingZeros(std::string fraction, std::size_t keep)
{
    while (fraction.size() > keep && fraction.back() == '0')
        fraction.pop_back();
    return fraction;
}

} // namespace

std::string FormatPattern(double value, std::string_view pattern)
{
    const auto point = pattern.find('.');
    if (point == std::string_view::npos)
        throw std::invalid_argument("number pattern without a point");
    const auto decimalsPart = pattern.substr(point + 1);
    const std::size_t minDecimals = decimalsPart.find_first_not_of('0') == std::string_view::npos
        ? decimalsPart.size()
        : decimalsPart.find_first_not_of('0');
    const std::size_t maxDecimals = decimalsPart.size();
    if (!std::isfinite(value))
        return nonFinite(value);

    const Decimal d = toDecimal15(value);
    std::string integer, fraction;
    split(d, integer, fraction);
    if (fraction.size() > maxDecimals) {
        const bool roundUp = fraction[maxDecimals] >= '5'; // half away from zero
        fraction.resize(maxDecimals);
        if (roundUp) {
            std::string all = integer + fraction;
            if (increment(all))
                all.insert(all.begin(), '1');
            integer = all.substr(0, all.size() - maxDecimals);
            fraction = all.substr(all.size() - maxDecimals);
        }
    }
    fraction.resize(std::max(fraction.size(), minDecimals), '0');
    fraction = stripTrailingZeros(fraction, minDecimals);
    const bool zero = integer.find_first_not_of('0') == std::string::npos
        && fraction.find_first_not_of('0') == std::string::npos;
    std::string text = (d.negative && !zero) ? "-" : "";
    text += integer;
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

std::string NumberText(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    // At 15 digits the largest doubles round up beyond the largest double and would
    // read back as infinity: they are written as the largest 15-digit number instead.
    constexpr double Largest15Digits = 1.79769313486231e308;
    if (std::fabs(value) > Largest15Digits)
        value = std::copysign(Largest15Digits, value);
    const Decimal d = toDecimal15(value);
    std::string integer, fraction;
    split(d, integer, fraction);
    fraction = stripTrailingZeros(fraction, 0);
    const bool zero = integer == "0" && fraction.empty();
    std::string text = (d.negative && !zero) ? "-" : "";
    text += integer;
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

std::string MessageNumber(double value)
{
    const std::string text = NumberText(value);
    return text.front() == '-' ? text : " " + text;
}

std::string RoundTripText(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string PlainRoundTripText(double value)
{
    // The largest double takes 309 digits before the point; the smallest subnormal
    // 1074 decimals after it.
    char buf[1100];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

} // namespace korvel
