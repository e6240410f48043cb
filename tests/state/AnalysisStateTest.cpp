#include "state/AnalysisState.h"

#include "state/Errors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace korvel {
namespace {

std::unique_ptr<AnalysisState> stateWith(const std::vector<double>& values)
{
    auto state = std::make_unique<AnalysisState>();
    for (std::size_t i = 0; i < values.size(); ++i)
        state->Values.at(static_cast<long>(i)) = values[i];
    state->PointCount = static_cast<double>(values.size());
    return state;
}

TEST(Series, ChecksEveryIndexAndRoundsHalfToEven)
{
    Series series;
    EXPECT_NO_THROW(series.at(0L));
    EXPECT_NO_THROW(series.at(static_cast<long>(MaxPoints)));
    EXPECT_THROW(series.at(static_cast<long>(MaxPoints) + 1), PointLimitError);
    EXPECT_THROW(series.at(-1L), PointLimitError);

    series.at(2.5) = 1; // to 2
    series.at(3.5) = 2; // to 4
    series.at(4800.5) = 3; // to 4800
    series.at(-0.4) = 4; // to 0
    EXPECT_EQ(series.at(2L), 1);
    EXPECT_EQ(series.at(3L), 0);
    EXPECT_EQ(series.at(4L), 2);
    EXPECT_EQ(series.at(4800L), 3);
    EXPECT_EQ(series.at(0L), 4);
    EXPECT_THROW(series.at(4800.6), PointLimitError);
    EXPECT_THROW(series.at(-0.6), PointLimitError);
    EXPECT_THROW(series.at(std::nan("")), PointLimitError);
}

// Whatever was never written, or was cleared, reads as 0 by every way of reading,
// copies included; references stay valid.
TEST(Series, ElementsNotWrittenReadAsZeroEverywhere)
{
    Series series;
    const Series& reading = series;
    EXPECT_EQ(reading.at(7L), 0);
    EXPECT_EQ(reading[MaxPoints], 0);
    EXPECT_EQ(reading.held().size(), Series::Size);

    double& fifth = series.at(5L);
    fifth = 5;
    series.at(4000L) = 40;
    EXPECT_EQ(&fifth, &series.at(5L));
    EXPECT_EQ(series.data()[5], 5);
    for (const long i : {0L, 4L, 6L, 3999L, static_cast<long>(MaxPoints)})
        EXPECT_EQ(reading.at(i), 0) << i;

    Series copy = series;
    series.at(5L) = -1;
    EXPECT_EQ(copy.at(5L), 5);
    EXPECT_EQ(copy.at(4000L), 40);
    copy = Series();
    EXPECT_EQ(copy.at(5L), 0);

    Series ranges;
    const double written[] = {7, 8};
    ranges.write(4500, written);
    EXPECT_EQ(std::as_const(ranges).at(4499L), 0);
    EXPECT_EQ(std::as_const(ranges).at(4501L), 8);

    series.clear();
    EXPECT_EQ(reading.at(5L), 0);
    EXPECT_EQ(reading.at(4000L), 0);
    EXPECT_THROW(reading.at(static_cast<long>(MaxPoints) + 1), PointLimitError);
}

TEST(Series, LengthIsTheWholeIndicesBelowThePointCount)
{
    EXPECT_EQ(SeriesLength(24), 24);
    EXPECT_EQ(SeriesLength(205.714285714286), 205);
    EXPECT_EQ(SeriesLength(1), 1);
    EXPECT_EQ(SeriesLength(0.99), 0);
    EXPECT_EQ(SeriesLength(0), 0);
    EXPECT_EQ(SeriesLength(-3), 0);
    EXPECT_EQ(SeriesLength(std::nan("")), 0);
    EXPECT_GT(SeriesLength(1e300), MaxPoints); // a pass over it fails at the index check
}

struct ExtremesCase
{
    const char* name;
    std::vector<double> values;
    double min;
    double max;
};

class Extremes : public testing::TestWithParam<ExtremesCase>
{
};

// The true extremes of data of any size, +/-100000 and beyond included.
TEST_P(Extremes, AreTrackedTruly)
{
    AnalysisState state;
    state.ResetExtremes();
    for (const double v : GetParam().values)
        state.TrackExtremes(v);
    EXPECT_EQ(state.MinValue, GetParam().min);
    EXPECT_EQ(state.MaxValue, GetParam().max);
    EXPECT_EQ(state.HalfRange(), (GetParam().max - GetParam().min) / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Extremes,
    testing::Values(ExtremesCase{"Ordinary", {3, -1, 7, 2}, -1, 7},
                    ExtremesCase{"AllAbove100000", {150000, 250000, 200000}, 150000, 250000},
                    ExtremesCase{"AllBelowMinus100000", {-300000, -150000}, -300000, -150000},
                    ExtremesCase{"AtPlusAndMinus100000", {100000, -100000}, -100000, 100000},
                    ExtremesCase{"Single", {42}, 42, 42}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Extremes, HalfRangeOfNothingTrackedIsZero)
{
    AnalysisState state;
    state.ResetExtremes();
    EXPECT_EQ(state.HalfRange(), 0);
}

TEST(Standardise, GivesZScoresWithMeanZeroAndDeviationOne)
{
    std::mt19937_64 random(11);
    std::normal_distribution<double> noise(500, 120);
    std::vector<double> raw(240);
    for (double& v : raw)
        v = noise(random);
    auto state = stateWith(raw);
    state->MeanValue = 123;
    state->Values.at(240L) = -5; // beyond the series: kept

    state->StandardiseValues();

    double sum = 0, squares = 0, min = INFINITY, max = -INFINITY;
    for (long i = 0; i < 240; ++i) {
        const double z = state->Values.at(i);
        sum += z;
        squares += z * z;
        min = std::min(min, z);
        max = std::max(max, z);
    }
    EXPECT_NEAR(sum, 0, 1e-10);
    EXPECT_NEAR(std::sqrt(squares / 240), 1, 1e-12);
    EXPECT_EQ(state->MeanValue, 0.0);
    EXPECT_EQ(state->MinValue, min);
    EXPECT_EQ(state->MaxValue, max);
    EXPECT_EQ(state->Values.at(240L), -5);
    // The recorded mean and sd take each z-score back to its raw value.
    for (long i : {0L, 17L, 239L})
        EXPECT_NEAR(state->Values.at(i) * state->StandardisedBy.sd + state->StandardisedBy.mean, raw[i],
                    1e-9);
}

// After the multi-cycle reader the point count may keep a fraction: the sums run over
// the whole indices below it, the divisions use it unchanged.
TEST(Standardise, FractionalPointCountDividesByItUnchanged)
{
    auto state = stateWith({1, 2, 6, 99});
    state->PointCount = 3.5;
    state->StandardiseValues();

    const double n = 3.5;
    const double s1 = 1 + 2 + 6;
    const double s2 = 1 + 4 + 36;
    const double sd = std::sqrt((s2 - s1 * s1 / n) / n);
    const double mean = s1 / n;
    EXPECT_DOUBLE_EQ(state->Values.at(0L), (1 - mean) / sd);
    EXPECT_DOUBLE_EQ(state->Values.at(1L), (2 - mean) / sd);
    EXPECT_DOUBLE_EQ(state->Values.at(2L), (6 - mean) / sd);
    EXPECT_EQ(state->Values.at(3L), 99);
    EXPECT_DOUBLE_EQ(state->MaxValue, (6 - mean) / sd);
    EXPECT_DOUBLE_EQ(state->MinValue, (1 - mean) / sd);
}

// A large offset must not move the z-scores: the one-pass variance loses its digits
// there (at 1e12 it has none left) and the two-pass one takes over. The values are
// multiples of 1/8, so that the shifted series is exact.
TEST(Standardise, LargeOffsetGivesTheZScoresOfTheUnshiftedSeries)
{
    std::vector<double> raw(24);
    for (std::size_t k = 0; k < raw.size(); ++k)
        raw[k] = std::round(8 * (10 + 3 * std::cos(2 * M_PI * (static_cast<double>(k) - 6) / 24))) / 8
            + static_cast<double>(k % 5) / 4;
    auto plain = stateWith(raw);
    plain->StandardiseValues();
    for (const double offset : {1e8, 1e12}) {
        std::vector<double> shifted = raw;
        for (double& v : shifted)
            v += offset;
        auto state = stateWith(shifted);
        state->StandardiseValues();
        for (long i = 0; i < 24; ++i)
            EXPECT_NEAR(state->Values.at(i), plain->Values.at(i), offset * 1e-16) << offset << " at " << i;
        EXPECT_NEAR(state->MaxValue, plain->MaxValue, offset * 1e-16);
    }
}

// Squares beyond the range of a double with a spread inside it: the two-pass sum still
// standardises them.
TEST(Standardise, SquaresThatOverflowWithAFiniteSpread)
{
    const std::vector<double> raw{10.5, 9.25, 11, 8.75, 10};
    std::vector<double> scaled;
    for (const double v : raw)
        scaled.push_back(v * 1.5e153); // each square beyond 1.8e308
    auto plain = stateWith(raw);
    plain->StandardiseValues();
    auto state = stateWith(scaled);
    state->StandardiseValues();
    for (long i = 0; i < 5; ++i)
        EXPECT_NEAR(state->Values.at(i), plain->Values.at(i), 1e-12) << i;
}

struct RefusedCase
{
    const char* name;
    std::vector<double> values;
    double pointCount;
};

class StandardiseRefuses : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(StandardiseRefuses, WithoutWritingAnything)
{
    auto state = stateWith(GetParam().values);
    state->PointCount = GetParam().pointCount;
    state->MinValue = -7;
    state->MaxValue = 7;
    state->MeanValue = 3;
    EXPECT_THROW(state->StandardiseValues(), AnalysisError);
    for (std::size_t i = 0; i < GetParam().values.size(); ++i)
        EXPECT_EQ(state->Values.at(static_cast<long>(i)), GetParam().values[i]);
    EXPECT_EQ(state->MinValue, -7);
    EXPECT_EQ(state->MaxValue, 7);
    EXPECT_EQ(state->MeanValue, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardiseRefuses,
                         testing::Values(RefusedCase{"NoPoints", {}, 0},
                                         RefusedCase{"LessThanOnePoint", {5}, 0.5},
                                         RefusedCase{"AllEqual", {4.2, 4.2, 4.2, 4.2}, 4},
                                         // The squares and the deviations overflow.
                                         RefusedCase{"VarianceNotFinite", {1e200, -1e200, 1e200}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HeaderCase
{
    const char* name;
    DataSource source;
    ReadingSummary summary;
    const char* expected;
};

class ReportHeader : public testing::TestWithParam<HeaderCase>
{
};

TEST_P(ReportHeader, IsComposedByteForByte)
{
    AnalysisState state;
    state.DataSource = GetParam().source;
    state.ReportHeader = "an earlier header";
    state.BuildReportHeader(GetParam().summary, "Rat_7b.txt");
    EXPECT_EQ(state.ReportHeader, GetParam().expected);
}

using Bounds = std::pair<double, double>;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportHeader,
    testing::Values(HeaderCase{"Disk",
                               DataSource::Disk,
                               {12, 8.79932, {}, {}},
                               "File: RAT_7B.TXT\n\r\n\rMean: 12.0\r\nAmplitude: 8.799\r\n"},
                    HeaderCase{"DiskWithIntervals",
                               DataSource::Disk,
                               {12, 5, Bounds{8.7993, 15.2007}, Bounds{3.4, 6.6}},
                               "File: RAT_7B.TXT\n\r\n\rMean: 12.0\r\n     95% CI: 8.799 to 15.201\r\n"
                               "Amplitude: 5.0\r\n     95% CI: 3.4 to 6.6\r\n"},
                    HeaderCase{"Keyboard",
                               DataSource::Keyboard,
                               {-0.25, 2.675, {}, {}},
                               " \n\rMean: -0.25\r\nAmplitude: 2.675\r\n"},
                    HeaderCase{"KeyboardWithIntervals",
                               DataSource::Keyboard,
                               {1, 2, Bounds{-1, 3}, Bounds{0.5, 3.5}},
                               " \n\rMean: 1.0\r\n     95% CI: -1.0 to 3.0\r\nAmplitude: 2.0\r\n"
                               "     95% CI: 0.5 to 3.5\r\n"},
                    // Any source but "Keyboard" gives the file line.
                    HeaderCase{"SourceUnset",
                               DataSource::Unset,
                               {0, 1, {}, {}},
                               "File: RAT_7B.TXT\n\r\n\rMean: 0.0\r\nAmplitude: 1.0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A figure that is not finite never reaches the header.
TEST(ReportHeader, RefusesAFigureThatOverflowed)
{
    const double inf = INFINITY;
    const std::pair<ReadingSummary, std::string> cases[] = {
        {{inf, 1, {}, {}}, "the mean of the data overflows"},
        {{0, NAN, {}, {}}, "the amplitude of the data overflows"},
        {{0, 1, std::pair(-inf, inf), std::pair(1.0, 1.0)}, "the 95% interval of the mean overflows"},
        {{0, 1, std::pair(0.0, 0.0), std::pair(NAN, NAN)}, "the 95% interval of the amplitude overflows"},
    };
    for (const auto& [summary, reason] : cases) {
        AnalysisState state;
        state.ReportHeader = "an earlier header";
        try {
            state.BuildReportHeader(summary, "a.txt");
            ADD_FAILURE() << reason;
        } catch (const AnalysisError& e) {
            EXPECT_EQ(std::string(e.what()), reason);
        }
        EXPECT_EQ(state.ReportHeader, "an earlier header");
    }
}

TEST(ReadingSummary, ShowsBothFiguresWithUpToThreeDecimals)
{
    const SummaryTexts texts = ShowReadingSummary(12, 8.79932);
    EXPECT_EQ(texts.mean, "12.0");
    EXPECT_EQ(texts.amplitude, "8.799");
}

} // namespace
} // namespace korvel
