#pragma once
// The single-component least-squares cosinor of one series.
//
// Model: y_i = M + beta cos(w t_i) + gamma sin(w t_i) + e_i, w = 2 pi / period, the e_i
// independent with a common variance (normal for the intervals and the test), fitted by
// ordinary least squares to the values as they are (not standardised). Results as in
// CosinorFit.h, with s^2 = RSS / (n - 3):
// - MESOR M with M +/- t(0.975; n - 3) SE(M), SE from s^2 (X^T X)^-1;
// - the zero-amplitude test F = ((TSS - RSS) / 2) / s^2 on (2, n - 3);
// - the 95% joint region (b - b^)^T V^-1 (b - b^) <= 2 F(0.95; 2, n - 3) of b = (beta,
//   gamma), V = s^2 times the (beta, gamma) block of (X^T X)^-1, which gives the amplitude
//   and acrophase intervals (CosinorRegion.h).
//
// Method: each time's angle is reduced to within a quarter period before its cos and sin
// are taken (PeriodAngles.h: as exact as fmod(t, period), four points at a time);
// the points go into the running sums of CosinorMoments.h (means and centred
// cross-products of cos, sin and the values, the values less the first, so a common
// offset of any size cancels exactly), and the centred 2-column least-squares problem is
// solved from them (FitCosinorFromMoments below). Held numbers, files and tables take
// this one path, so that they give the same figures to the bit, in memory flat in the
// number of values. Coefficients, F and p agree with an independent least-squares fit
// to about 1e-12 relative for well-spread times; the residual sum is within about
// 1e-16 TSS absolutely (FitCosinorFromMoments); adding an exactly representable
// constant to the values moves only the MESOR.
//
// Undetermined (reason set, nothing else computed): fewer than 4 values; a period that
// is not a positive finite number; a time or value that is not finite; times at fewer
// than 3 distinct phases (the smaller eigenvalue of the centred cos/sin cross-product
// matrix below 1e-10 times the larger); all values equal; values so close to the largest
// double that an interval's ends pass it.
//
// Size of the values: values whose spread lies outside 2^-64 to 2^65 (1e-160, 1e300,
// denormals) are fitted scaled by a power of two to a spread of 1 to 2, and the
// figures in their units scaled back (SpreadExponent, SquareSums.h); since the scaling is
// exact, the figures are those of the same data at ordinary size, scaled. Data of
// ordinary size are not scaled.

#include "analysis/CosinorFit.h"
#include "analysis/CosinorMoments.h"
#include "recording/Recording.h"

#include <span>

namespace korvel {

// hours: the time of each value in hours after clock midnight of the time origin;
// values: as measured. Throws std::invalid_argument when the two differ in length.
CosinorFit FitCosinor(std::span<const double> hours, std::span<const double> values, double periodHours);

// The same fit and the running sums it was solved from (none, n = 0, when the inputs left
// it undetermined before any was gathered), for what else is taken from them
// (MomentCosinorErrors, CosinorErrors.h) without another pass over the values.
struct CosinorFitAndSums
{
    CosinorFit fit;
    CosinorMoments sums;
};
CosinorFitAndSums FitCosinorKeepingSums(std::span<const double> hours, std::span<const double> values,
                                        double periodHours);

// The fit of the pairs whose time and value are both present: a pair where either is
// NaN (a missing value, such as R's NA or numpy's NaN) is left out and counted in
// missing; n counts the pairs fitted. Infinities are not missing: they leave the fit
// undetermined as above.
CosinorFit FitCosinorLeavingOutMissing(std::span<const double> hours, std::span<const double> values,
                                       double periodHours);

// The fit of a recording at the times HoursOf gives, its missing values (NaN) left out
// and counted as above: the cosinor of every analysis that takes a Recording.
CosinorFit FitCosinor(const Recording& recording, double periodHours);

// The same fit from the running sums of a series (CosinorSums), gathered at the angles
// PeriodAngles.h. The 2x2 problem is solved through the
// Cholesky factor of the centred cross-products; the residual sum is TSS less the
// fitted sum, so it keeps about 1e-16 TSS absolute accuracy, not a relative one (a
// near-perfect fit shows a residual SD of about 1e-8 of the values' spread, not 0). Undetermined as above;
// all values equal is exact, since every value enters less the first.
CosinorFit FitCosinorFromMoments(const CosinorMoments& moments, double periodHours);

} // namespace korvel
