#pragma once
// Grades the goodness-of-fit index into a p-value class against critical values that
// depend on the number of points n: a cubic in n up to 150 points, fixed values above.

#include <string>

namespace korvel {

struct SignificanceGrade
{
    std::string ClassText; // "< 0.001" ... "< 0.05", or "> 0.05"
    bool Significant = false;
};

// Critical value of level 1..5 for n points (n unrounded): ((c0 + c1 n) - c2 n^2) + c3 n^3
// for n <= 150, a fixed value above. Throws std::invalid_argument for another level.
double CriticalValue(int level, double n);

// The class of the first level, in the order 1 to 5, whose critical value is strictly
// greater than index (significant), or "> 0.05" (not significant).
SignificanceGrade GradeSignificance(double index, double n);

} // namespace korvel
