// The cosinor's angles against std::cos and std::sin of w fmod(t, P), and one time
// against a block of them to the bit; the angles in radians against the long double
// library's cosl and sinl (64-bit significand: exact enough to measure units of 2^-53).

#include "analysis/PeriodAngles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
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

TEST(AnglesInRadians, WithinTheirStatedErrorOfTheExactValues)
{
    std::mt19937_64 random(5);
    std::vector<double> x;
    for (const auto& [from, to] : {std::pair{0.0, 6.3}, std::pair{-7.0, 0.0}, std::pair{1500.0, 1608.0}}) {
        std::uniform_real_distribution<double> angle(from, to);
        for (int i = 0; i < 4001; ++i)
            x.push_back(angle(random));
    }
    // Quadrant edges, the last quadrant reduced here and the first left to the library.
    for (int k = -9; k <= 9; ++k)
        for (const double by : {-1e-9, 0.0, 1e-9})
            x.push_back(k * std::numbers::pi / 4 + by);
    x.push_back(1024.5 * std::numbers::pi / 2 - 1e-6);
    x.push_back(1024.5 * std::numbers::pi / 2 + 1e-6);
    x.push_back(1e9);
    std::vector<double> cosines(x.size()), sines(x.size());
    CosinesAndSinesOfAngles(x.data(), x.size(), cosines.data(), sines.data());
    double worst = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const long double exact = x[i];
        const auto error = [](double a, long double b) {
            return static_cast<double>(std::abs(static_cast<long double>(a) - b) / 0x1p-53L);
        };
        worst = std::max({worst, error(cosines[i], std::cos(exact)), error(sines[i], std::sin(exact))});
    }
    EXPECT_LE(worst, 3.0);
    // Not finite: what the library gives.
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    double c[2], s[2];
    CosinesAndSinesOfAngles(odd, 2, c, s);
    EXPECT_TRUE(std::isnan(c[0]) && std::isnan(s[0]) && std::isnan(c[1]) && std::isnan(s[1]));
}

} // namespace
} // namespace korvel
