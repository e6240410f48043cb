#pragma once
// The test and estimate records the cosinor comparisons and the multiple-component cosinor
// share, and their distributions (Boost.Math: fisher_f, students_t), accurate to about
// 1e-15 relative in the tails used here.

#include "analysis/CosinorFit.h"

namespace korvel {

struct TestResult
{
    double f = 0; // infinite for a perfect fit
    double df1 = 0;
    double df2 = 0;
    double p = 0; // upper tail of F(df1, df2) at f; 0 for an infinite f
};

// An estimate with its 95% interval.
struct Estimate
{
    double value = 0;
    double se = 0;
    Interval interval{}; // value -/+ t(0.975; df) se
};

TestResult FTest(double f, double df1, double df2);
// value -/+ t(0.975; df) se.
Estimate EstimateWithInterval(double value, double se, double df);
// Two-sided p of Student's t test of value = 0 with the given standard error.
double TwoSidedP(double value, double se, double df);

} // namespace korvel
