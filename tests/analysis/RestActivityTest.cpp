// Interdaily stability, intradaily variability, L5, M10 and the relative amplitude against
// numpy 1.24 written from Van Someren et al. (1999): hourly means (numpy.nanmean) of the
// whole days, IS = n sum_h (x_h - x)^2 / (p sum (x_i - x)^2), IV = n sum (x_i - x_i-1)^2 /
// (pairs sum (x_i - x)^2) over the pairs within each kept day (the kept days here are not
// adjacent), L5 and M10 the extreme 5- and 10-hour means of the average day with
// numpy.take(..., mode="wrap"). Computed once; the tests do not run Python.

#include "analysis/RestActivity.h"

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
constexpr year_month_day March9{year{2024}, month{3}, day{9}};

struct Record
{
    std::vector<double> hours, values;
};

// 10-minute counts from 08:00 on 9 March 2024 to 10:00 on 13 March: three hours missing at
// noon on 11 March (that day is left out), 20 minutes at 08:00 on 12 March (kept: 4 of 6
// values in the bin).
Record tenMinute()
{
    Record r;
    for (int i = 0; i < (16 + 3 * 24 + 10) * 6; ++i) {
        const double t = i / 6.0, c = t + 8;
        double a = std::max(
            0.0, 200 + 180 * std::cos(2 * std::numbers::pi * (c - 15) / 24) + 40 * std::sin(0.7 * i));
        if ((c >= 60 && c < 63) || (c >= 80 && c < 80 + 2 / 6.0 - 1e-9))
            a = NA;
        r.hours.push_back(t);
        r.values.push_back(a);
    }
    return r;
}

TEST(RestActivity, MatchesTheFormulasOnTheWholeDays)
{
    const Record r = tenMinute();
    const RestActivity ra = ComputeRestActivity(r.hours, r.values, 8, March9);
    ASSERT_TRUE(ra.determined()) << ra.undeterminedReason;
    EXPECT_EQ(ra.days, 2);
    ASSERT_EQ(ra.leftOut.size(), 3u);
    const struct
    {
        long day, shortBins;
        unsigned date;
    } left[] = {{0, 8, 9}, {2, 3, 11}, {4, 14, 13}};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(ra.leftOut[k].day, left[k].day);
        EXPECT_EQ(ra.leftOut[k].shortBins, left[k].shortBins);
        EXPECT_EQ(ra.leftOut[k].date, (year_month_day{year{2024}, month{3}, day{left[k].date}}));
    }
    EXPECT_EQ(ra.leftOut[1].reason, "3 of 24 bins short of values");
    EXPECT_NEAR(ra.is, 0.9993580594337891, 1e-9);
    EXPECT_NEAR(ra.iv, 0.09203179091417082, 1e-9 * 0.092);
    EXPECT_NEAR(ra.l5, 33.63864247299297, 1e-9 * 33.6);
    EXPECT_EQ(ra.l5OnsetHours, 0);
    EXPECT_NEAR(ra.m10, 331.286663945607, 1e-9 * 331);
    EXPECT_EQ(ra.m10OnsetHours, 10);
    ASSERT_TRUE(ra.ra);
    EXPECT_NEAR(*ra.ra, 0.8156409441530668, 1e-9);
    ASSERT_EQ(ra.profile.size(), 24u);
    EXPECT_EQ(ra.warnings, std::vector<std::string>{"3 day(s) left out, short of values"});
}

// Onsets wrap round midnight, and a bin of 30 minutes halves the clock step.
TEST(RestActivity, WindowsWrapRoundMidnight)
{
    Record r;
    for (int d = 0; d < 3; ++d)
        for (int k = 0; k < 48; ++k) {
            const double clock = k / 2.0;
            r.hours.push_back(24 * d + clock);
            // Active from 08:00 to 18:00, resting from 22:00 to 03:00.
            const bool active = clock >= 8 && clock < 18;
            const bool rest = clock >= 22 || clock < 3;
            r.values.push_back(active ? 100 : rest ? 1 : 20);
        }
    const RestActivity ra = ComputeRestActivity(r.hours, r.values, 0, March9, 30);
    ASSERT_TRUE(ra.determined()) << ra.undeterminedReason;
    EXPECT_EQ(ra.days, 3);
    EXPECT_NEAR(ra.is, 1, 1e-12);
    EXPECT_EQ(ra.l5, 1);
    EXPECT_EQ(ra.l5OnsetHours, 22);
    EXPECT_EQ(ra.m10, 100);
    EXPECT_EQ(ra.m10OnsetHours, 8);
    EXPECT_NEAR(*ra.ra, 99.0 / 101.0, 1e-15);
    EXPECT_TRUE(ra.leftOut.empty());
}

TEST(RestActivity, OneDayWarnsAndBadInputsSayWhy)
{
    Record r;
    for (int h = 0; h < 24; ++h) {
        r.hours.push_back(h);
        r.values.push_back(h % 5);
    }
    const RestActivity one = ComputeRestActivity(r.hours, r.values, 0, March9);
    ASSERT_TRUE(one.determined());
    EXPECT_EQ(one.is, 1);
    EXPECT_EQ(one.warnings, std::vector<std::string>{"one whole day: IS is 1 by construction"});
    EXPECT_EQ(ComputeRestActivity(r.hours, r.values, 0, March9, 7).undeterminedReason,
              "the bin width does not divide both 1440 and 300 minutes");
    EXPECT_EQ(ComputeRestActivity(r.hours, r.values, 12, March9).undeterminedReason, "no whole day");
    EXPECT_EQ(ComputeRestActivity(r.hours, std::vector<double>(24, 3.0), 0, March9).undeterminedReason,
              "all bin means equal");
    EXPECT_EQ(ComputeRestActivity(r.hours, r.values, 0, March9, 60, 0).undeterminedReason,
              "the coverage needed is not in (0, 1]");
}

} // namespace
} // namespace korvel
