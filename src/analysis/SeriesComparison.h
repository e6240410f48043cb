#pragma once
// Two series compared on their observations: two conditions of one subject, or two groups
// pooled, with the differences of MESOR, amplitude and phase as parameters of one model
// (the two-series nonlinear cosinor of Parsons et al. 2020, "CircaCompare").
//
// Model: y = k1 + k2 g + (a1 + a2 g) cos(w t - (phi1 + phi2 g)) + e, g = 0 for the first
// series and 1 for the second, w = 2 pi / period, e independent N(0, s^2) with one s for
// both series. k2, a2 and phi2 are the differences (second minus first).
// Method: nonlinear least squares by Gauss-Newton with step halving, from the linear
// cosinor of each series (FitCosinor); each step solved by Householder QR of the
// Jacobian (LeastSquares.h), the values centred on their split mean first so a common
// offset cancels. Since the model gives each series its own three parameters, the start
// is the least-squares solution up to rounding and the iteration only polishes it.
// Wald intervals: covariance s^2 (J^T J)^-1 at the solution, s^2 = RSS / (n - 6); each
// parameter +/- t(0.975; n - 6) SE, p the two-sided t test of 0 (as R's summary.nls).
// Accuracy: estimates, SEs and p agree with R's nls on the same model to about 1e-9
// relative; checked to 1e-6.

#include "analysis/PopulationComparison.h"

#include <span>
#include <string>

namespace korvel {

// A parameter of the model with its Wald figures.
struct WaldEstimate
{
    double value = 0;
    double se = 0;
    Interval interval{}; // value -/+ t(0.975; df) se
    double p = 0; // two-sided, of value = 0
};

struct SeriesComparison
{
    std::string undeterminedReason; // empty when determined
    double periodHours = 0;
    long n1 = 0, n2 = 0; // values fitted of each series
    long missing1 = 0, missing2 = 0; // NaN values left out
    WaldEstimate mesor1; // k1
    WaldEstimate amplitude1; // a1
    WaldEstimate acrophase1Hours; // phi1 as the first series' peak time, in [0, period)
    WaldEstimate diffMesor; // k2: diff_mesor
    WaldEstimate diffAmplitude; // a2: diff_amplitude
    WaldEstimate diffAcrophaseHours; // phi2 in hours, in (-period/2, period/2]: diff_acrophase_h
    double residualSd = 0; // s
    double dfResidual = 0; // n1 + n2 - 6
    int iterations = 0; // Gauss-Newton steps taken

    bool determined() const { return undeterminedReason.empty(); }
};

// hours1, values1 and hours2, values2: each series' times (hours after clock midnight of
// the time origin) and values; NaN values are missing, left out and counted. Throws
// std::invalid_argument when a series' times and values differ in length. Undetermined:
// either series' single cosinor undetermined (its reason, prefixed by the series), an
// amplitude of 0 (its phase is then not defined), or no convergence in 100 steps.
SeriesComparison CompareSeriesCosinors(std::span<const double> hours1, std::span<const double> values1,
                                       std::span<const double> hours2, std::span<const double> values2,
                                       double periodHours);

} // namespace korvel
