#include "state/SquareSums.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace korvel {
namespace {

double plainSum(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}

double plainSquareSum(const std::vector<double>& values)
{
    double squares = 0;
    for (const double x : values)
        squares += x * x;
    return squares;
}

TEST(SquareSums, OnePassIsKeptBitForBitWhereItIsAccurate)
{
    const std::vector<double> values{3.1, 4.7, 2.2, 9.5, 0.3};
    const double s1 = plainSum(values);
    const double s2 = plainSquareSum(values);
    const double onePass = s2 - s1 * s1 / 5;
    EXPECT_EQ(OnePassSquareSum(s1, s2, 5), onePass);
    EXPECT_EQ(AccurateSquareSum(onePass, TwoPassSquareSum(values, s1, 5)), onePass);

    StreamingSquareSum stream;
    for (const double x : values)
        stream.add(x);
    EXPECT_EQ(stream.sum(), s1);
    EXPECT_EQ(stream.squareSum(), s2);
    EXPECT_EQ(stream.deviationSquareSum(5), onePass);
}

TEST(SquareSums, TheStableSumReplacesAOnePassResultThatLostPrecision)
{
    EXPECT_EQ(AccurateSquareSum(100 * (1 + 0.9e-8), 100), 100 * (1 + 0.9e-8));
    EXPECT_EQ(AccurateSquareSum(100 * (1 + 1.1e-8), 100), 100);
    EXPECT_EQ(AccurateSquareSum(-1e-18, 0), 0);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(AccurateSquareSum(inf, 7), 7);
    EXPECT_EQ(AccurateSquareSum(std::nan(""), 7), 7);
    EXPECT_TRUE(std::isnan(AccurateSquareSum(7, std::nan(""))));
}

// With a fraction in the divisor the stable sum still equals the one-pass form: here
// both are exact rationals, 41 - 81 / 3.5.
TEST(SquareSums, AFractionalDivisorAddsTheExactRemainder)
{
    const std::vector<double> values{1, 2, 6};
    const double expected = 41 - 81 / 3.5;
    EXPECT_NEAR(TwoPassSquareSum(values, 9, 3.5), expected, 1e-13);
    EXPECT_EQ(TwoPassSquareSum(values, 9, 3), 14);

    StreamingSquareSum stream;
    for (const double x : values)
        stream.add(1e12 + x);
    // The one-pass form cancels to nothing; the remainder term holds the offset.
    const double shifted = TwoPassSquareSum({{1e12 + 1, 1e12 + 2, 1e12 + 6}}, stream.sum(), 3.5);
    EXPECT_NEAR(stream.deviationSquareSum(3.5) / shifted, 1, 1e-12);
}

struct StreamCase
{
    const char* name;
    double offset;
    double firstValue; // replaces the first figure when not NaN: an outlier to shift by
    int count;
    double divisorFraction;
};

class StreamingSquareSumCases : public testing::TestWithParam<StreamCase>
{
};

// A reference closer to the exact sum than the two-pass sum in double, whose mean
// carries the rounding of a long plain sum: the corrected two-pass form in extended
// precision.
double referenceSquareSum(const std::vector<double>& values, double divisor)
{
    long double sum = 0;
    for (const double x : values)
        sum += x;
    const long double count = static_cast<long double>(values.size());
    const long double mean = sum / count;
    long double squares = 0;
    long double deviations = 0;
    for (const double x : values) {
        squares += (x - mean) * (x - mean);
        deviations += x - mean;
    }
    return static_cast<double>(squares - deviations * deviations / count
                               + sum * sum * (1 / count - 1 / static_cast<long double>(divisor)));
}

// The streamed sum gives the spread of the figures to far better than the tolerance,
// whatever the offset and however far the first figure (the shift) lies from the rest.
TEST_P(StreamingSquareSumCases, MatchesTheTwoPassSum)
{
    const StreamCase& c = GetParam();
    std::mt19937_64 random(7);
    std::normal_distribution<double> noise(0, 1.5);
    std::vector<double> values(static_cast<std::size_t>(c.count));
    for (double& x : values)
        x = c.offset + noise(random);
    if (!std::isnan(c.firstValue))
        values.front() = c.firstValue;
    StreamingSquareSum stream;
    for (const double x : values)
        stream.add(x);
    const double divisor = c.count + c.divisorFraction;
    EXPECT_NEAR(stream.deviationSquareSum(divisor) / referenceSquareSum(values, divisor), 1, 1e-10);
    // The two-pass sum in double agrees within the tolerance while its mean is good
    // to a ten-thousandth of the spread.
    if (std::abs(c.offset) <= 1e12) {
        EXPECT_NEAR(stream.deviationSquareSum(divisor) / TwoPassSquareSum(values, plainSum(values), divisor),
                    1, SquareSumTolerance);
    }
}

constexpr double NoOutlier = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Cases, StreamingSquareSumCases,
                         testing::Values(StreamCase{"NoOffset", 0, NoOutlier, 1000, 0},
                                         StreamCase{"Offset1e8", 1e8, NoOutlier, 1000, 0},
                                         StreamCase{"Offset1e12", 1e12, NoOutlier, 1000, 0},
                                         StreamCase{"Offset1e15", 1e15, NoOutlier, 1000, 0},
                                         StreamCase{"NegativeOffset", -1e12, NoOutlier, 1000, 0},
                                         StreamCase{"ManyFigures", 1e9, NoOutlier, 200000, 0},
                                         StreamCase{"FirstFigureFarOut", 1e9, 1e9 + 1e6, 200000, 0},
                                         StreamCase{"FirstFigureFarBelow", 1e12, -1e12, 20000, 0},
                                         StreamCase{"FractionalDivisor", 1e12, NoOutlier, 1000, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SquareSums, EqualFiguresHaveNoSpread)
{
    StreamingSquareSum stream;
    for (int k = 0; k < 3; ++k)
        stream.add(0.1);
    EXPECT_EQ(stream.deviationSquareSum(3), 0);
    EXPECT_EQ(StreamingSquareSum().deviationSquareSum(1), 0);
    EXPECT_EQ(TwoPassSquareSum({}, 0, 1), 0);
}

TEST(SquareSums, AnOverflowStaysNotFinite)
{
    StreamingSquareSum stream;
    stream.add(2.5e159);
    stream.add(-2.5e159);
    EXPECT_FALSE(std::isfinite(stream.deviationSquareSum(2)));
}

} // namespace
} // namespace korvel
