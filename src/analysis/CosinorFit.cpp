#include "analysis/CosinorFit.h"

#include <algorithm>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <iterator>
#include <numbers>

namespace korvel {

namespace {

// The distributions evaluated in double throughout rather than promoted to long double
// (Boost's default): within a few units in the last place of the promoted results
// (6e-15 relative at most for the tails above 1e-100, 2e-16 for the critical points,
// checked against them for 1 to 10^7 degrees of freedom) at a seventh of the time, which at
// a few dozen points is most of the cosinor's.
using InDouble = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
using FisherF = boost::math::fisher_f_distribution<double, InDouble>;
using StudentsT = boost::math::students_t_distribution<double, InDouble>;

} // namespace

double WrappedAngle(double radians)
{
    const double turn = 2 * std::numbers::pi;
    double angle = std::remainder(radians, turn);
    if (angle <= -std::numbers::pi)
        angle += turn;
    return angle;
}

SplitMean MeanOf(std::span<const double> values)
{
    SplitMean mean;
    if (values.empty())
        return mean;
    const double n = static_cast<double>(values.size());
    double sum = 0;
    for (const double v : values)
        sum += v;
    mean.high = sum / n;
    double rest = 0;
    for (const double v : values)
        rest += v - mean.high;
    mean.low = rest / n;
    return mean;
}

void SetRhythm(CosinorFit& fit, const SymmetricMatrix2& regionShape)
{
    const double beta = fit.coefficients.beta;
    const double gamma = fit.coefficients.gamma;
    const double period = fit.periodHours;
    const double hoursPerRadian = period / (2 * std::numbers::pi);
    const double phi = std::atan2(gamma, beta);
    fit.amplitude = std::hypot(beta, gamma);
    double hours = phi * hoursPerRadian;
    if (hours < 0)
        hours += period;
    if (hours >= period)
        hours = 0;
    fit.acrophaseHours = hours;
    fit.acrophaseDegrees = hours == 0 ? 0.0 : -360 * hours / period;

    const bool point = regionShape.xx == 0 && regionShape.xy == 0 && regionShape.yy == 0;
    if (point) {
        fit.amplitudeInterval = {fit.amplitude, fit.amplitude};
        fit.acrophaseInterval = Interval{hours, hours};
        return;
    }
    const ConfidenceEllipse region{{beta, gamma}, regionShape};
    fit.amplitudeInterval = AmplitudeRange(region);
    fit.acrophaseInterval.reset();
    if (const auto tangents = TangentAngles(region)) {
        const double low = hours + std::min(0.0, WrappedAngle(tangents->first - phi)) * hoursPerRadian;
        const double high = hours + std::max(0.0, WrappedAngle(tangents->second - phi)) * hoursPerRadian;
        fit.acrophaseInterval = Interval{low, high};
    }
}

void Unscale(CosinorFit& fit, int mesorExponent, int rhythmExponent, const std::string& tooLargeReason)
{
    if (!fit.determined())
        return;
    const auto scale = [](double& x, int exponent) { x = std::ldexp(x, exponent); };
    if (mesorExponent != 0) {
        scale(fit.coefficients.mesor, mesorExponent);
        scale(fit.mesorInterval.first, mesorExponent);
        scale(fit.mesorInterval.second, mesorExponent);
    }
    if (rhythmExponent != 0) {
        for (double* x : {&fit.coefficients.beta, &fit.coefficients.gamma, &fit.amplitude,
                          &fit.amplitudeInterval.first, &fit.amplitudeInterval.second})
            scale(*x, rhythmExponent);
        if (fit.residualSd)
            scale(*fit.residualSd, rhythmExponent);
    }
    // (An infinite F, of a perfect fit, is a result.)
    const bool intervalFinite = !fit.acrophaseInterval
        || (std::isfinite(fit.acrophaseInterval->first) && std::isfinite(fit.acrophaseInterval->second));
    const double figures[] = {fit.coefficients.mesor,
                              fit.coefficients.beta,
                              fit.coefficients.gamma,
                              fit.mesorInterval.first,
                              fit.mesorInterval.second,
                              fit.amplitude,
                              fit.amplitudeInterval.first,
                              fit.amplitudeInterval.second,
                              fit.acrophaseHours,
                              fit.acrophaseDegrees,
                              fit.p,
                              fit.percentRhythm.value_or(0),
                              fit.residualSd.value_or(0)};
    if (intervalFinite
        && std::all_of(std::begin(figures), std::end(figures), [](double x) { return std::isfinite(x); }))
        return;
    CosinorFit undetermined;
    undetermined.periodHours = fit.periodHours;
    undetermined.n = fit.n;
    undetermined.undeterminedReason = tooLargeReason;
    fit = undetermined;
}

double FCritical95(double dfResidual)
{
    return boost::math::quantile(FisherF(2, dfResidual), 0.95);
}

double TCritical95(double df)
{
    return boost::math::quantile(StudentsT(df), 0.975);
}

double FUpperTail(double f, double dfResidual)
{
    if (std::isinf(f))
        return 0;
    return boost::math::cdf(boost::math::complement(FisherF(2, dfResidual), f));
}

} // namespace korvel
