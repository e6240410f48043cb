#pragma once
// Standard errors of the cosinor's linear coefficients beta and gamma (CosinorFit.h), of
// one series and of a population-mean cosinor.
//
// - One series: SE = sqrt of the diagonal of s^2 C^-1, C the cross-products of the centred
//   cos(w t) and sin(w t) columns (the (beta, gamma) block of (X^T X)^-1 is C^-1 once the
//   MESOR's column is projected out), s the fit's residual SD. As R's
//   summary(lm(y ~ cos(w t) + sin(w t))) gives them, to about 1e-12 relative.
// - A population (Bingham et al. 1982): SE = sd / sqrt(k) of the subjects' beta_i and
//   gamma_i, sd with divisor k - 1 (the standard error of a mean).
// The single-series errors are taken from the data (or its running sums) and the fit rather
// than from the fit alone because the fit keeps only the region it derives from C, not C
// itself.

#include "analysis/CosinorFit.h"
#include "analysis/CosinorMoments.h"

#include <optional>
#include <span>

namespace korvel {

struct CoefficientErrors
{
    double beta = 0; // SE of beta, units of the values
    double gamma = 0; // SE of gamma
};

// From the running sums the fit was made from (CosinorMoments.h): their centred
// cross-products are C. None when the fit is undetermined.
std::optional<CoefficientErrors> MomentCosinorErrors(const CosinorMoments& moments, const CosinorFit& fit);

// fit: FitCosinor(hours, values, fit.periodHours) of the same data. Pairs whose value is
// NaN are left out, as the caller left them out of the fit. C from the running sums of
// the pairs again, as MomentCosinorErrors takes it: the same figures to the bit as the
// fit's own sums give. None when the fit is undetermined.
std::optional<CoefficientErrors> SingleCosinorErrors(std::span<const double> hours,
                                                     std::span<const double> values, const CosinorFit& fit);

// subjects: the coefficients the population-mean cosinor averaged. None with fewer than 2.
std::optional<CoefficientErrors> PopulationCosinorErrors(std::span<const CosinorCoefficients> subjects);

} // namespace korvel
