// The cosinor of each cycle and the summary across cycles against reference figures:
// numpy 1.24 (numpy.linalg.lstsq on 1, cos and sin of 2 pi fmod(clock, 24) / 24 for each day
// and the whole record; the circular mean atan2(sum sin, sum cos); deviations wrapped into
// (-pi, pi]), scipy.stats.t.ppf(0.975, K - 1), and statsmodels 0.13 acf(nlags=1) of the whole
// record's residuals (with the missing value's residual as 0, which is the same sum here).
// Computed once; the tests do not run Python.

#include "analysis/PerCycleCosinor.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

namespace korvel {
namespace {

using namespace std::chrono;
constexpr double NA = std::numeric_limits<double>::quiet_NaN();

// Half-hourly values from 09:00 on 1 May 2024 to 03:00 on 6 May: a 24-hour rhythm whose
// phase wanders a little from day to day, and a wobble; one value missing on day 2.
struct Record
{
    std::vector<double> hours, values;
};
Record halfHourly()
{
    Record r;
    for (int i = 0; i < (15 + 4 * 24 + 3) * 2; ++i) {
        const double t = 0.5 * i, c = t + 9;
        r.hours.push_back(t);
        r.values.push_back(60 + 10 * std::cos(2 * std::numbers::pi * (c - 14 - 0.8 * std::sin(c / 17)) / 24)
                           + 3 * std::sin(1.9 * i) + 2 * std::sin(0.21 * i));
    }
    r.values[100] = NA;
    return r;
}

constexpr year_month_day May1{year{2024}, month{5}, day{1}};

TEST(PerCycleCosinor, FitsEachWholeDayAndSummarisesAcrossDays)
{
    const Record r = halfHourly();
    const PerCycleCosinor out = FitPerCycle(r.hours, r.values, 24, 9, May1);
    ASSERT_TRUE(out.determined()) << out.undeterminedReason;
    EXPECT_EQ(out.spacingHours, 0.5);
    ASSERT_EQ(out.cycles.size(), 6u);
    // The partial first and last days are rows with their reason.
    EXPECT_EQ(out.cycles[0].fit.undeterminedReason, "covers 62% of the cycle");
    EXPECT_EQ(out.cycles[0].startHours, -9);
    EXPECT_EQ(out.cycles[5].fit.undeterminedReason, "covers 12% of the cycle");
    EXPECT_EQ(out.cycles[5].date, (year_month_day{year{2024}, month{5}, day{6}}));
    EXPECT_EQ(out.cycles[2].missing, 1);
    const struct
    {
        long n;
        double mesor, amplitude, acrophase;
    } days[] = {{48, 60.209446635627835, 9.219223890869133, 15.021965842546898},
                {47, 59.2662414519239, 10.475537358808994, 13.356626842585253},
                {48, 60.211052785755726, 10.116040130214515, 13.579778475200573},
                {48, 60.53545027106447, 9.063698546301604, 14.051339738501042}};
    for (int k = 1; k <= 4; ++k) {
        const CycleFit& row = out.cycles[static_cast<std::size_t>(k)];
        const auto& e = days[k - 1];
        ASSERT_TRUE(row.fit.determined()) << row.fit.undeterminedReason;
        EXPECT_EQ(row.cycle, k);
        EXPECT_EQ(row.date, year_month_day{sys_days{May1} + std::chrono::days{k}});
        EXPECT_EQ(row.fit.n, e.n);
        EXPECT_NEAR(row.fit.coefficients.mesor, e.mesor, 1e-9 * e.mesor);
        EXPECT_NEAR(row.fit.amplitude, e.amplitude, 1e-9 * e.amplitude);
        EXPECT_NEAR(row.fit.acrophaseHours, e.acrophase, 1e-9 * e.acrophase);
    }
    const CycleSummary& s = out.summary;
    ASSERT_TRUE(s.determined()) << s.undeterminedReason;
    EXPECT_EQ(s.cycles, 4);
    EXPECT_NEAR(s.mesor, 60.05554778609298, 1e-9 * 60);
    EXPECT_NEAR(s.mesorInterval.first, 59.1834289977458, 1e-9 * 60);
    EXPECT_NEAR(s.mesorInterval.second, 60.92766657444016, 1e-9 * 60);
    EXPECT_NEAR(s.amplitude, 9.718624981548562, 1e-9 * 10);
    EXPECT_NEAR(s.amplitudeInterval.first, 8.628052578866354, 1e-9 * 10);
    EXPECT_NEAR(s.amplitudeInterval.second, 10.80919738423077, 1e-9 * 10);
    EXPECT_NEAR(s.acrophaseHours, 14.000366441277967, 1e-9 * 14);
    ASSERT_TRUE(s.acrophaseInterval);
    EXPECT_NEAR(s.acrophaseInterval->first, 12.824741268836357, 1e-9 * 14);
    EXPECT_NEAR(s.acrophaseInterval->second, 15.175991613719576, 1e-9 * 14);
    EXPECT_NEAR(s.resultantLength, 0.9860335375927894, 1e-12);
    EXPECT_NEAR(s.acrophaseSdHours, 0.7388185437658787, 1e-9);
    ASSERT_TRUE(out.whole.determined());
    ASSERT_TRUE(out.residualLag1);
    EXPECT_NEAR(*out.residualLag1, 0.18597548787168142, 1e-9);
}

// Acrophases either side of midnight average to midnight, not to noon.
TEST(PerCycleCosinor, CircularMeanAcrossMidnight)
{
    Record r;
    const double peaks[] = {23.5, 0.5, 23.0, 1.0};
    for (int d = 0; d < 4; ++d)
        for (int h = 0; h < 24; ++h) {
            r.hours.push_back(24 * d + h);
            r.values.push_back(5 + 2 * std::cos(2 * std::numbers::pi * (h - peaks[d]) / 24));
        }
    const PerCycleCosinor out = FitPerCycle(r.hours, r.values, 24, 0, May1);
    ASSERT_TRUE(out.summary.determined());
    EXPECT_NEAR(std::remainder(out.summary.acrophaseHours, 24), 0, 1e-9);
    ASSERT_TRUE(out.summary.acrophaseInterval);
    // The mean lies at midnight, as 0 or as 24 to rounding: the interval straddles it either way.
    const double mean = out.summary.acrophaseHours;
    EXPECT_LT(out.summary.acrophaseInterval->first, mean);
    EXPECT_GT(out.summary.acrophaseInterval->second, mean);
    EXPECT_NEAR(std::remainder(out.summary.acrophaseInterval->first, 24)
                    + std::remainder(out.summary.acrophaseInterval->second, 24),
                0, 1e-9);
    EXPECT_NEAR(out.summary.mesor, 5, 1e-12);
    EXPECT_NEAR(out.summary.mesorInterval.second - out.summary.mesorInterval.first, 0, 1e-9);
}

TEST(PerCycleCosinor, TooFewCyclesAndBadInputsSayWhy)
{
    Record r;
    for (int h = 0; h < 36; ++h) {
        r.hours.push_back(h);
        r.values.push_back(std::cos(2 * std::numbers::pi * h / 24));
    }
    const PerCycleCosinor one = FitPerCycle(r.hours, r.values, 24, 0, May1);
    ASSERT_TRUE(one.determined());
    EXPECT_EQ(one.cycles.size(), 2u);
    EXPECT_TRUE(one.cycles[0].fit.determined());
    EXPECT_EQ(one.summary.undeterminedReason, "fewer than 2 cycles fitted");
    EXPECT_EQ(FitPerCycle(r.hours, r.values, 0, 0, May1).undeterminedReason,
              "the period is not a positive number");
    EXPECT_EQ(FitPerCycle(r.hours, r.values, 24, 24, May1).undeterminedReason,
              "the origin's clock time is not in [0, 24)");
    EXPECT_EQ(FitPerCycle(r.hours, r.values, 24, 0, May1, 0).undeterminedReason,
              "the coverage needed is not in (0, 1]");
    const std::vector<double> none(36, NA);
    EXPECT_EQ(FitPerCycle(r.hours, none, 24, 0, May1).undeterminedReason, "no value present");
}

} // namespace
} // namespace korvel
