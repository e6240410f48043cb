#include "recording/Recording.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korvel {
namespace {

TEST(Recording, EvenSpacingStandsFromTheFirstClockTime)
{
    Recording r;
    r.values = {1, std::numeric_limits<double>::quiet_NaN(), 3, 4};
    r.spacingHours = 0.5;
    r.origin.firstClockHours = 23;
    EXPECT_EQ(HoursOf(r), (std::vector<double>{23, 23.5, 24, 24.5}));
    EXPECT_EQ(ClockHoursOf(r, 3), 0.5);
    EXPECT_EQ(MissingCount(r), 1);
}

TEST(Recording, MarksAreElapsedHours)
{
    Recording r;
    r.values = {1, 2, 3};
    r.hours = {22, 26, 50.25};
    EXPECT_EQ(HoursOf(r), r.hours);
    EXPECT_EQ(HourOf(r, 2), 50.25);
    EXPECT_EQ(ClockHoursOf(r, 1), 2);
    EXPECT_EQ(MissingCount(r), 0);
}

// A time a hair before a midnight is the clock's 0, never 24, which no clock shows.
TEST(Recording, AClockJustBeforeMidnightIsZero)
{
    Recording r;
    r.values = {1, 2};
    r.hours = {-1e-17, 24 - 1e-15};
    EXPECT_EQ(ClockHoursOf(r, 0), 0.0);
    EXPECT_LT(ClockHoursOf(r, 1), 24.0);
}

} // namespace
} // namespace korvel
