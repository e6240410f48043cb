#include "analysis/Cosinor.h"

#include "state/SquareSums.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace korvel {

namespace {

const std::string TooLargeForIntervals = "the values are too large for the 95% intervals";

// The centred least-squares problem [c s] b = y reduced to R (upper triangular, the
// Cholesky factor of the centred cross-products) and the first two components of
// Q^T y; rss = the squared norm of the rest.
struct Reduced
{
    double r11 = 0, r12 = 0, r22 = 0;
    double z1 = 0, z2 = 0;
    double rss = 0;
};

std::string checkInputs(std::span<const double> hours, std::span<const double> values, double period)
{
    if (values.size() < 4)
        return "fewer than 4 values";
    if (!(period > 0) || !std::isfinite(period))
        return "the period is not a positive number";
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(hours[i]) || !std::isfinite(values[i]))
            return "a time or value is not a finite number";
    for (const double v : values)
        if (v != values[0])
            return {};
    return "all values are equal";
}

// From the reduced problem to every figure of the fit: coefficients, the test, the
// MESOR interval and the region. columnMeans: the means of the cos and sin columns.
void solve(CosinorFit& fit, const Reduced& r, double tss, std::pair<double, double> columnMeans,
           const SplitMean& meanY)
{
    const double gamma = r.z2 / r.r22;
    const double beta = (r.z1 - r.r12 * gamma) / r.r11;
    const double cBar = columnMeans.first;
    const double sBar = columnMeans.second;
    fit.coefficients = {meanY.high + (meanY.low - beta * cBar - gamma * sBar), beta, gamma};

    const double df = static_cast<double>(fit.n - 3);
    const double s2 = r.rss / df;
    const double ssr = r.z1 * r.z1 + r.z2 * r.z2;
    if (!std::isfinite(tss) || !std::isfinite(r.rss) || !std::isfinite(ssr)) {
        fit.undeterminedReason = "the values are too large for the sums of squares";
        return;
    }
    fit.dfResidual = df;
    fit.residualSd = std::sqrt(s2);
    fit.percentRhythm = 100 * ssr / tss;
    fit.f = s2 > 0 ? (ssr / 2) / s2 : std::numeric_limits<double>::infinity();
    fit.p = FUpperTail(fit.f, df);

    // Var(M) = s^2 (1/n + |R^-T xbar|^2), xbar the means of the two columns.
    const double w1 = cBar / r.r11;
    const double w2 = (sBar - r.r12 * w1) / r.r22;
    const double mesorSe = std::sqrt(s2 * (1 / static_cast<double>(fit.n) + w1 * w1 + w2 * w2));
    const double t = TCritical95(df);
    fit.mesorInterval = {fit.coefficients.mesor - t * mesorSe, fit.coefficients.mesor + t * mesorSe};

    // V = s^2 R^-1 R^-T; the region's shape is 2 F(0.95) V.
    const double u11 = 1 / r.r11;
    const double u12 = -r.r12 / (r.r11 * r.r22);
    const double u22 = 1 / r.r22;
    const double scale = 2 * FCritical95(df) * s2;
    SetRhythm(fit, {scale * (u11 * u11 + u12 * u12), scale * (u12 * u22), scale * (u22 * u22)});
}

} // namespace

CosinorFit FitCosinor(std::span<const double> hours, std::span<const double> values, double periodHours)
{
    if (hours.size() != values.size())
        throw std::invalid_argument("cosinor: as many times as values are needed");
    CosinorFit fit;
    fit.periodHours = periodHours;
    fit.n = static_cast<long>(values.size());
    fit.undeterminedReason = checkInputs(hours, values, periodHours);
    if (!fit.determined())
        return fit;

    // The running sums that a file's and a table's cosinor gather as they are read, so
    // that held numbers, files and tables get one fit to the bit.
    CosinorSums sums(periodHours);
    for (std::size_t i = 0; i < values.size(); ++i)
        sums.add(hours[i], values[i]);
    return FitCosinorFromMoments(sums.moments(), periodHours);
}

CosinorFit FitCosinor(const Recording& recording, double periodHours)
{
    return FitCosinorLeavingOutMissing(HoursOf(recording), recording.values, periodHours);
}

CosinorFit FitCosinorLeavingOutMissing(std::span<const double> hours, std::span<const double> values,
                                       double periodHours)
{
    if (hours.size() != values.size())
        throw std::invalid_argument("cosinor: as many times as values are needed");
    std::vector<double> keptHours, keptValues;
    keptHours.reserve(hours.size());
    keptValues.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isnan(hours[i]) && !std::isnan(values[i])) {
            keptHours.push_back(hours[i]);
            keptValues.push_back(values[i]);
        }
    CosinorFit fit = FitCosinor(keptHours, keptValues, periodHours);
    fit.missing = static_cast<long>(values.size() - keptValues.size());
    return fit;
}

CosinorFit FitCosinorFromMoments(const CosinorMoments& m, double periodHours)
{
    CosinorFit fit;
    fit.periodHours = periodHours;
    fit.n = m.n;
    const bool finite
        = std::isfinite(m.meanY) && std::isfinite(m.yy) && std::isfinite(m.cy) && std::isfinite(m.sy);
    if (m.n < 4)
        fit.undeterminedReason = "fewer than 4 values";
    else if (!(periodHours > 0) || !std::isfinite(periodHours))
        fit.undeterminedReason = "the period is not a positive number";
    else if (!finite)
        fit.undeterminedReason = "the values are too large for the sums of squares";
    else if (m.yy == 0)
        fit.undeterminedReason = "all values are equal"; // every value less the first is exactly 0
    else if (!FullRank({m.cc, m.cs, m.ss}))
        fit.undeterminedReason = "the times cover fewer than 3 distinct phases of the period";
    if (!fit.determined())
        return fit;
    // The Cholesky factor of the centred cross-products is the R of the QR reduction (up
    // to signs), and R^-T (cy, sy) the first two components of Q^T y.
    Reduced r;
    r.r11 = std::sqrt(m.cc);
    r.r12 = m.cs / r.r11;
    r.r22 = std::sqrt(std::max(0.0, m.ss - r.r12 * r.r12));
    r.z1 = m.cy / r.r11;
    r.z2 = (m.sy - r.r12 * r.z1) / r.r22;
    r.rss = std::max(0.0, m.yy - (r.z1 * r.z1 + r.z2 * r.z2));
    solve(fit, r, m.yy, {m.meanC, m.meanS}, SplitMean{std::ldexp(m.origin, -m.exponent), m.meanY});
    Unscale(fit, m.exponent, m.exponent, TooLargeForIntervals);
    return fit;
}

} // namespace korvel
