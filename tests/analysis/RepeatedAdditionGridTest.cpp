// The grid by index against the loop of additions it stands for, element by element and
// bit for bit: the fit's two steps over the lengths of every series and cycle, steps
// whose ties fall in the binades passed, steps of few bits, and lasts that end the loop at
// once or make no grid.

#include "analysis/RepeatedAdditionGrid.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korvel {
namespace {

std::vector<double> added(double step, double last)
{
    std::vector<double> grid;
    for (double p = 0; p <= last; p += step)
        grid.push_back(p);
    return grid;
}

struct Case
{
    double step;
    double last;
};

class GridByIndex : public testing::TestWithParam<Case>
{
};

TEST_P(GridByIndex, GivesTheDoublesOfTheAdditions)
{
    const auto [step, last] = GetParam();
    const std::vector<double> expected = added(step, last);
    const RepeatedAdditionGrid grid(step, last);
    ASSERT_EQ(grid.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(grid[k]), std::bit_cast<std::uint64_t>(expected[k]))
            << "element " << k << " of step " << step << " to " << last;
}

INSTANTIATE_TEST_SUITE_P(Grids, GridByIndex,
                         testing::Values(
                             // The fit's steps, over series and cycles up to 10^5 samples; 0.1 has its tie in
                             // [0.25, 0.5), and 23 is overshot by the additions.
                             Case{0.1, 0}, Case{0.1, 0.3}, Case{0.1, 0.5}, Case{0.1, 23}, Case{0.1, 4800},
                             Case{0.1, 4800.5}, Case{0.1, 99999}, Case{1, 0}, Case{1, 23}, Case{1, 4800},
                             Case{1, 99999.5},
                             // Other steps: odd mantissas, a third, exact binary fractions, a tiny step, and
                             // steps so large that each element is a binade of its own.
                             Case{0.3, 5000}, Case{0.7, 5000}, Case{1.0 / 3, 5000}, Case{0.125, 5000},
                             Case{1e-3, 300}, Case{2.5e-7, 0.5}, Case{1e5, 1e9}, Case{3e-300, 1e-296},
                             // No grid, or only 0.
                             Case{0.1, -1}, Case{0.1, -0.0},
                             Case{0.1, std::numeric_limits<double>::quiet_NaN()}));

TEST(GridByIndex, RefusesWhatTheLoopWouldNotWalk)
{
    EXPECT_EQ(RepeatedAdditionGrid(0.1, std::numeric_limits<double>::infinity()).size(), 0u);
    EXPECT_EQ(RepeatedAdditionGrid(0, 10).size(), 0u);
    EXPECT_EQ(RepeatedAdditionGrid(-1, 10).size(), 0u);
    EXPECT_EQ(RepeatedAdditionGrid(std::numeric_limits<double>::quiet_NaN(), 10).size(), 0u);
}

} // namespace
} // namespace korvel
