/*
 * Checks two ways of treating line breaks in a text: ReplaceLineBreaks turns each break into one
 * given string, taking a mixed pair as one break, while BlankLineBreaks works on single
 * characters.
 */
#include "state/TextLines.h"

#include <gtest/gtest.h>
#include <string>

namespace korvel {
namespace {

// The unnamed namespace keeps this type apart from the one of the same name in the number tests.
struct TextCase
{
    std::string text;
    std::string expected;
};

class Newlines : public testing::TestWithParam<TextCase>
{
};

TEST_P(Newlines, EachPairOrLoneBreakIsOneNewline)
{
    EXPECT_EQ(ReplaceLineBreaks(GetParam().text, "\n"), GetParam().expected);
}

// Pairs are taken from the left: \n\r\n\r is two breaks, not a lone \n, a \r\n and a lone \r. Two
// equal characters never form a pair.
INSTANTIATE_TEST_SUITE_P(Cases, Newlines,
                         testing::Values(TextCase{"a\r\nb", "a\nb"}, TextCase{"a\n\rb", "a\nb"},
                                         TextCase{"a\n\r\n\rb", "a\n\nb"}, TextCase{"a\r\n\r\nb", "a\n\nb"},
                                         TextCase{"a\rb\nc", "a\nb\nc"}, TextCase{"a\r\rb", "a\n\nb"},
                                         TextCase{"a\n\nb", "a\n\nb"}, TextCase{"h\n\r\r\nx", "h\n\nx"},
                                         TextCase{"\r\n", "\n"}, TextCase{"", ""},
                                         TextCase{"no break", "no break"}));

class OneLine : public testing::TestWithParam<TextCase>
{
};

// The length stays the same: a pair becomes two blanks.
TEST_P(OneLine, EachBreakCharacterIsOneBlank)
{
    EXPECT_EQ(BlankLineBreaks(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneLine,
                         testing::Values(TextCase{" 240 data points expected\n\r 200 data points found",
                                                  " 240 data points expected   200 data points found"},
                                         TextCase{"one\r\ntwo\n\r", "one  two  "}, TextCase{"a  b", "a  b"}));

} // namespace
} // namespace korvel
