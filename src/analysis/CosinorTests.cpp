#include "analysis/CosinorTests.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <numbers>

namespace korvel {

TestResult FTest(double f, double df1, double df2)
{
    const double p
        = std::isinf(f) ? 0.0 : boost::math::cdf(boost::math::complement(boost::math::fisher_f(df1, df2), f));
    return {f, df1, df2, p};
}

Estimate EstimateWithInterval(double value, double se, double df)
{
    const double t = boost::math::quantile(boost::math::students_t(df), 0.975);
    return {value, se, {value - t * se, value + t * se}};
}

double TwoSidedP(double value, double se, double df)
{
    const double ratio = std::abs(value / se);
    if (!std::isfinite(ratio))
        return value == 0 ? 1.0 : 0.0;
    return 2 * boost::math::cdf(boost::math::complement(boost::math::students_t(df), ratio));
}

} // namespace korvel
