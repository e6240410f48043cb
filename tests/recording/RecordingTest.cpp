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

} // namespace
} // namespace korvel
