#include "analysis/RiseThreshold.h"

#include "HourlyCosine.h"
#include "state/Errors.h"
#include "state/NumberFormat.h"

#include <gtest/gtest.h>
#include <numbers>

namespace korvel {
namespace {

using testing::HourlyCosine;
using testing::RepeatedSum;

PhaseFit fittedHourlyCosine(long peakIndex = 6)
{
    const AnalysisState state = HourlyCosine(24, peakIndex);
    PhaseFit fit;
    StartFit(state, 24, 60, fit);
    FitPhase(state, fit);
    return fit;
}

TEST(RiseThreshold, HourlyCosineRisesThroughTwentyPercentAtThe217thGridPosition)
{
    const PhaseFit fit = fittedHourlyCosine();
    const RiseThreshold threshold = FindThreshold(fit, 0.2);
    EXPECT_EQ(threshold.Criterion, 0.2);
    ASSERT_TRUE(threshold.Found);
    EXPECT_EQ(threshold.Position, RepeatedSum(0.1, 216));
    EXPECT_EQ(FormatPattern(ThresholdClockTime(fit, threshold.Position), "#0.0#"), "21.6");

    const RiseThreshold nearPeak = FindThreshold(fit, 0.999);
    ASSERT_TRUE(nearPeak.Found);
    EXPECT_EQ(nearPeak.Position, RepeatedSum(0.1, 58));
}

TEST(RiseThreshold, OnlyARiseWithinTheGridCounts)
{
    // Peak at 7: trough at 19, the rise through 20% comes at about 22.6, on the grid.
    const RiseThreshold peakAtSeven = FindThreshold(fittedHourlyCosine(7), 0.2);
    ASSERT_TRUE(peakAtSeven.Found);
    EXPECT_NEAR(peakAtSeven.Position, 22.6, 1e-9);
    // Peak at 8: the wave is already above 20% and rising at position 0; the next rise
    // (after the trough at 20) comes in the last sample interval of the cycle, which the
    // grid covers.
    const RiseThreshold peakAtEight = FindThreshold(fittedHourlyCosine(8), 0.2);
    ASSERT_TRUE(peakAtEight.Found);
    EXPECT_NEAR(peakAtEight.Position, 23.6, 1e-9);
}

TEST(RiseThreshold, CriteriaOutsideTheRangeAreNeverMet)
{
    const PhaseFit fit = fittedHourlyCosine();
    for (const double criterion : {0.0, -0.2, 1.0, 1.5}) {
        const RiseThreshold threshold = FindThreshold(fit, criterion);
        EXPECT_FALSE(threshold.Found) << criterion;
        EXPECT_EQ(threshold.Position, 0.0) << criterion;
    }
}

// A wave of amplitude 1 on whole-sample steps whose angle at grid position p is exactly
// `angle` (as near as the shift can place it).
PhaseFit waveThrough(double p, double angle)
{
    PhaseFit fit;
    fit.SamplesPerPeriod = 24;
    fit.ShiftStep = 1;
    fit.FitAmplitude = 1;
    fit.BestShift = (angle / 0.0174533 - 15 * (p + 1)) / 15;
    return fit;
}

TEST(RiseThreshold, TheLevelMustBeCrossedFromBelowAndMayBeMetExactly)
{
    // Trough exactly at position 0: a criterion of 0 starts on the level, not below it.
    const PhaseFit troughFirst = waveThrough(0, std::numbers::pi);
    ASSERT_EQ(WaveValue(troughFirst, 0, troughFirst.BestShift), -1.0);
    EXPECT_FALSE(FindThreshold(troughFirst, 0).Found);

    // Crest exactly at position 5: a criterion of 100 is met there.
    const PhaseFit crestOnGrid = waveThrough(5, 2 * std::numbers::pi);
    ASSERT_EQ(WaveValue(crestOnGrid, 5, crestOnGrid.BestShift), 1.0);
    const RiseThreshold atCrest = FindThreshold(crestOnGrid, 1);
    ASSERT_TRUE(atCrest.Found);
    EXPECT_EQ(atCrest.Position, 5.0);
}

TEST(RiseThreshold, ClockTimeIsAClockTimeOfTheDay)
{
    PhaseFit fit;
    fit.IntervalHours = 0.5;
    fit.FirstPointClock = 8;
    struct Case
    {
        double position;
        double clock;
    };
    const Case cases[] = {
        {32, 0.0}, // 24.0 itself is 0.0, as for the acrophase
        {32.2, 24.1 - 24}, // 24.1 becomes 0.1
        {43.2, 29.6 - 24}, // 8 + 21.6 shown as 5.6
        {81, 48.5 - 48}, // as many days as it takes
        {-20, 22}, // below 0: into the day before
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ThresholdClockTime(fit, c.position), c.clock, 1e-12) << c.position;
}

TEST(RiseThreshold, RefusesAGridOfMoreThan100000SamplesPerCycle)
{
    PhaseFit fit;
    fit.ShiftStep = 1;
    fit.FitAmplitude = 1;
    fit.SamplesPerPeriod = 100000;
    EXPECT_NO_THROW(FindThreshold(fit, 0.2));
    fit.SamplesPerPeriod = 100000.5;
    EXPECT_THROW(FindThreshold(fit, 0.2), AnalysisError);
}

} // namespace
} // namespace korvel
