#pragma once
// The multiple-component cosinor of one series: several periods fitted together
// (Bingham et al. 1982; Cornelissen 2014), e.g. a period and its harmonics.
//
// Model: y = M + sum_k [beta_k cos(w_k t) + gamma_k sin(w_k t)] + e, w_k = 2 pi / tau_k, the
// e independent N(0, s^2). Fitted by ordinary least squares with K components, n values,
// p = 2K + 1 parameters, s^2 = RSS / (n - 2K - 1):
// - global MESOR M +/- t(0.975; n - 2K - 1) SE(M);
// - the overall test F = ((TSS - RSS) / (2K)) / s^2 on (2K, n - 2K - 1); percent rhythm
//   100 (TSS - RSS) / TSS;
// - each component as a single cosinor (CosinorFit): amplitude and acrophase from
//   (beta_k, gamma_k), their 95% intervals from the component's own joint region
//   (b_k - b^_k)^T V_k^-1 (b_k - b^_k) <= 2 F(0.95; 2, n - 2K - 1), V_k the component's 2x2
//   block of s^2 (X^T X)^-1 (the single cosinor's region, CosinorRegion.h, with the other
//   components' columns projected out); its f and p the test of that component's zero
//   amplitude, F = b^_k^T V_k^-1 b^_k / 2 on (2, n - 2K - 1);
// - the composite curve C(t) = sum_k A_k cos(w_k t - phi_k): orthophase (the time of its
//   peak) and bathyphase (of its trough) in [0, tau_max) over one cycle of the longest
//   period tau_max (the composite's own cycle when every period divides it, as harmonics
//   do), and the global amplitude (max C - min C) / 2.
// Method: columns and values centred (split means), Householder QR (LeastSquares.h), so a
// common offset of the values moves only M. The extremes of C: a grid of 7200 points per
// cycle, then Newton steps on C' kept within the grid cell by bisection; times to about
// 1e-10 h, the global amplitude to rounding. Where two peaks are within rounding of one
// height either may be reported.

#include "analysis/CosinorErrors.h"
#include "analysis/CosinorFit.h"

#include <span>
#include <string>
#include <vector>

namespace korvel {

// tau, tau/2, ..., tau/harmonics (component_period_h of each component).
std::vector<double> HarmonicPeriods(double periodHours, int harmonics);

struct MultiComponentCosinor
{
    std::string undeterminedReason; // empty when determined
    std::vector<double> periodsHours; // component_period_h, as given
    long n = 0; // values fitted
    long missing = 0; // NaN values left out
    double mesor = 0; // global MESOR
    double mesorSe = 0;
    Interval mesorInterval{};
    // One per period: coefficients (mesor = the global MESOR), amplitude, acrophase and
    // their intervals, f, dfResidual and p of the component's own test. percentRhythm and
    // residualSd are not set on components.
    std::vector<CosinorFit> components;
    std::vector<CoefficientErrors> componentErrors; // SE of each component's beta and gamma
    double f = 0; // overall test; infinite for a perfect fit
    double df1 = 0; // 2K
    double df2 = 0; // n - 2K - 1
    double p = 0;
    double percentRhythm = 0;
    double residualSd = 0;
    double orthophaseHours = 0; // orthophase_h
    double bathyphaseHours = 0; // bathyphase_h
    double globalAmplitude = 0; // global_amplitude

    bool determined() const { return undeterminedReason.empty(); }
};

// hours: the time of each value in hours after clock midnight of the time origin; values:
// as measured, NaN missing (left out and counted). Throws std::invalid_argument when the
// two differ in length. Undetermined: no period, a period not positive and finite, two
// periods equal; fewer than 2K + 2 values; a time or value not finite; all values equal;
// columns not independent (times too few or too bunched for the periods).
MultiComponentCosinor FitMultiComponentCosinor(std::span<const double> hours, std::span<const double> values,
                                               std::span<const double> periodsHours);

} // namespace korvel
