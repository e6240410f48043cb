// FitPhase against the direct search on many generated data sets: BestShift, MinSse,
// MaxSse and FitIndex must agree bit for bit, and the composed results text byte for byte. The families aim
// at the places where a bound that is too tight would show: near-ties from mirror-symmetric data, exact ties
// between distinct candidates, large means, constant stretches, fractional counts and the largest series.

#include "analysis/AnalysisRun.h"
#include "analysis/PhaseFit.h"
#include "analysis/PhaseSearchTable.h"
#include "analysis/ResultsReport.h"
#include "state/TypedNumber.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace korvel {
namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

struct DataSet
{
    std::string label;
    AnalysisState state;
    std::string periodText;
    std::string intervalText; // minutes; RunAnalysis uses "60" with time marks
    bool reportable = true; // a state RunAnalysis accepts, so the texts can be compared too
};

std::string text(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

std::string exact(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

#define EXPECT_SAME_BITS(fast, direct)                                                                       \
    EXPECT_EQ(bits(fast), bits(direct)) << #fast << " " << exact(fast) << " vs " << exact(direct)

// StartFit as RunAnalysis calls it.
PhaseFit startedFit(const DataSet& set)
{
    PhaseFit fit;
    StartFit(set.state, ParseTypedNumber(set.periodText),
             IntervalMinutesUsed(set.state.HasTimeMarks, ParseTypedNumber(set.intervalText)), fit);
    return fit;
}

// The results text with the direct search's results in place of FitPhase's, composed
// from the same stages RunAnalysis runs.
std::string directBlock(const AnalysisState& state, const AnalysisInputs& inputs, PhaseFit fit)
{
    RiseThreshold threshold = FindThreshold(fit, inputs.criterionPercent / 100);
    ToClockTime(fit, inputs.firstPointHours);
    FinishFit(state, fit);
    const SignificanceGrade grade = GradeSignificance(fit.FitIndex, state.PointCount);
    if (inputs.thresholdTicked && threshold.Found)
        threshold.ClockTime = ThresholdClockTime(fit, threshold.Position);
    return ComposeResults(fit, grade, threshold, inputs.thresholdTicked, inputs.criterionText);
}

// The table a run would share for the state's cycle, made from the same figures.
PhaseSearchTable tableFor(const AnalysisState& state, double periodHours, double intervalMinutes)
{
    return PhaseSearchTable(periodHours, intervalMinutes,
                            static_cast<std::size_t>(std::max(SeriesLength(state.PointCount), 0L)));
}

// Runs both searches from the same started fit, the fast one also with table (which
// must serve every series without time marks); returns the direct search's fit.
PhaseFit expectSameFit(const AnalysisState& state, const PhaseFit& started, const PhaseSearchTable& table)
{
    EXPECT_EQ(table.serves(state, started), !state.HasTimeMarks);
    PhaseFit direct = started;
    PhaseFit fast = started;
    PhaseFit tabled = started;
    FitPhaseDirect(state, direct);
    FitPhase(state, fast);
    FitPhase(state, tabled, &table);
    const PhaseFit searched = direct;
    EXPECT_SAME_BITS(fast.BestShift, direct.BestShift);
    EXPECT_SAME_BITS(fast.MinSse, direct.MinSse);
    EXPECT_SAME_BITS(fast.MaxSse, direct.MaxSse);
    EXPECT_SAME_BITS(tabled.BestShift, direct.BestShift);
    EXPECT_SAME_BITS(tabled.MinSse, direct.MinSse);
    EXPECT_SAME_BITS(tabled.MaxSse, direct.MaxSse);
    ToClockTime(direct, 0);
    ToClockTime(fast, 0);
    FinishFit(state, direct);
    FinishFit(state, fast);
    EXPECT_SAME_BITS(fast.FitIndex, direct.FitIndex);
    return searched;
}

// Both searches on one set, and for a reportable set the whole analysis against the
// text composed from the direct search.
void expectSameResults(const DataSet& set)
{
    SCOPED_TRACE(set.label);
    const double period = ParseTypedNumber(set.periodText);
    const double interval = IntervalMinutesUsed(set.state.HasTimeMarks, ParseTypedNumber(set.intervalText));
    const PhaseSearchTable table = tableFor(set.state, period, interval);
    const PhaseFit direct = expectSameFit(set.state, startedFit(set), table);
    if (set.reportable) {
        const AnalysisInputs inputs
            = AnalysisInputsFromTexts(set.periodText, set.intervalText, "7.25", true, "20");
        const AnalysisResult result = RunAnalysis(set.state, inputs);
        EXPECT_SAME_BITS(result.fit.BestShift, direct.BestShift);
        EXPECT_EQ(result.block, directBlock(set.state, inputs, direct));
        EXPECT_EQ(RunAnalysisWith(set.state, inputs, &table).report, result.report);
    }
}

// ---- generators --------------------------------------------------------------------

class Generator
{
public:
    explicit Generator(std::uint64_t seed)
        : m_rng(seed)
    {
    }

    double uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(m_rng);
    }
    long integer(long low, long high) { return std::uniform_int_distribution<long>(low, high)(m_rng); }
    bool chance(double p) { return uniform(0, 1) < p; }
    double normal() { return std::normal_distribution<double>(0, 1)(m_rng); }
    // A size between low and high, small sizes as likely as large ones on a log scale.
    long logSize(long low, long high)
    {
        return std::lround(std::exp(uniform(std::log(static_cast<double>(low)), std::log(high + 0.49))));
    }

    // A shape over positions x of a cycle of `period` samples: a noisy cosine, noise
    // alone, or constant stretches.
    std::function<double(double)> shape(double period)
    {
        const int kind = static_cast<int>(integer(0, 3));
        if (kind <= 1) {
            const double amplitude = kind == 0 ? uniform(0.2, 1) : 0;
            const double phase = uniform(0, period);
            const double noise = uniform(0.02, 1);
            return [this, amplitude, phase, noise, period](double x) {
                return amplitude * std::cos(TwoPi * (x - phase) / period) + noise * normal();
            };
        }
        // Constant stretches: a level held over runs of positions, over a slow cosine or not.
        const double run = uniform(1, std::max(2.0, period / 4));
        const double amplitude = kind == 2 ? uniform(0.3, 1) : 0;
        const double phase = uniform(0, period);
        auto levels = std::make_shared<std::map<double, double>>();
        return [this, run, amplitude, phase, period, levels](double x) {
            const double start = std::floor(x / run) * run;
            const auto [level, added] = levels->try_emplace(start, 0.0);
            if (added)
                level->second = std::floor(uniform(0, 3)) * 0.5;
            return amplitude * std::cos(TwoPi * (start - phase) / period) + level->second;
        };
    }

    // The mean level of the wave: 0 as the readers leave it, or another value.
    double meanValue()
    {
        const double pick = uniform(0, 1);
        if (pick < 0.5)
            return 0;
        if (pick < 0.9)
            return uniform(-3, 3);
        return uniform(-1, 1) * 1e3;
    }

private:
    std::mt19937_64 m_rng;
};

// Standardises as the readers do; false when the values came out all equal.
bool finish(Generator& g, AnalysisState& state, bool freeMean = true)
{
    try {
        state.StandardiseValues();
    } catch (const std::exception&) {
        return false;
    }
    if (freeMean)
        state.MeanValue = g.meanValue();
    return true;
}

// Values only. step01 picks an interval above 6 minutes (ShiftStep 0.1) or of at most 6.
DataSet valuesOnly(Generator& g, long n, bool step01, bool fractional)
{
    static const double slow[] = {6.5, 7.5, 10, 12, 15, 20, 30, 60};
    static const double fast[] = {0.5, 1, 2, 3, 5, 6};
    const double interval = step01 ? slow[g.integer(0, 7)] : fast[g.integer(0, 5)];
    const double points = fractional ? n + g.uniform(0.01, 0.99) : static_cast<double>(n);
    // Mostly one cycle, as read; sometimes a period that differs from the count.
    const double samples = g.chance(0.7) ? points : points * g.uniform(0.3, 3);
    DataSet set;
    set.periodText = text(samples * interval / 60);
    set.intervalText = text(interval);
    const auto shape = g.shape(ParseTypedNumber(set.periodText) / (interval / 60));
    set.state.PointCount = points;
    for (long j = 0; j < n; ++j)
        set.state.Values.at(j) = shape(static_cast<double>(j));
    set.label = "values n=" + std::to_string(n) + " points=" + exact(points) + " interval=" + set.intervalText
        + " period=" + set.periodText;
    if (!finish(g, set.state))
        return valuesOnly(g, n, step01, fractional);
    return set;
}

// Time marks of one cycle that may pass midnight once; coarse marks repeat.
DataSet timeMarked(Generator& g, long n)
{
    static const char* periods[] = {"24", "12", "25", "23.5", "48"};
    DataSet set;
    set.periodText = periods[g.integer(0, 4)];
    set.intervalText = "6"; // replaced by "60", as RunAnalysis does with time marks
    set.state.HasTimeMarks = true;
    set.state.PointCount = static_cast<double>(n);
    const double start = g.uniform(0, 24);
    const double step = 24.0 / n * g.uniform(0.3, 1);
    const double grid = g.chance(0.5) ? 0 : (g.chance(0.5) ? 0.1 : 0.25);
    const auto shape = g.shape(ParseTypedNumber(set.periodText));
    for (long j = 0; j < n; ++j) {
        double mark = std::fmod(start + static_cast<double>(j) * step, 24.0);
        if (grid > 0)
            mark = std::round(mark / grid) * grid;
        set.state.TimeMarks.at(j) = mark;
        set.state.Values.at(j) = shape(mark);
    }
    set.label = "marks n=" + std::to_string(n) + " period=" + set.periodText + " grid=" + exact(grid);
    if (!finish(g, set.state))
        return timeMarked(g, n);
    return set;
}

// ---- the properties ----------------------------------------------------------------

TEST(PhaseSearchProperty, ValuesOnlyGiveTheDirectResults)
{
    Generator g(20261101);
    // The direct search costs candidates x n, so the sizes are drawn on a log scale, up to
    // 2400 with step 1 and 800 with step 0.1; the largest series come on their own.
    for (int i = 0; i < 100; ++i) {
        const bool step01 = i % 2 == 0;
        const long n = step01 ? g.logSize(2, 800) : g.logSize(2, 2400);
        expectSameResults(valuesOnly(g, n, step01, g.chance(0.3)));
    }
    expectSameResults(valuesOnly(g, 4801, false, false));
    expectSameResults(valuesOnly(g, 4800, false, true));
}

TEST(PhaseSearchProperty, TheLargestSeriesWithTheFineStepGivesTheDirectResults)
{
    Generator g(48010);
    expectSameResults(valuesOnly(g, 4801, true, false));
}

TEST(PhaseSearchProperty, TimeMarksGiveTheDirectResults)
{
    Generator g(4800);
    for (int i = 0; i < 50; ++i)
        expectSameResults(timeMarked(g, g.logSize(2, 2400)));
    expectSameResults(timeMarked(g, 4800));
}

// Data mirror-symmetric about their middle m, with a cycle chosen so that the wave of
// the factor 0.0174533 is symmetric about m for a shift c* halfway between two
// candidates: those two tie in exact arithmetic at the minimum, and their sums differ by
// rounding alone, far inside any bound of the closed form's error. Both must be summed
// directly.
TEST(PhaseSearchProperty, MirrorSymmetricDataGiveTheDirectResults)
{
    Generator g(7);
    int hardTies = 0;
    for (const long n : {6L, 24L, 100L, 240L, 1000L}) {
        for (const bool step01 : {false, true}) {
            for (int variant = 0; variant < 4; ++variant) {
                const double step = step01 ? 0.1 : 1;
                const double interval = step01 ? 60 : 6;
                const double m = static_cast<double>(n - 1) / 2;
                // c* = c + step / 2 for a candidate c, and the wave peaks at x = m when
                // 0.0174533 (360 / P) (m + 1 + c*) = 2 pi.
                const long k = g.integer(0, static_cast<long>((n - 2) / step));
                double c = 0;
                for (long i = 0; i < k; ++i)
                    c += step;
                const double samples = (c + step / 2 + m + 1) * 0.0174533 * 180 / std::numbers::pi;
                DataSet set;
                char period[40];
                std::snprintf(period, sizeof period, "%.17g", samples * interval / 60);
                set.periodText = period;
                set.intervalText = text(interval);
                set.state.PointCount = static_cast<double>(n);
                const double width = g.uniform(0.5, static_cast<double>(n) / 3);
                for (long j = 0; j < n; ++j) {
                    const double d
                        = std::fabs(static_cast<double>(j) - m); // the same double for mirror pairs
                    set.state.Values.at(j)
                        = variant % 2 == 0 ? std::cos(TwoPi * d / samples) : (d < width ? 1.0 : 0.0);
                }
                if (!finish(g, set.state, variant >= 2))
                    continue;
                set.label = "mirror n=" + std::to_string(n) + " c=" + exact(c) + " variant "
                    + std::to_string(variant);
                expectSameResults(set);

                const PhaseFit fit = startedFit(set);
                const double below = SquaredDeviations(set.state, fit, c);
                const double above = SquaredDeviations(set.state, fit, c + step);
                if (std::fabs(below - above) <= 1e-9 * std::max(below, above))
                    ++hardTies;
            }
        }
    }
    // Most sets make both neighbours of c* tie to within rounding.
    EXPECT_GE(hardTies, 20);
}

// Candidates one unit in the last place apart (time marks next to each other as doubles)
// shift the wave by less than the rounding of the angle, so their direct sums are very
// often the same double: the earlier candidate must stay BestShift.
TEST(PhaseSearchProperty, ExactTiesBetweenDistinctCandidatesKeepTheEarliest)
{
    Generator g(2);
    int tiedAtMinimum = 0;
    for (int i = 0; i < 40; ++i) {
        const long n = g.integer(24, 200);
        DataSet set;
        set.periodText = "24";
        set.intervalText = "60";
        set.state.HasTimeMarks = true;
        set.state.PointCount = static_cast<double>(n);
        // Marks on a half-hour grid away from 0, with a pair of neighbouring doubles near 0,
        // where data peaking at 23 h put the best shift; the larger of the pair comes first.
        const double low = g.uniform(1e-4, 1e-2);
        const long first = g.integer(0, n - 2);
        const long second = g.integer(first + 1, n - 1);
        for (long j = 0; j < n; ++j) {
            double mark = 0.5 + std::fmod(static_cast<double>(j) * 0.5, 23.0);
            if (j == first)
                mark = std::nextafter(low, 1.0);
            if (j == second)
                mark = low;
            set.state.TimeMarks.at(j) = mark;
            set.state.Values.at(j) = std::cos(TwoPi * (mark - 23) / 24) + 0.01 * g.normal();
        }
        ASSERT_TRUE(finish(g, set.state, g.chance(0.5)));
        set.label = "tie n=" + std::to_string(n) + " low=" + exact(low);

        PhaseFit fit = startedFit(set);
        const double a = SquaredDeviations(set.state, fit, set.state.TimeMarks.at(first));
        const double b = SquaredDeviations(set.state, fit, set.state.TimeMarks.at(second));
        FitPhaseDirect(set.state, fit);
        if (a == b && fit.MinSse == a) {
            ++tiedAtMinimum;
            EXPECT_EQ(fit.BestShift, set.state.TimeMarks.at(first));
        }
        expectSameResults(set);
    }
    // The family must really produce the ties it is about.
    EXPECT_GE(tiedAtMinimum, 10);
}

// Where every candidate fits alike, or the inputs are not finite, the bands cannot narrow
// anything: the direct search's own results still come out.
TEST(PhaseSearchProperty, FlatOrNotFiniteSumsGiveTheDirectResults)
{
    Generator g(3);
    DataSet flat = valuesOnly(g, 48, true, false);
    flat.state.MaxValue = flat.state.MinValue; // amplitude 0: every sum is the same
    flat.reportable = false;
    flat.label = "amplitude 0";
    expectSameResults(flat);

    // A cycle of 10^5 samples over 48 values: neighbouring shifts move the wave so little
    // that long runs of sums differ by rounding only.
    const DataSet longCycle = valuesOnly(g, 48, false, false);
    PhaseFit started;
    StartFit(longCycle.state, 1e4, 6, started);
    {
        SCOPED_TRACE("cycle of 10^5 samples");
        expectSameFit(longCycle.state, started, tableFor(longCycle.state, 1e4, 6));
    }

    DataSet notANumber = valuesOnly(g, 48, true, false);
    notANumber.state.Values.at(5L) = std::numeric_limits<double>::quiet_NaN();
    notANumber.reportable = false;
    notANumber.label = "a NaN among the values";
    expectSameResults(notANumber);
}

// A series whose last values were never written (they count as 0), as a state filled by
// hand may hold: both searches read them alike, with time marks or without.
TEST(PhaseSearchProperty, ValuesNeverWrittenCountAsZeroInBothSearches)
{
    Generator g(5);
    for (const bool marks : {false, true}) {
        AnalysisState state;
        state.HasTimeMarks = marks;
        state.PointCount = 700;
        for (long j = 0; j < 450; ++j) {
            state.Values.at(j) = std::cos(TwoPi * static_cast<double>(j) / 300) + 0.1 * g.normal();
            if (marks)
                state.TimeMarks.at(j) = std::fmod(0.03 * static_cast<double>(j), 24.0);
        }
        state.MaxValue = 1.3;
        state.MinValue = -1.1;
        state.MeanValue = 0.05;
        PhaseFit started;
        StartFit(state, 30, 6, started);
        SCOPED_TRACE(marks ? "time marks" : "values only");
        expectSameFit(state, started, tableFor(state, 30, 6));
    }
}

// A run's table made for another cycle or another length serves no search: FitPhase
// then works as without one.
TEST(PhaseSearchProperty, ATableOfAnotherCycleIsNotUsed)
{
    Generator g(11);
    const DataSet set = valuesOnly(g, 300, false, false);
    const double period = ParseTypedNumber(set.periodText);
    const double interval = ParseTypedNumber(set.intervalText);
    const PhaseFit started = startedFit(set);
    PhaseFit direct = started;
    FitPhaseDirect(set.state, direct);
    const PhaseSearchTable others[]
        = {PhaseSearchTable(period, interval, 301), PhaseSearchTable(period * 2, interval, 300),
           PhaseSearchTable(period, interval * 2, 300)};
    for (const PhaseSearchTable& table : others) {
        EXPECT_FALSE(table.serves(set.state, started));
        PhaseFit tabled = started;
        FitPhase(set.state, tabled, &table);
        EXPECT_SAME_BITS(tabled.BestShift, direct.BestShift);
        EXPECT_SAME_BITS(tabled.MinSse, direct.MinSse);
        EXPECT_SAME_BITS(tabled.MaxSse, direct.MaxSse);
    }
}

} // namespace
} // namespace korvel
