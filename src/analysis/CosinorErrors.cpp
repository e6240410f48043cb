#include "analysis/CosinorErrors.h"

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

std::optional<CoefficientErrors> SingleCosinorErrors(std::span<const double> hours,
                                                     std::span<const double> values, const CosinorFit& fit)
{
    if (hours.size() != values.size())
        throw std::invalid_argument("cosinor: as many times as values are needed");
    if (!fit.determined() || !fit.residualSd)
        return std::nullopt;
    const double radiansPerHour = 2 * std::numbers::pi / fit.periodHours;
    std::vector<double> cosines, sines;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i]))
            continue;
        const double angle = std::fmod(hours[i], fit.periodHours) * radiansPerHour;
        cosines.push_back(std::cos(angle));
        sines.push_back(std::sin(angle));
    }
    const SplitMean meanC = MeanOf(cosines);
    const SplitMean meanS = MeanOf(sines);
    SymmetricMatrix2 c;
    for (std::size_t i = 0; i < cosines.size(); ++i) {
        const double dc = (cosines[i] - meanC.high) - meanC.low;
        const double ds = (sines[i] - meanS.high) - meanS.low;
        c.xx += dc * dc;
        c.xy += dc * ds;
        c.yy += ds * ds;
    }
    const double det = Determinant(c);
    const double s2 = *fit.residualSd * *fit.residualSd;
    return CoefficientErrors{std::sqrt(s2 * c.yy / det), std::sqrt(s2 * c.xx / det)};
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
