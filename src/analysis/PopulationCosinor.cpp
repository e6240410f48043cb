#include "analysis/PopulationCosinor.h"

#include "state/SquareSums.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {

namespace {

std::vector<double> column(std::span<const CosinorCoefficients> subjects, double CosinorCoefficients::*part)
{
    std::vector<double> values;
    values.reserve(subjects.size());
    for (const CosinorCoefficients& s : subjects)
        values.push_back(s.*part);
    return values;
}

void scaleAll(std::vector<double>& values, int exponent)
{
    if (exponent != 0)
        for (double& v : values)
            v = std::ldexp(v, -exponent);
}

double meanValue(const SplitMean& mean)
{
    return mean.high + mean.low;
}

std::string checkInputs(std::span<const CosinorCoefficients> subjects, double period)
{
    if (subjects.size() < 3)
        return "fewer than 3 determined cosinors";
    if (!(period > 0) || !std::isfinite(period))
        return "the period is not a positive number";
    for (const CosinorCoefficients& s : subjects)
        if (!std::isfinite(s.mesor) || !std::isfinite(s.beta) || !std::isfinite(s.gamma))
            return "a coefficient is not a finite number";
    return {};
}

} // namespace

CosinorFit FitPopulationCosinor(std::span<const CosinorCoefficients> subjects, double periodHours)
{
    CosinorFit fit;
    fit.periodHours = periodHours;
    fit.n = static_cast<long>(subjects.size());
    fit.undeterminedReason = checkInputs(subjects, periodHours);
    if (!fit.determined())
        return fit;

    const double k = static_cast<double>(subjects.size());
    std::vector<double> mesors = column(subjects, &CosinorCoefficients::mesor);
    std::vector<double> betas = column(subjects, &CosinorCoefficients::beta);
    std::vector<double> gammas = column(subjects, &CosinorCoefficients::gamma);
    // The MESORs scaled to their spread, the rhythm's coefficients to their size.
    const auto [lowM, highM] = std::minmax_element(mesors.begin(), mesors.end());
    const int mesorExponent = SpreadExponent(*lowM, *highM);
    double largest = 0;
    for (std::size_t i = 0; i < subjects.size(); ++i)
        largest = std::max({largest, std::abs(betas[i]), std::abs(gammas[i])});
    const int rhythmExponent = SpreadExponent(-largest, largest);
    scaleAll(mesors, mesorExponent);
    scaleAll(betas, rhythmExponent);
    scaleAll(gammas, rhythmExponent);
    const SplitMean meanM = MeanOf(mesors);
    const SplitMean meanB = MeanOf(betas);
    const SplitMean meanG = MeanOf(gammas);

    double mm = 0;
    SymmetricMatrix2 covariance;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const double dm = (mesors[i] - meanM.high) - meanM.low;
        const double db = (betas[i] - meanB.high) - meanB.low;
        const double dg = (gammas[i] - meanG.high) - meanG.low;
        mm += dm * dm;
        covariance.xx += db * db;
        covariance.xy += db * dg;
        covariance.yy += dg * dg;
    }
    covariance = {covariance.xx / (k - 1), covariance.xy / (k - 1), covariance.yy / (k - 1)};
    if (!std::isfinite(mm) || !std::isfinite(covariance.xx) || !std::isfinite(covariance.yy)) {
        fit.undeterminedReason = "the coefficients are too large for their covariance";
        return fit;
    }

    if (!FullRank(covariance)) {
        fit.undeterminedReason = "the cosinors' coefficients (beta, gamma) lie on one line";
        return fit;
    }

    const double beta = meanValue(meanB);
    const double gamma = meanValue(meanG);
    const double mesor = meanValue(meanM);
    fit.coefficients = {mesor, beta, gamma};
    const double halfWidth = TCritical95(k - 1) * std::sqrt(mm / (k - 1)) / std::sqrt(k);
    fit.mesorInterval = {mesor - halfWidth, mesor + halfWidth};

    // b^T S^-1 b through the adjugate, over the determinant.
    const double quadratic
        = (covariance.yy * beta * beta - 2 * covariance.xy * beta * gamma + covariance.xx * gamma * gamma)
        / Determinant(covariance);
    const double df = k - 2;
    fit.dfResidual = df;
    fit.f = k * df / (2 * (k - 1)) * quadratic;
    fit.p = FUpperTail(fit.f, df);

    const double scale = 2 * (k - 1) / (k * df) * FCritical95(df);
    SetRhythm(fit, {scale * covariance.xx, scale * covariance.xy, scale * covariance.yy});
    Unscale(fit, mesorExponent, rhythmExponent, "the coefficients are too large for the 95% intervals");
    return fit;
}

} // namespace korvel
