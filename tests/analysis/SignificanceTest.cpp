#include "analysis/Significance.h"

#include <array>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace korvel {
namespace {

struct CriticalRow
{
    double n;
    std::array<double, 5> values; // levels 1 to 5, to four decimals
};

void PrintTo(const CriticalRow& row, std::ostream* out)
{
    *out << "n " << row.n;
}

class CriticalValues : public ::testing::TestWithParam<CriticalRow>
{
};

TEST_P(CriticalValues, AgreeToFourDecimals)
{
    const CriticalRow row = GetParam();
    for (int level = 1; level <= 5; ++level)
        EXPECT_NEAR(CriticalValue(level, row.n), row.values[level - 1], 0.00005) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(Table, CriticalValues,
                         ::testing::Values(CriticalRow{3, {-0.0033, 0.0035, 0.0145, 0.0266, 0.0497}},
                                           CriticalRow{24, {0.1519, 0.1806, 0.1917, 0.2185, 0.2564}},
                                           CriticalRow{48, {0.2806, 0.3254, 0.3366, 0.3804, 0.4359}},
                                           CriticalRow{144, {0.3823, 0.4305, 0.4463, 0.5619, 0.7079}},
                                           CriticalRow{150, {0.3717, 0.4186, 0.4350, 0.5554, 0.7088}},
                                           CriticalRow{151, {0.63, 0.65, 0.67, 0.69, 0.74}},
                                           CriticalRow{150.5, {0.63, 0.65, 0.67, 0.69, 0.74}}));

TEST(Significance, CriticalValuesRiseStrictlyWithTheLevelForEveryCountUpTo150)
{
    for (int n = 1; n <= 150; ++n) {
        for (int level = 1; level < 5; ++level)
            EXPECT_LT(CriticalValue(level, n), CriticalValue(level + 1, n))
                << "n " << n << " level " << level;
    }
}

// The cubic squares and cubes n before the coefficients multiply it: c2 * (n * n) and
// c3 * (n * n * n). Multiplying from the left, (c2 * n) * n, lands one unit in the last
// place away at these counts, which moves an index lying between the two.
TEST(Significance, CriticalValuesSquareAndCubeTheCountFirst)
{
    struct Case
    {
        double n;
        int level;
        double critical;
    };
    const Case cases[] = {
        {18, 1, 0.1117814128},
        {19, 2, 0.14293879069999998},
        {29, 1, 0.18284504059999995},
        {43, 4, 0.35135538349999995},
        {52, 3, 0.3552600512},
        {20.5, 2, 0.15453710041250002},
        {24 / (11.0 / 60), 5, 0.7013328492862508}, // 130.909... points, 11-minute spacing
    };
    for (const Case& c : cases)
        EXPECT_EQ(CriticalValue(c.level, c.n), c.critical) << "n " << c.n << " level " << c.level;
    // Just below the level 1 value of 18 points: that level is reached.
    EXPECT_EQ(GradeSignificance(0.11178141279999998, 18).ClassText, "< 0.001");
}

TEST(Significance, OnlyLevelsOneToFiveExist)
{
    EXPECT_THROW(CriticalValue(0, 24), std::invalid_argument);
    EXPECT_THROW(CriticalValue(6, 24), std::invalid_argument);
}

TEST(Significance, GradesTheIndexAtTheFirstLevelAboveIt)
{
    struct Case
    {
        double index;
        double n;
        const char* classText;
        bool significant;
    };
    const Case cases[] = {
        {CriticalValue(1, 24), 24, "< 0.005", true}, // equal to a critical value: that level fails
        {CriticalValue(3, 24), 24, "< 0.02", true},
        {CriticalValue(5, 24), 24, "> 0.05", false},
        {0.5, 150, "< 0.02", true}, // the cubic up to 150 points
        {0.5, 151, "< 0.001", true}, // the fixed values above
        {0.7399, 151, "< 0.05", true},
        {0.74, 151, "> 0.05", false},
        {0, 1, "< 0.02", true}, // levels 1 to 3 are negative for one point
        {0, 2, "< 0.01", true},
        {0, 3, "< 0.005", true},
        {0, 4, "< 0.001", true},
        {1, 24, "> 0.05", false},
        {1, 150, "> 0.05", false},
        {1, 4800, "> 0.05", false},
        {2.8e-12, 24, "< 0.001", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " n " + std::to_string(c.n));
        const SignificanceGrade grade = GradeSignificance(c.index, c.n);
        EXPECT_EQ(grade.ClassText, c.classText);
        EXPECT_EQ(grade.Significant, c.significant);
    }
}

} // namespace
} // namespace korvel
