#pragma once
// The results of a least-squares cosinor, of one series (FitCosinor, Cosinor.h) or of a
// population of series (FitPopulationCosinor, PopulationCosinor.h), and the steps both
// share: from the coefficients and their confidence region to amplitude, acrophase and
// their 95% intervals.
//
// Model: y = M + beta cos(w t) + gamma sin(w t), w = 2 pi / period, t in hours after
// clock midnight of the time origin. The rhythm is A cos(w t - phi) with A = |(beta,
// gamma)| and phi = atan2(gamma, beta); it peaks at t = phi / w.

#include "analysis/CosinorRegion.h"

#include <optional>
#include <span>
#include <string>
#include <utility>

namespace korvel {

struct CosinorCoefficients
{
    double mesor = 0; // M, in the units of the values
    double beta = 0; // coefficient of cos(w t)
    double gamma = 0; // coefficient of sin(w t)
};

using Interval = std::pair<double, double>; // low, high

// Every figure is set only when determined(); an undetermined cosinor holds n, the
// period and the reason.
struct CosinorFit
{
    std::string undeterminedReason; // empty when determined, e.g. "fewer than 4 values"
    double periodHours = 0;
    long n = 0; // values fitted; for a population, the fits averaged
    long missing = 0; // pairs left out as missing (FitCosinorLeavingOutMissing), not in n
    CosinorCoefficients coefficients;
    Interval mesorInterval{}; // 95%, from Student's t
    double amplitude = 0; // A, in the units of the values
    Interval amplitudeInterval{}; // smallest and largest A over the 95% joint region (low 0 when it holds the
                                  // origin)
    double acrophaseHours = 0; // clock time of the peak, in [0, period)
    double acrophaseDegrees = 0; // -phi in degrees, in (-360, 0]: -360 * acrophaseHours / period
    // Clock times of the two tangents from the origin to the region, low <= acrophaseHours
    // <= high; not brought into [0, period), so low may be negative and high pass the
    // period. None when the region holds the origin (the phase is not determined).
    std::optional<Interval> acrophaseInterval;
    double f = 0; // zero-amplitude test statistic; infinite for a perfect fit
    double dfResidual = 0; // denominator degrees of freedom of the test (numerator: 2)
    double p = 0; // upper tail of F(2, dfResidual) at f
    std::optional<double> percentRhythm; // 100 (TSS - RSS) / TSS; one series only
    std::optional<double> residualSd; // sqrt(RSS / (n - 3)); one series only

    bool determined() const { return undeterminedReason.empty(); }
};

// The mean of values as an unevaluated sum high + low: high the rounded mean, low the
// mean of the exact differences from it, so that values - high - low is centred to
// rounding even when the values carry a large common offset.
struct SplitMean
{
    double high = 0;
    double low = 0;
};
SplitMean MeanOf(std::span<const double> values);

// Sets amplitude, acrophase (hours and degrees) and their intervals of fit from its
// coefficients and periodHours, the region being centred on (beta, gamma) with the given
// shape. A shape of zero (a perfect fit) gives intervals of zero width.
void SetRhythm(CosinorFit& fit, const SymmetricMatrix2& regionShape);

// Undoes a fit made on values scaled by a power of two (SpreadExponent, SquareSums.h):
// multiplies the MESOR and its interval by 2^mesorExponent, and beta, gamma, the amplitude
// and its interval and the residual SD by 2^rhythmExponent; F, p, the acrophase and the
// percent rhythm do not depend on the scale. A determined fit whose figures are then
// not all finite becomes undetermined with tooLargeReason (with n and the period kept).
void Unscale(CosinorFit& fit, int mesorExponent, int rhythmExponent, const std::string& tooLargeReason);

// An angle in radians brought into (-pi, pi].
double WrappedAngle(double radians);

// Upper 0.95 point of F(2, df) and the two-sided 95% point of Student's t with df
// (Boost.Math, evaluated in double: a few units in the last place).
double FCritical95(double dfResidual);
double TCritical95(double df);
// Upper tail of F(2, df) at f (0 for an infinite f).
double FUpperTail(double f, double dfResidual);

} // namespace korvel
