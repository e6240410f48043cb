#include "state/TypedNumber.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace korvel {
namespace {

struct TypedCase
{
    std::string text;
    double expected;
};

class TypedNumber : public testing::TestWithParam<TypedCase>
{
};

TEST_P(TypedNumber, ReadsTheLeadingNumber)
{
    const TypedCase& c = GetParam();
    const double value = ParseTypedNumber(c.text);
    EXPECT_EQ(value, c.expected) << "text: \"" << c.text << "\"";
}

const double Infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedNumber,
    testing::Values(
        // Leading blanks, and blanks, tabs and line feeds inside.
        TypedCase{"24", 24}, TypedCase{"   7.5", 7.5}, TypedCase{"\t\n 6", 6}, TypedCase{"1 2", 12},
        TypedCase{"1\t2.\n5", 12.5}, TypedCase{"8 .5", 8.5}, TypedCase{"- 5", -5}, TypedCase{"12   ", 12},
        // The longest leading number; the rest is ignored.
        TypedCase{"8.50abc", 8.5}, TypedCase{"1.2.3", 1.2}, TypedCase{"60 min", 60}, TypedCase{"1e3", 1},
        TypedCase{"3,5", 3}, TypedCase{"--5", 0},
        // No leading number.
        TypedCase{"abc", 0}, TypedCase{"", 0}, TypedCase{"   ", 0}, TypedCase{"-", 0}, TypedCase{".", 0},
        TypedCase{"+.", 0}, TypedCase{"x12", 0},
        // Sign and point forms.
        TypedCase{"-.5", -0.5}, TypedCase{"+3.", 3}, TypedCase{".25", 0.25}, TypedCase{"-0", 0},
        // A carriage return is not ignored: it ends the number.
        TypedCase{"12\r34", 12}, TypedCase{"\r12", 0},
        // Beyond a double: too large is infinite, too small is 0.
        TypedCase{"1" + std::string(400, '0'), Infinity}, TypedCase{"-1" + std::string(400, '0'), -Infinity},
        TypedCase{"0." + std::string(400, '0') + "1", 0}, TypedCase{std::string(400, '0') + "1.5", 1.5}));

TEST(TypedNumber, IgnoresTheLocale)
{
    // The point is the separator whatever the locale says; a comma ends the number.
    EXPECT_EQ(ParseTypedNumber("0.1"), 0.1);
    EXPECT_EQ(ParseTypedNumber("0,1"), 0);
}

struct PlainCase
{
    std::string text;
    bool plain;
};

class PlainDecimal : public testing::TestWithParam<PlainCase>
{
};

TEST_P(PlainDecimal, AcceptsOnlyAWholeNumber)
{
    EXPECT_EQ(IsPlainDecimal(GetParam().text), GetParam().plain) << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainDecimal,
    testing::Values(PlainCase{"24", true}, PlainCase{"-0.5", true}, PlainCase{"+3.", true},
                    PlainCase{"-.5", true}, PlainCase{" 12 ", true}, PlainCase{"007", true},
                    PlainCase{"", false}, PlainCase{" ", false}, PlainCase{".", false}, PlainCase{"-", false},
                    PlainCase{"1e3", false}, PlainCase{"1,5", false}, PlainCase{"12abc", false},
                    PlainCase{"1 2", false}, PlainCase{"1.2.3", false}, PlainCase{"\t12", false},
                    PlainCase{"12\n", false}, PlainCase{"--1", false}, PlainCase{"nan", false},
                    PlainCase{"inf", false}, PlainCase{"0x10", false}));

} // namespace
} // namespace korvel
