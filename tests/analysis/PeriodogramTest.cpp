// The Lomb-Scargle and chi-square periodograms against reference figures.
//
// Lomb-Scargle references: astropy 5.2.1, LombScargle(t, y, normalization="standard")
// .power(f, method="slow") (method="cython" agrees to 1e-15) on numpy.linspace(1/32, 1/16,
// count), the NaN values dropped first; false_alarm_probability(peak, method="baluev",
// maximum_frequency=1/16) takes its highest frequency from astropy's own grid, so the
// references call astropy.timeseries.periodograms.lombscargle._statistics
// .false_alarm_probability(z, fmax=1/16, t, y, dy, "standard", method="baluev") itself. Chi-square
// references: numpy from Sokolove & Bushell's formula (Qp = N sum_h n_h (M_h - M)^2 / sum (x_i - M)^2 over
// the phase bins of each trial period), critical values scipy.stats.chi2.isf(0.05 / 17, df). Computed once;
// the tests do not run Python.

#include "analysis/Periodogram.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace korvel {
namespace {

constexpr double NA = std::numeric_limits<double>::quiet_NaN();
constexpr double TwoPi = 2 * std::numbers::pi;

struct Series
{
    std::vector<double> hours, values;
};

// 60 irregular times about 2.5 h apart, a 23.2-hour rhythm and a deterministic wobble, two missing.
Series irregular()
{
    Series s;
    for (int i = 0; i < 60; ++i) {
        const double t = 2.5 * i + 0.9 * std::sin(1.3 * i);
        s.hours.push_back(t);
        s.values.push_back(50 + 8 * std::cos(TwoPi * (t - 15) / 23.2) + 3 * std::sin(2.1 * i + 0.4));
    }
    s.values[7] = NA;
    s.values[33] = NA;
    return s;
}

// A week of 1-minute values: a 24.3-hour rhythm and a beating wobble.
Series week()
{
    Series s;
    for (int i = 0; i < 10080; ++i) {
        s.hours.push_back(i / 60.0);
        s.values.push_back(100 + 30 * std::cos(TwoPi * (i / 60.0 - 14) / 24.3)
                           + 20 * std::sin(0.37 * i) * std::sin(0.011 * i));
    }
    return s;
}

TEST(LombScargle, MatchesAstropyOnIrregularTimesWithMissingValues)
{
    const Series s = irregular();
    const LombScarglePeriodogram ls = ComputeLombScargle(s.hours, s.values, {16, 32, 201});
    ASSERT_TRUE(ls.determined()) << ls.undeterminedReason;
    EXPECT_EQ(ls.n, 58);
    EXPECT_EQ(ls.missing, 2);
    ASSERT_EQ(ls.powers.size(), 201u);
    EXPECT_DOUBLE_EQ(ls.frequencies.front(), 1 / 32.0);
    EXPECT_DOUBLE_EQ(ls.frequencies.back(), 1 / 16.0);
    const std::pair<int, double> astropy[] = {{0, 0.019638096221015592},
                                              {50, 0.11975125683000253},
                                              {100, 0.2878300490745411},
                                              {150, 0.01602726441165131},
                                              {200, 0.00144312735323551}};
    for (const auto& [k, power] : astropy)
        EXPECT_NEAR(ls.powers[static_cast<std::size_t>(k)], power, 1e-12) << k;
    EXPECT_NEAR(ls.peakPeriodHours, 23.188405797101453, 1e-9);
    EXPECT_NEAR(ls.peakPower, 0.8501456136492923, 1e-12);
    EXPECT_NEAR(ls.peakFalseAlarm, 2.6058898488132295e-21, 1e-9 * 2.6058898488132295e-21);

    // Away from the peak, on the same times.
    double mean = 0, squares = 0;
    long n = 0;
    for (std::size_t i = 0; i < s.hours.size(); ++i)
        if (!std::isnan(s.values[i]))
            mean += s.hours[i], ++n;
    mean /= static_cast<double>(n);
    for (std::size_t i = 0; i < s.hours.size(); ++i)
        if (!std::isnan(s.values[i]))
            squares += (s.hours[i] - mean) * (s.hours[i] - mean);
    EXPECT_NEAR(BaluevFalseAlarm(0.3, n, 1 / 16.0, squares / static_cast<double>(n)), 0.0018760911265211992,
                1e-9 * 0.0018760911265211992);
}

// The rotation carried across 1 601 frequencies agrees with cos and sin taken afresh at
// every one, and the peak with astropy's.
TEST(LombScargle, RecurrenceAgreesWithDirectEvaluationOverAWeekOfMinutes)
{
    const Series s = week();
    const LombScarglePeriodogram ls = ComputeLombScargle(s.hours, s.values);
    ASSERT_TRUE(ls.determined()) << ls.undeterminedReason;
    ASSERT_EQ(ls.powers.size(), 1601u);

    double mean = 0;
    for (const double v : s.values)
        mean += v / static_cast<double>(s.values.size());
    double worst = 0;
    for (std::size_t k = 0; k < ls.frequencies.size(); k += 7) {
        const double w = TwoPi * ls.frequencies[k];
        double c = 0, sn = 0, cc = 0, cs = 0, ss = 0, yc = 0, ys = 0, yy = 0;
        for (std::size_t i = 0; i < s.hours.size(); ++i) {
            const double ci = std::cos(w * s.hours[i]), si = std::sin(w * s.hours[i]), y = s.values[i] - mean;
            c += ci, sn += si, cc += ci * ci, cs += ci * si, ss += si * si, yc += y * ci, ys += y * si,
                yy += y * y;
        }
        const double n = static_cast<double>(s.hours.size());
        const double CC = cc / n - c * c / n / n, CS = cs / n - c * sn / n / n, SS = ss / n - sn * sn / n / n;
        const double YC = yc / n, YS = ys / n;
        const double direct
            = (SS * YC * YC - 2 * CS * YC * YS + CC * YS * YS) / (CC * SS - CS * CS) / (yy / n);
        worst = std::max(worst, std::abs(ls.powers[k] - direct));
    }
    EXPECT_LT(worst, 1e-11);
    EXPECT_NEAR(ls.powers[0], 0.02255658198640524, 1e-11);
    EXPECT_NEAR(ls.powers[800], 0.0015348640730885438, 1e-11);
    EXPECT_NEAR(ls.powers[1600], 0.006504578663735184, 1e-11);
    EXPECT_NEAR(ls.peakPeriodHours, 24.299952539155196, 1e-9);
    EXPECT_NEAR(ls.peakPower, 0.8187535048765182, 1e-11);
    EXPECT_EQ(ls.peakFalseAlarm, 0.0); // underflows, as astropy's
}

TEST(LombScargle, ShiftedTimesAndOffsetValuesLeaveThePowers)
{
    Series s = irregular();
    const LombScarglePeriodogram base = ComputeLombScargle(s.hours, s.values, {16, 32, 201});
    for (double& t : s.hours)
        t += 8760; // a year later
    for (double& v : s.values)
        v += 1e6;
    const LombScarglePeriodogram moved = ComputeLombScargle(s.hours, s.values, {16, 32, 201});
    ASSERT_TRUE(moved.determined());
    for (std::size_t k = 0; k < base.powers.size(); ++k)
        EXPECT_NEAR(moved.powers[k], base.powers[k], 1e-9) << k;
}

TEST(LombScargle, UndeterminedCasesSayWhy)
{
    const std::vector<double> four = {0, 1, 2, 3};
    const struct Case
    {
        std::vector<double> hours, values;
        PeriodRange range;
        const char* reason;
    } cases[] = {
        {{0, 1, 2, 3}, {1, NA, 2, 3}, {}, "fewer than 4 values"},
        {{0, 1, NA, 3}, {1, 2, 3, 4}, {}, "a time or value is not finite"},
        {four,
         {1, 2, 3, 4},
         {32, 16, 10},
         "the period range is not 0 < shortest <= longest with at least one period"},
        {four,
         {1, 2, 3, 4},
         {16, 32, 1},
         "the period range is not 0 < shortest <= longest with at least one period"},
        {{5, 5, 5, 5}, {1, 2, 3, 4}, {}, "all times equal"},
        {four, {2, 2, 2, 2}, {}, "all values equal"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeLombScargle(c.hours, c.values, c.range).undeterminedReason, c.reason);
    EXPECT_THROW(ComputeLombScargle(four, std::vector<double>{1, 2, 3}), std::invalid_argument);
    // One period: the grid is that frequency alone.
    const Series s = irregular();
    const LombScarglePeriodogram one = ComputeLombScargle(s.hours, s.values, {24, 24, 1});
    ASSERT_TRUE(one.determined());
    EXPECT_EQ(one.peakPeriodHours, 24);
}

TEST(BaluevFalseAlarm, LimitsAndMonotony)
{
    EXPECT_NEAR(BaluevFalseAlarm(0, 100, 1 / 16.0, 800), 1.0, 1e-15);
    EXPECT_EQ(BaluevFalseAlarm(1, 100, 1 / 16.0, 800), 0.0);
    EXPECT_GT(BaluevFalseAlarm(0.2, 100, 1 / 16.0, 800), BaluevFalseAlarm(0.3, 100, 1 / 16.0, 800));
    EXPECT_GT(BaluevFalseAlarm(0.2, 100, 1 / 8.0, 800), BaluevFalseAlarm(0.2, 100, 1 / 16.0, 800));
}

// Eight days of hourly values with a 24-hour rhythm, two missing.
TEST(ChiSquarePeriodogram, MatchesTheFormulaAndFindsTheDay)
{
    Series s;
    for (int i = 0; i < 8 * 24; ++i) {
        s.hours.push_back(i);
        s.values.push_back(10 + 5 * std::cos(TwoPi * (i - 14) / 24.0) + 2 * std::sin(1.3 * i));
    }
    s.values[20] = NA;
    s.values[100] = NA;
    const ChiSquarePeriodogram chi = ComputeChiSquarePeriodogram(s.hours, s.values, 1.0);
    ASSERT_TRUE(chi.determined()) << chi.undeterminedReason;
    EXPECT_EQ(chi.n, 190);
    EXPECT_EQ(chi.missing, 2);
    ASSERT_EQ(chi.points.size(), 17u);
    const struct
    {
        long bins;
        double qp, critical;
    } expected[]
        = {{16, 0.32580921319896955, 34.45182564869475}, {20, 8.243060670978254, 40.35207144403782},
           {23, 109.24715302181772, 44.64716637322779},  {24, 184.13448911193942, 46.05880784525665},
           {29, 32.53756291334919, 52.993505054926096},  {32, 0.7861826376890285, 57.071314137704185}};
    for (const auto& e : expected) {
        const ChiSquarePoint& p = chi.points[static_cast<std::size_t>(e.bins - 16)];
        EXPECT_EQ(p.bins, e.bins);
        EXPECT_EQ(p.df, e.bins - 1);
        EXPECT_DOUBLE_EQ(p.periodHours, static_cast<double>(e.bins));
        EXPECT_NEAR(p.qp, e.qp, 1e-9 * e.qp) << e.bins;
        EXPECT_NEAR(p.critical, e.critical, 1e-9 * e.critical) << e.bins;
    }
    EXPECT_EQ(chi.peakPeriodHours, 24);
    EXPECT_NEAR(chi.peakQp, 184.13448911193942, 1e-9 * 184.1);
    EXPECT_TRUE(chi.peakSignificant);

    // Half-hour bins: the periods are every half hour, and the bins the hourly values miss
    // do not count as degrees of freedom.
    const ChiSquarePeriodogram half = ComputeChiSquarePeriodogram(s.hours, s.values, 0.5, 16, 17);
    ASSERT_EQ(half.points.size(), 3u);
    EXPECT_EQ(half.points[0].bins, 32);
    EXPECT_EQ(half.points[0].df, 15);
    EXPECT_NEAR(half.points[0].qp, 0.32580921319896955, 1e-9);
    EXPECT_EQ(half.points[1].df, 32); // 33 bins: every one is reached over the days
}

TEST(ChiSquarePeriodogram, NoiseHasNoSignificantPeakAndBadInputsSayWhy)
{
    Series s;
    unsigned state = 12345;
    for (int i = 0; i < 10 * 24; ++i) {
        state = state * 1103515245u + 12345u;
        s.hours.push_back(i);
        s.values.push_back(static_cast<double>((state >> 16) & 0x7fff) / 32768.0);
    }
    const ChiSquarePeriodogram chi = ComputeChiSquarePeriodogram(s.hours, s.values, 1.0);
    ASSERT_TRUE(chi.determined());
    EXPECT_FALSE(chi.peakSignificant);

    const std::vector<double> t = {0, 1, 2, 3, 4}, v = {1, 2, 3, 4, 5};
    EXPECT_EQ(ComputeChiSquarePeriodogram(t, v, 0).undeterminedReason,
              "the bin width is not a positive number");
    EXPECT_EQ(ComputeChiSquarePeriodogram(t, v, 1, 16, 32, 1.5).undeterminedReason,
              "the significance level is not between 0 and 1");
    EXPECT_EQ(ComputeChiSquarePeriodogram(t, v, 20).undeterminedReason,
              "no period of at least 2 bins in the range");
    EXPECT_EQ(ComputeChiSquarePeriodogram(t, std::vector<double>{1, 1, 1, 1, 1}, 1).undeterminedReason,
              "all values equal");
}

} // namespace
} // namespace korvel
