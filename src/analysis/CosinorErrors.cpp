#include "analysis/CosinorErrors.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace korvel {

namespace {

double sampleVariance(const std::vector<double>& x)
{
    const SplitMean mean = MeanOf(x);
    double sum = 0;
    for (const double v : x) {
        const double d = (v - mean.high) - mean.low;
        sum += d * d;
    }
    return sum / static_cast<double>(x.size() - 1);
}

} // namespace

std::optional<CoefficientErrors> MomentCosinorErrors(const CosinorMoments& moments, const CosinorFit& fit)
{
    if (!fit.determined() || !fit.residualSd)
        return std::nullopt;
    const double det = moments.cc * moments.ss - moments.cs * moments.cs;
    if (!(det > 0))
        return std::nullopt;
    return CoefficientErrors{*fit.residualSd * std::sqrt(moments.ss / det),
                             *fit.residualSd * std::sqrt(moments.cc / det)};
}

std::optional<CoefficientErrors> SingleCosinorErrors(std::span<const double> hours,
                                                     std::span<const double> values, const CosinorFit& fit)
{
    if (hours.size() != values.size())
        throw std::invalid_argument("cosinor: as many times as values are needed");
    if (!fit.determined() || !fit.residualSd)
        return std::nullopt;
    CosinorSums sums(fit.periodHours);
    if (std::none_of(values.begin(), values.end(), [](double v) { return std::isnan(v); }))
        sums.add(hours, values);
    else
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!std::isnan(values[i]))
                sums.add(hours[i], values[i]);
    return MomentCosinorErrors(sums.moments(), fit);
}

std::optional<CoefficientErrors> PopulationCosinorErrors(std::span<const CosinorCoefficients> subjects)
{
    if (subjects.size() < 2)
        return std::nullopt;
    std::vector<double> betas, gammas;
    for (const CosinorCoefficients& s : subjects) {
        betas.push_back(s.beta);
        gammas.push_back(s.gamma);
    }
    const double k = static_cast<double>(subjects.size());
    return CoefficientErrors{std::sqrt(sampleVariance(betas) / k), std::sqrt(sampleVariance(gammas) / k)};
}

} // namespace korvel
