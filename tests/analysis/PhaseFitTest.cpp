#include "analysis/PhaseFit.h"

#include "HourlyCosine.h"
#include "state/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <tuple>

namespace korvel {
namespace {

using testing::HourlyCosine;
using testing::RepeatedSum;

std::string sixteenDigits(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.16g", value);
    return text;
}

TEST(PhaseFit, HourlyCosineFitsAtTheRepeatedSumNearSeventeen)
{
    const AnalysisState state = HourlyCosine();
    PhaseFit fit;
    StartFit(state, 24, 60, fit);
    FitPhase(state, fit);

    // The 171st candidate of the repeated sum, not 17 itself.
    EXPECT_EQ(fit.BestShift, RepeatedSum(0.1, 170));
    EXPECT_EQ(sixteenDigits(fit.BestShift), "16.99999999999997");
    EXPECT_NE(fit.BestShift, 17.0);

    ToClockTime(fit, 0);
    FinishFit(state, fit);
    EXPECT_EQ(FormatPattern(fit.AcrophaseClock, "#0.0#"), "6.0");
    EXPECT_LT(fit.CiHigh - fit.CiLow, 0.0001);
    EXPECT_GT(fit.CiHigh, fit.CiLow);
    EXPECT_LT(fit.FitIndex, 1e-9);
    EXPECT_GT(fit.MaxSse, 90.0); // the opposite phase: sum of (2 v)^2 over z-scores, about 4 n
}

TEST(PhaseFit, CandidatesAreTheRepeatedSumOverOneWholePeriod)
{
    const AnalysisState state = HourlyCosine();
    PhaseFit fit;
    StartFit(state, 24, 60, fit);
    const auto candidates = CandidateShifts(state, fit);
    ASSERT_EQ(candidates.size(), 240u); // the last sample interval, 23 to 24, included
    EXPECT_EQ(candidates.front(), 0.0);
    EXPECT_EQ(candidates[3], 0.30000000000000004);
    EXPECT_NE(candidates[3], 0.3);
    EXPECT_EQ(candidates.back(), 23.90000000000007); // the repeated sum's own double

    // A fractional cycle: candidates up to below SamplesPerPeriod itself, whatever the count.
    AnalysisState fractional = state;
    fractional.PointCount = 3;
    StartFit(fractional, 24.5, 60, fit);
    const auto more = CandidateShifts(fractional, fit);
    EXPECT_EQ(more.size(), 245u);
    EXPECT_LT(more.back(), 24.5);
}

TEST(PhaseFit, WithTimeMarksTheCandidatesAreTheTimeMarksInIndexOrder)
{
    AnalysisState state;
    state.HasTimeMarks = true;
    state.PointCount = 4;
    const double marks[] = {5.5, 1.25, 23.0, 1.25};
    for (long j = 0; j < 4; ++j)
        state.TimeMarks.at(j) = marks[j];
    PhaseFit fit;
    StartFit(state, 24, 60, fit);
    EXPECT_EQ(CandidateShifts(state, fit), (std::vector<double>{5.5, 1.25, 23.0, 1.25}));
    EXPECT_EQ(fit.SamplesPerPeriod, 24.0);
}

struct StartCase
{
    double periodHours;
    double intervalMinutes;
    double intervalHours;
    double samplesPerPeriod;
    double shiftStep;
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.periodHours << " h at " << c.intervalMinutes << " min";
}

class StartFitCases : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(StartFitCases, DerivesTheGridFromPeriodAndInterval)
{
    const StartCase c = GetParam();
    AnalysisState state;
    state.MinValue = -1.5;
    state.MaxValue = 2.5;
    state.MeanValue = 0.25;
    PhaseFit fit;
    fit.BestShift = 7; // left over from an earlier run
    fit.MinSse = 3;
    StartFit(state, c.periodHours, c.intervalMinutes, fit);
    EXPECT_DOUBLE_EQ(fit.IntervalHours, c.intervalHours);
    EXPECT_DOUBLE_EQ(fit.SamplesPerPeriod, c.samplesPerPeriod);
    EXPECT_EQ(fit.ShiftStep, c.shiftStep);
    EXPECT_EQ(fit.FitAmplitude, 2.0);
    EXPECT_EQ(fit.MeanValue, 0.25);
    EXPECT_EQ(fit.MinSse, 1e12);
    EXPECT_EQ(fit.MaxSse, -1.0);
    EXPECT_EQ(fit.BestShift, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Intervals, StartFitCases,
                         ::testing::Values(StartCase{24, 6, 0.1, 240, 1}, // 6 minutes is not above 0.1 h
                                           StartCase{24, 6.5, 6.5 / 60, 24 / (6.5 / 60), 0.1},
                                           StartCase{24, 60, 1, 24, 0.1}, StartCase{24, 1, 1.0 / 60, 1440, 1},
                                           StartCase{12.5, 30, 0.5, 25, 0.1}));

TEST(PhaseFit, WaveUsesTheLiteralFactorInItsOrder)
{
    PhaseFit fit;
    fit.SamplesPerPeriod = 7;
    fit.FitAmplitude = 2;
    fit.MeanValue = 0.5;
    const double x = 2.3;
    const double shift = 4.1;
    const double expected = 2 * std::cos(0.0174533 * ((360 / 7.0) * (x + 1) + 360 * (shift / 7.0))) + 0.5;
    EXPECT_EQ(WaveValue(fit, x, shift), expected);

    // A full turn by the literal factor is not quite 2 pi: the peak value shows it.
    fit.SamplesPerPeriod = 24;
    EXPECT_EQ(WaveValue(fit, 5, 18), 2 * std::cos(0.0174533 * 360.0) + 0.5);
    EXPECT_NE(WaveValue(fit, 5, 18), 2 * std::cos(2 * std::numbers::pi) + 0.5);
}

// The direct sum is the sum of (value - WaveValue)^2 in index order, bit for bit: series
// longer than its chunk of cosines, with time marks or without, and with a point count
// beyond the values written (those read as 0).
TEST(PhaseFit, DirectSumIsTheSumOfTheWavesDeviations)
{
    for (const bool marks : {false, true}) {
        for (const long written : {3L, 700L}) {
            AnalysisState state;
            state.HasTimeMarks = marks;
            state.PointCount = marks ? static_cast<double>(written) : static_cast<double>(written) + 20.5;
            for (long j = 0; j < written; ++j) {
                state.Values.at(j) = std::sin(0.37 * static_cast<double>(j)) * 3 - 0.25;
                if (marks)
                    state.TimeMarks.at(j) = std::fmod(0.013 * static_cast<double>(j * j), 24.0);
            }
            PhaseFit fit;
            fit.SamplesPerPeriod = 237.3;
            fit.FitAmplitude = 1.7;
            fit.MeanValue = 0.3;
            const AnalysisState& read = state; // reading leaves the unwritten part as it is
            for (const double shift : {0.0, 12.3, 236.9}) {
                double expected = 0;
                for (long j = 0; j < SeriesLength(read.PointCount); ++j) {
                    const double x = marks ? read.TimeMarks.at(j) : static_cast<double>(j);
                    const double deviation = read.Values.at(j) - WaveValue(fit, x, shift);
                    expected += deviation * deviation;
                }
                EXPECT_EQ(SquaredDeviations(read, fit, shift), expected)
                    << "marks " << marks << ", " << written << " written, shift " << shift;
            }
        }
    }
}

// Three time-marked points whose waves for the candidates 0 and -1 are mirror images
// (cos is even), with the mirrored points holding equal values: both sums are bit-equal.
// Whichever of the two comes first in index order must stay BestShift.
struct TieCase
{
    double firstMark;
    double secondMark;
    double expectedShift;
};

void PrintTo(const TieCase& c, std::ostream* out)
{
    *out << "marks " << c.firstMark << ", " << c.secondMark;
}

class TiedCandidates : public ::testing::TestWithParam<TieCase>
{
};

TEST_P(TiedCandidates, KeepTheEarliestCandidate)
{
    const TieCase c = GetParam();
    AnalysisState state;
    state.HasTimeMarks = true;
    state.PointCount = 3;
    const double marks[] = {c.firstMark, c.secondMark, -0.5};
    const double values[] = {1, 1, -1};
    for (long j = 0; j < 3; ++j) {
        state.TimeMarks.at(j) = marks[j];
        state.Values.at(j) = values[j];
    }
    state.MinValue = -1;
    state.MaxValue = 1;
    PhaseFit fit;
    StartFit(state, 1, 60, fit); // one sample per period: the angles are whole multiples of 180
    FitPhase(state, fit);
    EXPECT_EQ(fit.BestShift, c.expectedShift);
    EXPECT_LT(fit.MinSse, 1e-9);
    EXPECT_GT(fit.MaxSse, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Symmetric, TiedCandidates, ::testing::Values(TieCase{0, -1, 0}, TieCase{-1, 0, -1}));

TEST(PhaseFit, ClockTimesAreBroughtIntoTheDay)
{
    struct Case
    {
        double hours;
        double clock;
    };
    const Case cases[] = {
        {24, 0}, // 24.0 itself is 0.0
        {23.5, 23.5},
        {48.5, 0.5}, // as many days as it takes
        {-0.5, 23.5}, // below 0: into the day before
        {-48.25, 23.75},
        {-1e-17, 0}, // 24 - 1e-17 rounds to 24 itself: 0, never 24.0
        {std::nextafter(24.0, 0.0), std::nextafter(24.0, 0.0)},
        {std::nextafter(48.0, 0.0), std::nextafter(48.0, 0.0) - 24},
        {0, 0},
    };
    for (const Case& c : cases) {
        const double clock = ClockTimeOfDay(c.hours);
        EXPECT_EQ(clock, c.clock) << c.hours;
        EXPECT_GE(clock, 0.0) << c.hours;
        EXPECT_LT(clock, 24.0) << c.hours;
    }
    EXPECT_TRUE(std::isnan(ClockTimeOfDay(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(ClockTimeOfDay(std::numeric_limits<double>::infinity())));
}

TEST(PhaseFit, TheAcrophaseIsAClockTimeOfTheDay)
{
    PhaseFit fit;
    fit.IntervalHours = 1;
    fit.SamplesPerPeriod = 24;
    for (const auto& [first, shift, clock] : {std::tuple{1.0, 0.0, 0.0}, std::tuple{0.5, 0.0, 23.5},
                                              std::tuple{0.0, 23.5, 23.5}, std::tuple{16.0, -24.0, 15.0}}) {
        fit.BestShift = shift;
        ToClockTime(fit, first);
        EXPECT_EQ(fit.FirstPointClock, first);
        EXPECT_EQ(fit.AcrophaseClock, clock) << first << " " << shift;
    }
}

TEST(PhaseFit, FinishUsesTheFractionalCountAndLeavesTheBoundsUnclamped)
{
    AnalysisState state;
    state.PointCount = 2.5;
    PhaseFit fit;
    fit.MinSse = 10;
    fit.MaxSse = 40;
    fit.AcrophaseClock = 1;
    FinishFit(state, fit);
    EXPECT_EQ(fit.RmsResidual, 2.0);
    EXPECT_DOUBLE_EQ(fit.CiLow, 1 - 3.92);
    EXPECT_DOUBLE_EQ(fit.CiHigh, 1 + 3.92);
    EXPECT_EQ(fit.FitIndex, 0.25);
}

} // namespace
} // namespace korvel
