/*
 * Checks the ways a double becomes text: by a decimal pattern, in a general form of at most 15
 * digits, as a number inside a message, and as the shortest text that reads back exactly. Tables
 * give fixed expectations, while seeded random numbers test the two round trips. The general form
 * is read back with ParseTypedNumber and the exact form with strtod, so a fault in
 * ParseTypedNumber can also fail a test here.
 */
#include "state/NumberFormat.h"

#include "state/TypedNumber.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace korvel {
namespace {

struct PatternCase
{
    double value;
    const char* pattern;
    const char* expected;
};

class Pattern : public testing::TestWithParam<PatternCase>
{
};

// The value is brought to 15 significant digits before the pattern rounds it. Binary noise such as
// 21.600000000000037 is gone by then, and a decimal half is seen as a half.
TEST_P(Pattern, RoundsTheFifteenDigitFormHalfAwayFromZero)
{
    const PatternCase& c = GetParam();
    EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
}

// Optional decimals are dropped when they are zero after rounding: 99.995 carries to 100.00 and
// shows as 100.0. A negative value that rounds to zero loses its sign, as -0.004 does.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pattern,
    testing::Values(
        // "#0.0#": one or two decimals.
        PatternCase{2.675, "#0.0#", "2.68"}, // 2.67499999... in binary; 2.675 at 15 digits
        PatternCase{6, "#0.0#", "6.0"}, PatternCase{-0.3, "#0.0#", "-0.3"},
        PatternCase{0.125, "#0.0#", "0.13"}, PatternCase{99.995, "#0.0#", "100.0"},
        PatternCase{21.600000000000037, "#0.0#", "21.6"}, PatternCase{0.05, "#0.0#", "0.05"},
        PatternCase{-2.675, "#0.0#", "-2.68"}, PatternCase{0.004, "#0.0#", "0.0"},
        PatternCase{-0.004, "#0.0#", "0.0"}, PatternCase{1e20, "#0.0#", "100000000000000000000.0"},
        PatternCase{1e-20, "#0.0#", "0.0"}, PatternCase{9.999, "#0.0#", "10.0"},
        PatternCase{0, "#0.0#", "0.0"}, PatternCase{-0.0, "#0.0#", "0.0"},
        // "#0.0##" and "0.0##": one to three decimals.
        PatternCase{8.79932, "#0.0##", "8.799"}, PatternCase{8.79932, "0.0##", "8.799"},
        PatternCase{15.2007, "#0.0##", "15.201"}, PatternCase{12, "#0.0##", "12.0"},
        PatternCase{0.5, "0.0##", "0.5"}, PatternCase{2.818783284763117e-12, "0.0##", "0.0"},
        PatternCase{0.0005, "0.0##", "0.001"}, PatternCase{-1234.5678, "#0.0##", "-1234.568"},
        PatternCase{0.1 + 0.2, "#0.0##", "0.3"}, PatternCase{3.4, "#0.0##", "3.4"}));

// The pattern has no effect on these; infinity keeps its minus sign.
TEST(Pattern, NonFiniteValuesAreNamed)
{
    EXPECT_EQ(FormatPattern(std::nan(""), "#0.0#"), "nan");
    EXPECT_EQ(FormatPattern(-INFINITY, "#0.0#"), "-inf");
}

// The same value in both forms: text is expected from NumberText, message from MessageNumber.
struct TextCase
{
    double value;
    const char* text;
    const char* message;
};

class GeneralForm : public testing::TestWithParam<TextCase>
{
};

// The message form puts a blank where a minus sign would stand, so 240 gets a leading blank and
// -240 does not. Negative zero counts as zero and gets the blank.
TEST_P(GeneralForm, WritesAtMostFifteenDigitsWithoutExponent)
{
    EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
    EXPECT_EQ(MessageNumber(GetParam().value), GetParam().message);
}

// Integers longer than 15 digits are filled with zeros: 123456789012345678 keeps 123456789012346
// and ends in 000. Small values are written out in full, never with an exponent.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralForm,
    testing::Values(TextCase{8.50, "8.5", " 8.5"}, TextCase{7.0, "7", " 7"}, TextCase{0.5, "0.5", " 0.5"},
                    TextCase{60 * 0.1, "6", " 6"}, TextCase{240, "240", " 240"},
                    TextCase{24 / (7.0 / 60), "205.714285714286", " 205.714285714286"},
                    TextCase{0, "0", " 0"}, TextCase{-0.0, "0", " 0"}, TextCase{-3.25, "-3.25", "-3.25"},
                    TextCase{-240, "-240", "-240"}, TextCase{1e-7, "0.0000001", " 0.0000001"},
                    TextCase{1e20, "100000000000000000000", " 100000000000000000000"},
                    TextCase{0.1 + 0.2, "0.3", " 0.3"},
                    TextCase{123456789012345678.0, "123456789012346000", " 123456789012346000"}));

// Every number typed with at most 15 significant digits comes back from its general
// form as the same double.
TEST(GeneralForm, RoundTripsThroughTypedNumbers)
{
    // A fixed seed makes a failing trial repeatable.
    std::mt19937_64 random(20261221);
    std::uniform_int_distribution<int> digitCount(1, 15);
    std::uniform_int_distribution<int> pointShift(-20, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int trial = 0; trial < 20000; ++trial) {
        const int count = digitCount(random);
        std::string digits;
        for (int i = 0; i < count; ++i)
            digits += static_cast<char>('0' + digit(random));
        // Place the point anywhere, padding with zeros on either side.
        const int point = count + pointShift(random);
        // With digits 123, a shift of -1 puts the point at 2 and gives 12.3; a shift of -5 puts it
        // at -2 and gives 0.00123; a shift of 2 puts it at 5 and gives 12300.
        std::string typed = random() % 2 ? "-" : "";
        if (point <= 0)
            typed += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
        else if (point >= count)
            typed += digits + std::string(static_cast<std::size_t>(point - count), '0');
        else
            typed += digits.substr(0, point) + "." + digits.substr(point);

        const double value = ParseTypedNumber(typed);
        const std::string text = NumberText(value);
        // A double keeps any decimal of up to 15 significant digits, so equality can be exact.
        // When all digits are zero and the sign is minus, the comparison still holds, because 0
        // and -0 are equal.
        ASSERT_EQ(ParseTypedNumber(text), value) << typed << " -> " << text;
        ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        std::string shown;
        for (const char c : text)
            if (c >= '0' && c <= '9')
                shown += c;
        // Leading zeros, and trailing zeros (place holders of an integer), are not significant.
        const auto first = shown.find_first_not_of('0');
        // For 0.00123 the shown digits are 000123, the first non-zero one at 3 and the last at 5,
        // so three are significant. A text of zeros only finds no such digit and counts as 0.
        const auto last = shown.find_last_not_of('0');
        const std::size_t significant = first == std::string::npos ? 0 : last - first + 1;
        ASSERT_LE(significant, 15u) << text;
    }
}

// Unlike the general form, this one may use 17 digits and an exponent: 0.1 + 0.2 keeps its
// trailing 4 here, where NumberText gives 0.3.
TEST(RoundTrip, IsTheShortestExactText)
{
    EXPECT_EQ(RoundTripText(0.1), "0.1");
    EXPECT_EQ(RoundTripText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(RoundTripText(24), "24");
    EXPECT_EQ(RoundTripText(-2.5e-17), "-2.5e-17");
    std::mt19937_64 random(7);
    for (int i = 0; i < 1000; ++i) {
        double value;
        const std::uint64_t bits = random();
        // Random bits reach very large, very small and subnormal doubles alike. Copying the bytes
        // is the permitted way to reinterpret them.
        std::memcpy(&value, &bits, sizeof value);
        // NaN never equals itself, so the comparison below could not hold for it; infinities are
        // skipped as well.
        if (!std::isfinite(value))
            continue;
        ASSERT_EQ(std::strtod(RoundTripText(value).c_str(), nullptr), value);
    }
}

} // namespace
} // namespace korvel
