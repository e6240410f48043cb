#include "analysis/Significance.h"

#include <array>
#include <stdexcept>
#include <string>

namespace korvel {

namespace {
// One level of the table: the cubic in n used up to 150 points and the fixed value above.
struct Level
{
    const char* classText;
    double c0, c1, c2, c3;
    double fixed;
};

constexpr std::array<Level, 5> Levels{{
    {"< 0.001", -0.029, 0.0087, 5e-5, 6.54e-8, 0.63},
    {"< 0.005", -0.026, 0.01, 6e-5, 8.73e-8, 0.65},
    {"< 0.01", -0.015, 0.01, 6e-5, 8.89e-8, 0.67},
    {"< 0.02", -0.005, 0.0107, 6e-5, 9.05e-8, 0.69},
    {"< 0.05", 0.016, 0.0114, 6e-5, 9.86e-8, 0.74},
}};

constexpr int LargestCubicN = 150;
} // namespace

double CriticalValue(int level, double n)
{
    if (level < 1 || level > static_cast<int>(Levels.size()))
        throw std::invalid_argument("significance level " + std::to_string(level) + " is not 1 to 5");
    const Level& l = Levels[static_cast<std::size_t>(level - 1)];
    if (n > LargestCubicN)
        return l.fixed;
    // This order of evaluation fixes how the critical values round (and so the class of
    // an index on a boundary): c2 subtracted; n squared and cubed before the
    // coefficients multiply it.
    const double square = n * n;
    const double cube = square * n;
    return ((l.c0 + l.c1 * n) - l.c2 * square) + l.c3 * cube;
}

SignificanceGrade GradeSignificance(double index, double n)
{
    for (int level = 1; level <= static_cast<int>(Levels.size()); ++level) {
        if (index < CriticalValue(level, n))
            return {Levels[static_cast<std::size_t>(level - 1)].classText, true};
    }
    return {"> 0.05", false};
}

} // namespace korvel
