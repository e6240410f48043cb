// The word-at-a-time reading of a plain decimal against ReadPlainDecimal: on random texts
// of digits, points, signs and other bytes, cut at random lengths (so that the word is
// within the bytes or not), both stop at the same byte, or both refuse, with the same
// value to the bit.

#include "input/PlainWord.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace korvel {
namespace {

TEST(PlainWord, ReadsAShortDecimalAsReadPlainDecimalDoes)
{
    std::mt19937 random(8);
    const std::string alphabet = "0123456789012345678901234567890123456789..,,-+e ;\"";
    long read = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const std::size_t length = random() % 16;
        for (std::size_t k = 0; k < length; ++k)
            text += alphabet[random() % alphabet.size()];
        const std::size_t size = random() % (length + 1);
        const char point = random() % 4 == 0 ? ',' : '.';
        double plain = -1;
        double word = -2;
        const char* const plainStop = ReadPlainDecimal(text.data(), text.data() + size, point, plain);
        const char* const wordStop = ReadShortDecimal(text.data(), text.data() + size, point, word);
        ASSERT_EQ(wordStop, plainStop) << "'" << text.substr(0, size) << "' of '" << text << "'";
        if (plainStop != nullptr) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(word), std::bit_cast<std::uint64_t>(plain)) << text;
            ++read;
        }
    }
    EXPECT_GT(read, 20000); // the texts were mostly decimals
}

} // namespace
} // namespace korvel
