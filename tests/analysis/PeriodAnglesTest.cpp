// The cosinor's angles against std::cos and std::sin of w fmod(t, P), and one time
// against a block of them to the bit.

#include "analysis/PeriodAngles.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace korvel {
namespace {

// The difference in units of 2^-53, half the spacing of doubles just below 1: cos and sin
// lie within [-1, 1], and the rounding of the library's angle w fmod(t, P), up to 2 pi,
// moves them by a few of those absolutely, whatever their size (the reduced angle, within
// pi/4, rounds to less).
double units(double a, double b)
{
    return std::abs(a - b) / 0x1p-53;
}

struct Case
{
    const char* name;
    double period;
    double from; // hours
    double to;
};

TEST(PeriodAngles, AgreeWithTheLibraryToRounding)
{
    const Case cases[] = {
        {"a day, hourly range", 24, -48, 48},
        {"a fractional period", 24.3, 0, 1e4},
        {"a long period", 600.125, 0, 1e5},
        {"short, far", 0.7, 1e6 - 50, 1e6},
        {"a million periods", 24, 24e6 - 100, 24e6},
        {"beyond the quarter-period limit", 24, 1e9, 1e9 + 500}, // the library's own path
    };
    std::mt19937_64 random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_real_distribution<double> hours(c.from, c.to);
        std::vector<double> t(4099); // not a multiple of the vector width
        for (double& x : t)
            x = hours(random);
        t[0] = 0;
        t[1] = c.period / 8; // on a quadrant's edge
        t[2] = 3 * c.period / 8;
        const PeriodAngles angles(c.period);
        std::vector<double> cosines(t.size()), sines(t.size());
        CosinesAndSines(angles, t.data(), t.size(), cosines.data(), sines.data());
        double worst = 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double angle = std::fmod(t[i], c.period) * (2 * std::numbers::pi / c.period);
            worst = std::max({worst, units(cosines[i], std::cos(angle)), units(sines[i], std::sin(angle))});
            double c1 = 0, s1 = 0;
            CosineAndSine(angles, t[i], c1, s1);
            ASSERT_EQ(std::memcmp(&c1, &cosines[i], sizeof c1), 0) << t[i];
            ASSERT_EQ(std::memcmp(&s1, &sines[i], sizeof s1), 0) << t[i];
        }
        EXPECT_LE(worst, 16.0); // 1.8e-15: up to 10.25 seen
    }
}

} // namespace
} // namespace korvel
