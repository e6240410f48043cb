// The single and population-mean cosinors against reference figures.
//
// The references were computed once with R 4.2 (stats::lm on cos(2 pi t / tau) and
// sin(2 pi t / tau); confint and vcov for the MESOR and the covariance; the amplitude
// range by optimize() over the region's boundary; the tangent directions as the roots of
// the quadratic in the slope, by polyroot). They are written here; the tests do not run R.

#include "analysis/Cosinor.h"

#include "analysis/CosinorMoments.h"
#include "analysis/PopulationCosinor.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace korvel {
namespace {

constexpr double NA = std::numeric_limits<double>::quiet_NaN();

struct Expected
{
    double mesor, mesorLow, mesorHigh;
    double amplitude, amplitudeLow, amplitudeHigh;
    double acrophase, acrophaseLow, acrophaseHigh; // NA: the region holds the origin
    double f, dfResidual, p;
    double percentRhythm, residualSd; // NA for a population
};

struct SingleCase
{
    std::string name;
    std::vector<double> hours;
    std::vector<double> values;
    double period;
    Expected expected;
};

void PrintTo(const SingleCase& c, std::ostream* out)
{
    *out << c.name;
}

// Relative to the size of the figure (absolute below 1).
void expectClose(double actual, double expected, double tolerance, const char* what)
{
    if (std::isnan(expected))
        return;
    EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::abs(expected))) << what;
}

// Figures of the fit to 1e-9, the region's intervals to 1e-7.
void expectFigures(const CosinorFit& fit, const Expected& e)
{
    ASSERT_TRUE(fit.determined()) << fit.undeterminedReason;
    expectClose(fit.coefficients.mesor, e.mesor, 1e-9, "mesor");
    expectClose(fit.mesorInterval.first, e.mesorLow, 1e-9, "mesor low");
    expectClose(fit.mesorInterval.second, e.mesorHigh, 1e-9, "mesor high");
    expectClose(fit.amplitude, e.amplitude, 1e-9, "amplitude");
    expectClose(fit.amplitudeInterval.first, e.amplitudeLow, 1e-7, "amplitude low");
    expectClose(fit.amplitudeInterval.second, e.amplitudeHigh, 1e-7, "amplitude high");
    expectClose(fit.acrophaseHours, e.acrophase, 1e-9, "acrophase");
    EXPECT_NEAR(fit.acrophaseDegrees, -360 * e.acrophase / fit.periodHours, 1e-9);
    EXPECT_EQ(fit.acrophaseInterval.has_value(), !std::isnan(e.acrophaseLow));
    if (fit.acrophaseInterval) {
        expectClose(fit.acrophaseInterval->first, e.acrophaseLow, 1e-7, "acrophase low");
        expectClose(fit.acrophaseInterval->second, e.acrophaseHigh, 1e-7, "acrophase high");
    }
    EXPECT_EQ(fit.dfResidual, e.dfResidual);
    EXPECT_NEAR(fit.f, e.f, 1e-9 * e.f);
    EXPECT_NEAR(fit.p, e.p, 1e-9 * e.p);
    EXPECT_EQ(fit.percentRhythm.has_value(), !std::isnan(e.percentRhythm));
    if (fit.percentRhythm)
        expectClose(*fit.percentRhythm, e.percentRhythm, 1e-9, "percent rhythm");
    if (fit.residualSd)
        expectClose(*fit.residualSd, e.residualSd, 1e-9, "residual sd");
}

class SingleCosinor : public testing::TestWithParam<SingleCase>
{
};

TEST_P(SingleCosinor, AgreesWithTheReference)
{
    const SingleCase& c = GetParam();
    expectFigures(FitCosinor(c.hours, c.values, c.period), c.expected);
}

// Noisy series, 24 hourly values; peak near 15 h.
const std::vector<double> NoisyHours{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                     12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
const std::vector<double> NoisyValues{
    42.80859375, 41.4375,     41.98828125, 41.4453125, 43.14453125, 40.69921875, 46.7265625,  45.96484375,
    47.43359375, 49.2734375,  54.625,      53.0625,    55.80078125, 56.39453125, 61.41796875, 56.3203125,
    57.57421875, 51.69140625, 57.43359375, 52.5859375, 55.5859375,  50.36328125, 47.39453125, 47.8515625};
// Times bunched into the first half of the day.
const std::vector<double> UnbalancedHours{0.5, 1.2, 2, 2.3, 3.7, 4.1, 5.5, 6.8, 7.2, 9.9, 13};
const std::vector<double> UnbalancedValues{6.0859375,  6.5,        7.80859375, 6.69140625,
                                           6.5390625,  6.94140625, 6.48828125, 5.5390625,
                                           6.02734375, 4.72265625, 4.3828125};

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SingleCosinor,
    testing::Values(
        SingleCase{"noisy",
                   NoisyHours,
                   NoisyValues,
                   24,
                   {49.95930989583335, 49.076134528270863, 50.842485263395837, 8.0602805050072597,
                    6.478818929800509, 9.6417420802140086, 14.933223794679106, 14.178884916647334,
                    15.687562672710877, 90.055828295398314, 21, 4.9797958534166061e-11, 89.558039371766071,
                    2.0805102922426095}},
        // Half-hourly marks from 20 h across midnight, taken as elapsed clock time; the
        // peak lies before midnight and the interval passes 24 h.
        SingleCase{"midnight",
                   {20, 20.5, 21, 21.5, 22, 22.5, 23, 23.5, 24, 24.5, 25, 25.5,
                    26, 26.5, 27, 27.5, 28, 28.5, 29, 29.5, 30, 30.5, 31, 31.5},
                   {36.87890625, 38.30078125, 37.390625,   37.08203125, 37.58984375, 37.625,
                    37.15234375, 37.42578125, 38,          37.6640625,  37.61328125, 37.19140625,
                    37.734375,   37.2265625,  37.6640625,  37.51171875, 37.1015625,  36.55859375,
                    37.00390625, 37.3828125,  37.84765625, 36.99609375, 36.6015625,  36.3984375},
                   24,
                   {37.008822905482191, 36.613164382025779, 37.404481428938603, 0.57548118058664455,
                    0.054860371415010455, 1.2485170822433613, 23.847233893278844, 16.853506186726271,
                    26.027060671454489, 4.5386231734131322, 21, 0.023003971940629805, 30.179778568007972,
                    0.40442357705811521}},
        // The interval's low end falls before midnight: negative.
        SingleCase{"unbalanced",
                   UnbalancedHours,
                   UnbalancedValues,
                   24,
                   {5.4334713342845449, 4.8221218987232364, 6.0448207698458534, 1.3781186744263296,
                    0.63656562303265252, 2.2772270884109469, 2.418232408131626, -1.0693482084314603,
                    4.5924908655217784, 16.916615479424973, 8, 0.0013374400212988104, 80.876447224768867,
                    0.47931293698874272}},
        SingleCase{"region holds the origin",
                   {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22},
                   {22.25, 20.5625, 17.74609375, 21.19140625, 21.00390625, 19.08203125, 18.44140625,
                    19.5078125, 22.9296875, 20.83203125, 22.828125, 20.23828125},
                   24,
                   {20.551106770833336, 19.534049681276191, 21.568163860390481, 1.1729901161224181, 0,
                    3.0281382890612365, 20.337865328298335, NA, NA, 1.7017023528797515, 9,
                    0.23613326813676599, 27.439278057089673, 1.5574466551493489}},
        SingleCase{"four values",
                   {0, 6, 12, 18},
                   {1, 4, 2, 3.5},
                   24,
                   {2.625, -11.669480328196531, 16.919480328196531, 0.55901699437494734, 0,
                    32.339022500982374, 10.228996588194802, NA, NA, 0.061728395061728392, 1,
                    0.94345635304972641, 10.989010989010989, 2.25}},
        SingleCase{
            "period 12 h, 15-minute values",
            [] {
                std::vector<double> hours;
                for (int i = 0; i < 48; ++i)
                    hours.push_back(i * 0.25);
                return hours;
            }(),
            {96.61328125,  100.6171875,  102.0390625,  104.8828125,  103.4609375, 108.9921875,  107.44921875,
             102.09765625, 104.90625,    105.30078125, 101.66796875, 105.0859375, 108.23046875, 100.5,
             104.18359375, 105.45703125, 100.3046875,  97.05859375,  103.8125,    99.59765625,  97.8515625,
             96.52734375,  100.89453125, 96.7734375,   96.75,        94.94140625, 98.8671875,   91.56640625,
             97.03125,     98.14453125,  94.2265625,   97.03125,     91.58984375, 96.921875,    92.85546875,
             95.58203125,  90.65625,     93.3984375,   97.46875,     97.42578125, 98.01953125,  99.75,
             98.4765625,   102.0859375,  94.29296875,  97.05078125,  99.76171875, 103.62890625},
            12,
            {99.413085937500043, 98.638595288385616, 100.18757658661447, 5.1107486087780876,
             3.7340712471788975, 6.487425970377279, 2.0784637757226201, 1.5575729914951362, 2.599354559950104,
             44.161133287631671, 45, 2.4376484407399021e-11, 66.2471984943367, 2.6641276940576271}}),
    [](const testing::TestParamInfo<SingleCase>& info) {
        std::string name;
        for (const char c : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(SingleCosinorExact, ExactCosineIsRecoveredWithAPointRegion)
{
    std::vector<double> hours, values;
    for (int h = 0; h < 24; ++h) {
        hours.push_back(h);
        values.push_back(10 + 3 * std::cos(2 * M_PI * (h - 14) / 24.0));
    }
    const CosinorFit fit = FitCosinor(hours, values, 24);
    ASSERT_TRUE(fit.determined());
    EXPECT_NEAR(fit.coefficients.mesor, 10, 1e-13);
    EXPECT_NEAR(fit.amplitude, 3, 1e-13);
    EXPECT_NEAR(fit.acrophaseHours, 14, 1e-12);
    EXPECT_NEAR(fit.acrophaseDegrees, -210, 1e-11);
    EXPECT_NEAR(fit.amplitudeInterval.first, 3, 1e-12);
    EXPECT_NEAR(fit.amplitudeInterval.second, 3, 1e-12);
    ASSERT_TRUE(fit.acrophaseInterval);
    EXPECT_NEAR(fit.acrophaseInterval->first, 14, 1e-11);
    EXPECT_NEAR(fit.acrophaseInterval->second, 14, 1e-11);
    EXPECT_GT(fit.f, 1e25);
    EXPECT_LT(fit.p, 1e-300);
    EXPECT_NEAR(*fit.percentRhythm, 100, 1e-12);
}

// Adding 1e8 to values that are multiples of 1/256 is exact: only the MESOR moves.
TEST(SingleCosinorExact, LargeOffsetMovesOnlyTheMesor)
{
    for (const auto& [hours, values] :
         {std::pair{NoisyHours, NoisyValues}, std::pair{UnbalancedHours, UnbalancedValues}}) {
        std::vector<double> shifted;
        for (const double v : values)
            shifted.push_back(v + 1e8);
        const CosinorFit base = FitCosinor(hours, values, 24);
        const CosinorFit fit = FitCosinor(hours, shifted, 24);
        ASSERT_TRUE(fit.determined());
        const auto same = [](double a, double b) { EXPECT_NEAR(a, b, 1e-9 * std::abs(b)); };
        same(fit.coefficients.mesor - 1e8, base.coefficients.mesor);
        same(fit.mesorInterval.first - 1e8, base.mesorInterval.first);
        same(fit.mesorInterval.second - 1e8, base.mesorInterval.second);
        same(fit.amplitude, base.amplitude);
        same(fit.amplitudeInterval.first, base.amplitudeInterval.first);
        same(fit.amplitudeInterval.second, base.amplitudeInterval.second);
        same(fit.acrophaseHours, base.acrophaseHours);
        same(fit.acrophaseInterval->first, base.acrophaseInterval->first);
        same(fit.acrophaseInterval->second, base.acrophaseInterval->second);
        same(fit.f, base.f);
        same(fit.p, base.p);
        same(*fit.percentRhythm, *base.percentRhythm);
        same(*fit.residualSd, *base.residualSd);
    }
}

TEST(SingleCosinorExact, PhaseAndDegreesFollowThePeak)
{
    // Peaks at 0 h, 6 h, 18 h and 23.5 h: degrees are -360 h / 24 in (-360, 0].
    for (const double peak : {0.0, 6.0, 18.0, 23.5}) {
        std::vector<double> hours, values;
        for (int h = 0; h < 12; ++h) {
            hours.push_back(2 * h);
            values.push_back(5 + std::cos(2 * M_PI * (2 * h - peak) / 24) + (h % 3 == 0 ? 0.01 : -0.005));
        }
        const CosinorFit fit = FitCosinor(hours, values, 24);
        EXPECT_NEAR(fit.acrophaseHours, peak, 0.05) << peak;
        EXPECT_GE(fit.acrophaseHours, 0);
        EXPECT_LT(fit.acrophaseHours, 24);
        EXPECT_LE(fit.acrophaseDegrees, 0);
        EXPECT_GT(fit.acrophaseDegrees, -360);
        EXPECT_NEAR(fit.acrophaseDegrees, -15 * fit.acrophaseHours, 1e-9);
        EXPECT_LE(fit.acrophaseInterval->first, fit.acrophaseHours);
        EXPECT_GE(fit.acrophaseInterval->second, fit.acrophaseHours);
    }
}

struct UndeterminedCase
{
    std::string name;
    std::vector<double> hours;
    std::vector<double> values;
    double period;
    std::string reason;
};

TEST(SingleCosinorUndetermined, GivesTheReasonAndTheCount)
{
    const UndeterminedCase cases[] = {
        {"three values", {0, 8, 16}, {1, 2, 3}, 24, "fewer than 4 values"},
        {"none", {}, {}, 24, "fewer than 4 values"},
        {"every time at one phase",
         {0, 24, 48, 72, 96},
         {1, 2, 3, 4, 6},
         24,
         "the times cover fewer than 3 distinct phases of the period"},
        {"two phases",
         {0, 12, 24, 36, 48, 60},
         {1, 2, 3, 4, 6, 5},
         24,
         "the times cover fewer than 3 distinct phases of the period"},
        {"equal values", {0, 6, 12, 18, 20}, {0.1, 0.1, 0.1, 0.1, 0.1}, 24, "all values are equal"},
        {"period 0", {0, 6, 12, 18}, {1, 2, 3, 4}, 0, "the period is not a positive number"},
        {"not a number", {0, 6, 12, 18}, {1, NA, 3, 4}, 24, "a time or value is not a finite number"},
        {"infinite value", {0, 6, 12, 18}, {1, HUGE_VAL, 3, 4}, 24, "a time or value is not a finite number"},
        // Intervals that pass the largest double (the MESOR's upper end, 16.9 x 2^1021).
        {"intervals past the largest double",
         {0, 6, 12, 18},
         {0x1p1021, 0x4p1021, 0x2p1021, 0x3.8p1021},
         24,
         "the values are too large for the 95% intervals"},
    };
    for (const UndeterminedCase& c : cases) {
        const CosinorFit fit = FitCosinor(c.hours, c.values, c.period);
        EXPECT_FALSE(fit.determined()) << c.name;
        EXPECT_EQ(fit.undeterminedReason, c.reason) << c.name;
        EXPECT_EQ(fit.n, static_cast<long>(c.values.size())) << c.name;
    }
    EXPECT_THROW(FitCosinor(std::vector<double>{1, 2}, std::vector<double>{1}, 24), std::invalid_argument);
}

std::vector<CosinorCoefficients> subjects(const std::vector<double>& m, const std::vector<double>& b,
                                          const std::vector<double>& g)
{
    std::vector<CosinorCoefficients> out;
    for (std::size_t i = 0; i < m.size(); ++i)
        out.push_back({m[i], b[i], g[i]});
    return out;
}

// Every figure of a fit to values scaled by 2^exponent is the figure of the values
// themselves, scaled: the values are multiples of 1/256 below 2^11, so every scaled value
// is exact (denormals included), and the fit, made on values scaled to their spread by a
// power of two, is exact to the bit as well.
void expectScaled(const CosinorFit& fit, const CosinorFit& base, int exponent, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(fit.determined()) << fit.undeterminedReason;
    const auto scaled = [exponent](double x) { return std::ldexp(x, exponent); };
    EXPECT_EQ(fit.coefficients.mesor, scaled(base.coefficients.mesor));
    EXPECT_EQ(fit.coefficients.beta, scaled(base.coefficients.beta));
    EXPECT_EQ(fit.coefficients.gamma, scaled(base.coefficients.gamma));
    EXPECT_EQ(fit.mesorInterval,
              Interval(scaled(base.mesorInterval.first), scaled(base.mesorInterval.second)));
    EXPECT_EQ(fit.amplitude, scaled(base.amplitude));
    EXPECT_EQ(fit.amplitudeInterval,
              Interval(scaled(base.amplitudeInterval.first), scaled(base.amplitudeInterval.second)));
    EXPECT_EQ(fit.acrophaseHours, base.acrophaseHours);
    EXPECT_EQ(fit.acrophaseInterval, base.acrophaseInterval);
    EXPECT_EQ(fit.f, base.f);
    EXPECT_EQ(fit.p, base.p);
    EXPECT_EQ(fit.percentRhythm, base.percentRhythm);
    if (base.residualSd) {
        EXPECT_EQ(*fit.residualSd, scaled(*base.residualSd));
    }
}

// The running sums of a table's column, point by point (rescaled as the range grows)
// and in blocks.
std::pair<CosinorFit, CosinorFit> momentFits(const std::vector<double>& hours,
                                             const std::vector<double>& values)
{
    CosinorMoments pointwise;
    CosinorAccumulator blocks;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double angle = std::fmod(hours[i], 24.0) * (2 * std::numbers::pi / 24);
        pointwise.add(std::cos(angle), std::sin(angle), values[i]);
        blocks.add(std::cos(angle), std::sin(angle), values[i]);
    }
    return {FitCosinorFromMoments(pointwise, 24), FitCosinorFromMoments(blocks.moments(), 24)};
}

TEST(CosinorMagnitude, FiguresScaleWithTheValues)
{
    // 1e-160, 1e-300, denormals, 1e150, 1e300, and an offset of 1024 at both ends.
    const std::pair<int, double> cases[]
        = {{-531, 0}, {-997, 0}, {-1063, 0}, {498, 0}, {997, 0}, {-531, 1024}, {-997, 1024}, {997, 1024}};
    // 300 values, so that the sums also run over more than one block.
    std::vector<double> hours, longest;
    for (int i = 0; i < 300; ++i) {
        hours.push_back(0.25 * i);
        longest.push_back(NoisyValues[static_cast<std::size_t>(i) % NoisyValues.size()] + (i % 7) / 8.0);
    }
    for (const auto& [exponent, offset] : cases) {
        const std::string name = "2^" + std::to_string(exponent) + " + " + std::to_string(offset);
        for (const auto& [t, given] :
             {std::pair{NoisyHours, NoisyValues}, std::pair{UnbalancedHours, UnbalancedValues},
              std::pair{hours, longest}}) {
            std::vector<double> base, values;
            for (const double v : given) {
                base.push_back(v + offset);
                values.push_back(std::ldexp(v + offset, exponent));
            }
            expectScaled(FitCosinor(t, values, 24), FitCosinor(t, base, 24), exponent, name);
            const auto [pointwise, blocks] = momentFits(t, values);
            const auto [basePointwise, baseBlocks] = momentFits(t, base);
            expectScaled(pointwise, basePointwise, exponent, name + ", point by point");
            expectScaled(blocks, baseBlocks, exponent, name + ", in blocks");
        }
    }
}

// The file readers hand their values over in runs of a chunk, the table readers one by
// one: the sums must not depend on it, even where whole blocks are summed in place and
// where the values are scaled (1e300) or the sums are read between runs.
TEST(CosinorSumsRuns, SameBitsHoweverTheValuesAreHandedOver)
{
    const auto same = [](const CosinorMoments& a, const CosinorMoments& b) {
        return a.n == b.n && a.origin == b.origin && a.meanC == b.meanC && a.meanS == b.meanS
            && a.meanY == b.meanY && a.cc == b.cc && a.ss == b.ss && a.cs == b.cs && a.cy == b.cy
            && a.sy == b.sy && a.yy == b.yy && a.low == b.low && a.high == b.high && a.exponent == b.exponent;
    };
    for (const double scale : {1.0, 1e300}) {
        std::vector<double> hours, values;
        for (int i = 0; i < 1300; ++i) {
            hours.push_back(7.25 + i / 60.0);
            values.push_back(scale
                             * (NoisyValues[static_cast<std::size_t>(i) % NoisyValues.size()] + (i % 13)));
        }
        CosinorSums one(24);
        for (std::size_t i = 0; i < values.size(); ++i)
            one.add(hours[i], values[i]);
        const CosinorMoments expected = one.moments();
        for (const std::size_t run : {std::size_t{1}, std::size_t{100}, std::size_t{256}, std::size_t{300},
                                      std::size_t{512}, std::size_t{1300}}) {
            SCOPED_TRACE("runs of " + std::to_string(run) + ", scale " + std::to_string(scale));
            CosinorSums runs(24);
            TimedValueSink& sink = runs;
            for (std::size_t from = 0; from < values.size(); from += run) {
                const std::size_t count = std::min(run, values.size() - from);
                sink.addRun(std::span(hours).subspan(from, count), std::span(values).subspan(from, count));
            }
            EXPECT_TRUE(same(runs.moments(), expected));
        }
        // Angles from a table of the same times, of times that differ in one place (that
        // block's angles are taken afresh), of too few times and of another period.
        std::vector<double> moved = hours;
        moved[700] = std::nextafter(moved[700], 1e9);
        const CosinorAngleTable tables[]
            = {{24, hours}, {24, moved}, {24, {hours.begin(), hours.begin() + 600}}, {24.5, hours}};
        for (const CosinorAngleTable& table : tables) {
            CosinorSums tabled(24, &table);
            tabled.add(std::span(hours).first(500), std::span(values).first(500));
            for (std::size_t i = 500; i < 520; ++i)
                tabled.add(hours[i], values[i]);
            tabled.add(std::span(hours).subspan(520), std::span(values).subspan(520));
            EXPECT_TRUE(same(tabled.moments(), expected));
        }
        // Points added one by one before a run of arrays: the blocks stay where they were.
        std::vector<double> c, sn;
        for (const double t : hours) {
            c.push_back(std::cos(t));
            sn.push_back(std::sin(t));
        }
        CosinorAccumulator single, arrays;
        for (std::size_t i = 0; i < values.size(); ++i)
            single.add(c[i], sn[i], values[i]);
        for (std::size_t i = 0; i < 10; ++i)
            arrays.add(c[i], sn[i], values[i]);
        arrays.add(c.data() + 10, sn.data() + 10, values.data() + 10, values.size() - 10);
        EXPECT_TRUE(same(single.moments(), arrays.moments()));
        // Reading the sums ends a block: the same, read at the same place either way.
        CosinorSums early(24), earlyRuns(24);
        for (std::size_t i = 0; i < 300; ++i)
            early.add(hours[i], values[i]);
        earlyRuns.add(std::span(hours).first(300), std::span(values).first(300));
        EXPECT_TRUE(same(early.moments(), earlyRuns.moments()));
        for (std::size_t i = 300; i < values.size(); ++i)
            early.add(hours[i], values[i]);
        earlyRuns.add(std::span(hours).subspan(300), std::span(values).subspan(300));
        EXPECT_TRUE(same(early.moments(), earlyRuns.moments()));
    }
}

TEST(CosinorMagnitude, PopulationFiguresScaleWithTheCoefficients)
{
    const std::vector<double> m{70.094, 69.079, 63.143, 67.004, 71.473};
    const std::vector<double> b{-3.047, -2.303, -4.718, -2.118, -3.075};
    const std::vector<double> g{-4.318, -2.47, -2.164, -2.732, -3.261};
    const CosinorFit base = FitPopulationCosinor(subjects(m, b, g), 24);
    for (const int exponent : {-1000, -531, 498, 1000}) {
        const auto scaled = [exponent](std::vector<double> x) {
            for (double& v : x)
                v = std::ldexp(v, exponent);
            return x;
        };
        const CosinorFit fit = FitPopulationCosinor(subjects(scaled(m), scaled(b), scaled(g)), 24);
        expectScaled(fit, base, exponent, std::to_string(exponent));
    }
}

TEST(CosinorMissing, LeavesOutAndCountsPairsWithAMissingTimeOrValue)
{
    std::vector<double> hours = NoisyHours, values = NoisyValues;
    const CosinorFit base = FitCosinor(std::vector<double>(hours.begin() + 3, hours.end()),
                                       std::vector<double>(values.begin() + 3, values.end()), 24);
    values[0] = NA;
    hours[1] = NA;
    values[2] = NA;
    hours[2] = NA;
    const CosinorFit fit = FitCosinorLeavingOutMissing(hours, values, 24);
    EXPECT_EQ(fit.n, 21);
    EXPECT_EQ(fit.missing, 3);
    expectScaled(fit, base, 0, "three missing");

    const CosinorFit few = FitCosinorLeavingOutMissing(std::vector<double>{0, 6, 12, 18, 20},
                                                       std::vector<double>{1, NA, 3, NA, 4}, 24);
    EXPECT_EQ(few.undeterminedReason, "fewer than 4 values");
    EXPECT_EQ(few.n, 3);
    EXPECT_EQ(few.missing, 2);
    // An infinity is a value, not a missing one.
    EXPECT_EQ(
        FitCosinorLeavingOutMissing(NoisyHours, std::vector<double>(24, HUGE_VAL), 24).undeterminedReason,
        "a time or value is not a finite number");
}

struct PopulationCase
{
    std::string name;
    std::vector<CosinorCoefficients> subjects;
    Expected expected;
};

TEST(PopulationCosinor, AgreesWithTheReference)
{
    const PopulationCase cases[] = {
        {"k = 10",
         subjects({70.094, 69.079, 63.143, 67.004, 71.473, 71.949, 63.96, 68.182, 61.867, 68.718},
                  {-3.047, -2.303, -4.718, -2.118, -3.075, -4.707, -5.118, -4.467, -3.713, -4.307},
                  {-4.318, -2.47, -2.164, -2.732, -3.261, -2.943, -0.766, -2.141, -4.557, -3.727}),
         {67.546899999999994, 65.043504979663311, 70.050295020336677, 4.751124677379031, 3.8835570322593105,
          5.6194066094473056, 14.515832336275411, 13.493675333847678, 15.554030548272902, 133.90110477996666,
          8, 7.0789522575998599e-07, NA, NA}},
        // One degree of freedom: the region holds the origin.
        {"k = 3, wide",
         subjects({68.2, 71.5, 69.9}, {-4.1, -5.3, -2.2}, {-2.9, -1.1, -3.8}),
         {69.866666666666674, 65.767212182771644, 73.966121150561705, 4.6595183346684141, 0,
          35.024736795203651, 14.261162035798023, NA, NA, 141.01271093578788, 1, 0.059441160089960116, NA,
          NA}},
        {"k = 3, tight",
         subjects({68.2, 71.5, 69.9}, {-4.1, -4.3, -4.2}, {-2.9, -2.8, -3.1}),
         {69.866666666666674, 65.767212182771644, 73.966121150561705, 5.1229331875835005, 3.5574321995672018,
          6.8071399575737654, 14.328729153407371, 12.352429552304701, 15.997945508766728, 2235.0399999999881,
          1, 0.014955253524077762, NA, NA}},
    };
    for (const PopulationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CosinorFit fit = FitPopulationCosinor(c.subjects, 24);
        EXPECT_EQ(fit.n, static_cast<long>(c.subjects.size()));
        EXPECT_FALSE(fit.percentRhythm);
        EXPECT_FALSE(fit.residualSd);
        expectFigures(fit, c.expected);
    }
}

TEST(PopulationCosinor, UndeterminedWithFewOrCollinearSubjects)
{
    const std::pair<std::vector<CosinorCoefficients>, std::string> cases[] = {
        {subjects({1, 2}, {1, 2}, {3, 1}), "fewer than 3 determined cosinors"},
        {subjects({1, 2, 3}, {1, 2, 3}, {2, 4, 6}),
         "the cosinors' coefficients (beta, gamma) lie on one line"},
        {subjects({1, 2, 3}, {1, 1, 1}, {2, 2, 2}),
         "the cosinors' coefficients (beta, gamma) lie on one line"},
    };
    for (const auto& [given, reason] : cases) {
        const CosinorFit fit = FitPopulationCosinor(given, 24);
        EXPECT_EQ(fit.undeterminedReason, reason);
        EXPECT_EQ(fit.n, static_cast<long>(given.size()));
    }
}

} // namespace
} // namespace korvel
