#pragma once
// The population-mean cosinor: the rhythm of a group, from the single cosinors of k
// series (one per subject), each series weighted equally.
//
// Model: the subjects' coefficients (M_i, beta_i, gamma_i) are a sample from a normal
// population; the group's rhythm is their mean. Results as in CosinorFit.h:
// - MESOR: the mean of the M_i, +/- t(0.975; k - 1) sd / sqrt(k) (sd with divisor k - 1);
// - b = (mean beta, mean gamma); amplitude and acrophase from b;
// - the 95% region k (x - b)^T S^-1 (x - b) <= 2 (k - 1) / (k - 2) F(0.95; 2, k - 2), S the
//   sample covariance (divisor k - 1) of the (beta_i, gamma_i), gives the amplitude and
//   acrophase intervals (CosinorRegion.h);
// - the zero-amplitude test F = k (k - 2) / (2 (k - 1)) b^T S^-1 b on (2, k - 2).
// n is k, dfResidual k - 2; percentRhythm and residualSd are not set.
//
// Method: means as split sums and the covariance from the centred coefficients, so a
// common offset cancels; the region's tests use S itself, never its inverse formed apart.
// The MESORs are scaled by a power of two to their spread and the (beta_i, gamma_i) to
// their size when these lie outside 2^-64 to 2^65 (SpreadExponent), so that coefficients
// of any size give the figures of the same coefficients at ordinary size, scaled.
//
// Undetermined: fewer than 3 subjects; a coefficient or the period not finite, or so
// close to the largest double that an interval's ends pass it; S of less than full rank (its smaller
// eigenvalue below 1e-10 times the larger, e.g. every subject with the same (beta, gamma), or all of them on
// one line).

#include "analysis/CosinorFit.h"

#include <span>

namespace korvel {

// subjects: the coefficients of each subject's determined single cosinor, all fitted with
// periodHours.
CosinorFit FitPopulationCosinor(std::span<const CosinorCoefficients> subjects, double periodHours);

} // namespace korvel
