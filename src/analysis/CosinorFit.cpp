#include "analysis/CosinorFit.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <numbers>

namespace korvel {

namespace {

// An angle brought into (-pi, pi].
double wrapped(double radians)
{
    const double turn = 2 * std::numbers::pi;
    double angle = std::remainder(radians, turn);
    if (angle <= -std::numbers::pi)
        angle += turn;
    return angle;
}

} // namespace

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
        const double low = hours + std::min(0.0, wrapped(tangents->first - phi)) * hoursPerRadian;
        const double high = hours + std::max(0.0, wrapped(tangents->second - phi)) * hoursPerRadian;
        fit.acrophaseInterval = Interval{low, high};
    }
}

double FCritical95(double dfResidual)
{
    return boost::math::quantile(boost::math::fisher_f(2, dfResidual), 0.95);
}

double TCritical95(double df)
{
    return boost::math::quantile(boost::math::students_t(df), 0.975);
}

double FUpperTail(double f, double dfResidual)
{
    if (std::isinf(f))
        return 0;
    return boost::math::cdf(boost::math::complement(boost::math::fisher_f(2, dfResidual), f));
}

} // namespace korvel
