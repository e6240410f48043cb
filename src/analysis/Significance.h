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

// Critical value of level 1..5 for n points (n unrounded).
double CriticalValue(int level, double n);

SignificanceGrade GradeSignificance(double index, double n);

} // namespace korvel
