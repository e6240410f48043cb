// The region's two intervals on ellipses whose answers are known in closed form.

#include "analysis/CosinorRegion.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(CosinorRegion, CircleGivesDistanceMinusAndPlusRadius)
{
    const ConfidenceEllipse circle{{3, 4}, {1, 0, 1}};
    EXPECT_FALSE(HoldsOrigin(circle));
    const auto [low, high] = AmplitudeRange(circle);
    EXPECT_NEAR(low, 4, 1e-15);
    EXPECT_NEAR(high, 6, 1e-15);
    const auto tangents = TangentAngles(circle);
    ASSERT_TRUE(tangents);
    const double centre = std::atan2(4, 3);
    EXPECT_NEAR(tangents->first, centre - std::asin(0.2), 1e-15);
    EXPECT_NEAR(tangents->second, centre + std::asin(0.2), 1e-15);
}

// x^2 / 100 + (y - 2)^2 <= 1: the centre lies on the minor axis, and the farthest points
// are off both axes (sin t = 4 / 198 on the boundary (10 cos t, 2 + sin t)), where the
// secular equation meets its pole.
TEST(CosinorRegion, FarthestPointsOffTheAxesOfAnElongatedEllipse)
{
    for (const Vector2 centre : {Vector2{0, 2}, Vector2{2, 0}}) {
        const bool turned = centre[0] != 0;
        const ConfidenceEllipse ellipse{centre,
                                        turned ? SymmetricMatrix2{1, 0, 100} : SymmetricMatrix2{100, 0, 1}};
        const auto [low, high] = AmplitudeRange(ellipse);
        EXPECT_NEAR(low, 1, 1e-15);
        EXPECT_NEAR(high, std::sqrt(104 + 4.0 / 99), 1e-13);
        const auto tangents = TangentAngles(ellipse);
        ASSERT_TRUE(tangents);
        const double slope = std::atan(std::sqrt(0.03));
        if (turned) {
            EXPECT_NEAR(tangents->first, -(M_PI / 2 - slope), 1e-15);
            EXPECT_NEAR(tangents->second, M_PI / 2 - slope, 1e-15);
        } else {
            EXPECT_NEAR(tangents->first, slope, 1e-15);
            EXPECT_NEAR(tangents->second, M_PI - slope, 1e-15);
        }
    }
}

// The same ellipse with the centre just off the minor axis: the answer moves continuously.
TEST(CosinorRegion, NearlyOnTheMinorAxisStaysContinuous)
{
    const ConfidenceEllipse ellipse{{1e-12, 2}, {100, 0, 1}};
    EXPECT_NEAR(AmplitudeRange(ellipse).second, std::sqrt(104 + 4.0 / 99), 1e-10);
}

TEST(CosinorRegion, RegionAroundTheOriginHasNoDirections)
{
    for (const ConfidenceEllipse region :
         {ConfidenceEllipse{{0.5, 0.5}, {1, 0.2, 2}}, ConfidenceEllipse{{0, 0}, {4, 0, 1}},
          ConfidenceEllipse{{0, 0}, {1, 0, 1}}}) {
        EXPECT_TRUE(HoldsOrigin(region));
        EXPECT_FALSE(TangentAngles(region));
        EXPECT_EQ(AmplitudeRange(region).first, 0);
    }
    // Centred on the origin: the farthest points are the ends of the major axis.
    EXPECT_NEAR(AmplitudeRange({{0, 0}, {4, 0, 1}}).second, 2, 1e-15);
    EXPECT_NEAR(AmplitudeRange({{0, 0}, {1, 0, 1}}).second, 1, 1e-15);
}

// A tilted ellipse against its boundary walked finely: nothing beyond the extremes.
TEST(CosinorRegion, ExtremesBoundTheWalkedBoundary)
{
    const ConfidenceEllipse ellipse{{-3, 1.5}, {2.5, -1.2, 0.9}};
    const auto [low, high] = AmplitudeRange(ellipse);
    const double a = std::sqrt(ellipse.shape.xx);
    const double c = ellipse.shape.xy / a;
    const double d = std::sqrt(ellipse.shape.yy - c * c);
    double walkedLow = 1e9, walkedHigh = 0;
    for (int i = 0; i < 200000; ++i) {
        const double t = 2 * M_PI * i / 200000;
        const double x = ellipse.centre[0] + a * std::cos(t);
        const double y = ellipse.centre[1] + c * std::cos(t) + d * std::sin(t);
        walkedLow = std::min(walkedLow, std::hypot(x, y));
        walkedHigh = std::max(walkedHigh, std::hypot(x, y));
    }
    EXPECT_LE(low, walkedLow);
    EXPECT_NEAR(low, walkedLow, 1e-9);
    EXPECT_GE(high, walkedHigh);
    EXPECT_NEAR(high, walkedHigh, 1e-9);
}

} // namespace
} // namespace korvel
