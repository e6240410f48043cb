#include "analysis/MultiComponentCosinor.h"

#include "analysis/CosinorTests.h"
#include "analysis/LeastSquares.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace korvel {

namespace {

struct Composite
{
    std::vector<double> omega, beta, gamma;

    // C, C' or C'' at t (derivative 0, 1 or 2).
    double at(double t, int derivative) const
    {
        double sum = 0;
        for (std::size_t k = 0; k < omega.size(); ++k) {
            const double w = omega[k];
            const double c = std::cos(w * t), s = std::sin(w * t);
            if (derivative == 0)
                sum += beta[k] * c + gamma[k] * s;
            else if (derivative == 1)
                sum += w * (-beta[k] * s + gamma[k] * c);
            else
                sum += -w * w * (beta[k] * c + gamma[k] * s);
        }
        return sum;
    }
};

// The root of C' in [low, high], where C' changes sign: Newton steps, bisection when a
// step leaves the bracket.
double stationary(const Composite& c, double low, double high)
{
    double fLow = c.at(low, 1);
    if (fLow == 0)
        return low;
    double t = (low + high) / 2;
    for (int i = 0;
         i < 200 && high - low > 4 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(t));
         ++i) {
        const double d = c.at(t, 1);
        if (d == 0)
            return t;
        if ((d > 0) == (fLow > 0)) {
            low = t;
            fLow = d;
        } else {
            high = t;
        }
        const double curvature = c.at(t, 2);
        const double next = curvature != 0 ? t - d / curvature : low - 1;
        t = next > low && next < high ? next : (low + high) / 2;
    }
    return t;
}

// Grid extreme refined: the time of the largest (sign 1) or smallest (sign -1) C.
double extreme(const Composite& c, double cycle, int sign)
{
    constexpr int points = 7200;
    const double h = cycle / points;
    int best = 0;
    double bestValue = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < points; ++i) {
        const double v = sign * c.at(i * h, 0);
        if (v > bestValue) {
            bestValue = v;
            best = i;
        }
    }
    const double low = (best - 1) * h, high = (best + 1) * h;
    double t = best * h;
    if (sign * c.at(low, 1) > 0 && sign * c.at(high, 1) < 0) {
        const double refined = stationary(c, low, high);
        if (sign * c.at(refined, 0) >= bestValue)
            t = refined;
    }
    t = std::fmod(t, cycle);
    return t < 0 ? t + cycle : t;
}

std::string checkInputs(std::span<const double> periods)
{
    if (periods.empty())
        return "no period";
    for (std::size_t i = 0; i < periods.size(); ++i) {
        if (!(periods[i] > 0) || !std::isfinite(periods[i]))
            return "a period is not a positive number";
        for (std::size_t j = 0; j < i; ++j)
            if (periods[j] == periods[i])
                return "two periods are equal";
    }
    return {};
}

std::vector<double> centred(const std::vector<double>& x)
{
    const SplitMean m = MeanOf(x);
    std::vector<double> out;
    out.reserve(x.size());
    for (const double v : x)
        out.push_back((v - m.high) - m.low);
    return out;
}

} // namespace

std::vector<double> HarmonicPeriods(double periodHours, int harmonics)
{
    std::vector<double> periods;
    for (int k = 1; k <= harmonics; ++k)
        periods.push_back(periodHours / k);
    return periods;
}

MultiComponentCosinor FitMultiComponentCosinor(std::span<const double> hours, std::span<const double> values,
                                               std::span<const double> periodsHours)
{
    if (hours.size() != values.size())
        throw std::invalid_argument("cosinor: as many times as values are needed");
    MultiComponentCosinor out;
    out.periodsHours.assign(periodsHours.begin(), periodsHours.end());
    std::vector<double> t, y;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i])) {
            ++out.missing;
            continue;
        }
        t.push_back(hours[i]);
        y.push_back(values[i]);
    }
    out.n = static_cast<long>(y.size());
    out.undeterminedReason = checkInputs(periodsHours);
    if (!out.determined())
        return out;
    const std::size_t components = periodsHours.size();
    const std::size_t parameters = 2 * components + 1;
    if (y.size() < parameters + 1) {
        out.undeterminedReason = "fewer than " + std::to_string(parameters + 1) + " values";
        return out;
    }
    for (std::size_t i = 0; i < y.size(); ++i)
        if (!std::isfinite(t[i]) || !std::isfinite(y[i])) {
            out.undeterminedReason = "a time or value is not a finite number";
            return out;
        }
    if (std::all_of(y.begin(), y.end(), [&](double v) { return v == y[0]; })) {
        out.undeterminedReason = "all values are equal";
        return out;
    }

    std::vector<std::vector<double>> columns;
    std::vector<double> columnMeans;
    for (const double period : periodsHours) {
        std::vector<double> c, s;
        const double w = 2 * std::numbers::pi / period;
        for (const double time : t) {
            const double angle = std::fmod(time, period) * w;
            c.push_back(std::cos(angle));
            s.push_back(std::sin(angle));
        }
        for (std::vector<double>* column : {&c, &s}) {
            const SplitMean m = MeanOf(*column);
            columnMeans.push_back(m.high + m.low);
            columns.push_back(centred(*column));
        }
    }
    const SplitMean meanY = MeanOf(y);
    const std::vector<double> yc = centred(y);
    double tss = 0;
    for (const double v : yc)
        tss += v * v;
    const LeastSquaresSolution solution = SolveLeastSquares(std::move(columns), yc);
    if (!solution.determined()) {
        out.undeterminedReason = solution.undeterminedReason == "the columns of the model are not independent"
            ? "the times do not separate the components"
            : solution.undeterminedReason;
        return out;
    }

    const std::size_t q = 2 * components;
    const double n = static_cast<double>(y.size());
    out.df1 = static_cast<double>(q);
    out.df2 = n - static_cast<double>(parameters);
    const double s2 = solution.rss / out.df2;
    out.residualSd = std::sqrt(s2);
    const double ssr = std::max(0.0, tss - solution.rss);
    out.percentRhythm = 100 * ssr / tss;
    out.f = s2 > 0 ? (ssr / out.df1) / s2 : std::numeric_limits<double>::infinity();
    out.p = FTest(out.f, out.df1, out.df2).p;

    // M = mean y - sum of the coefficients times their columns' means; Var(M) = s^2 (1/n
    // + xbar^T C^-1 xbar), C^-1 the centred problem's unscaled covariance.
    const std::vector<double>& b = solution.coefficients;
    double offset = 0, quadratic = 0;
    for (std::size_t i = 0; i < q; ++i) {
        offset += b[i] * columnMeans[i];
        for (std::size_t j = 0; j < q; ++j)
            quadratic += columnMeans[i] * solution.covariance(i, j) * columnMeans[j];
    }
    out.mesor = meanY.high + (meanY.low - offset);
    out.mesorSe = std::sqrt(s2 * (1 / n + quadratic));
    const Estimate mesor = EstimateWithInterval(out.mesor, out.mesorSe, out.df2);
    out.mesorInterval = mesor.interval;

    const double scale = 2 * FCritical95(out.df2) * s2;
    Composite composite;
    for (std::size_t k = 0; k < components; ++k) {
        const std::size_t i = 2 * k;
        CosinorFit fit;
        fit.periodHours = periodsHours[k];
        fit.n = out.n;
        fit.coefficients = {out.mesor, b[i], b[i + 1]};
        fit.mesorInterval = out.mesorInterval;
        fit.dfResidual = out.df2;
        const SymmetricMatrix2 block{solution.covariance(i, i), solution.covariance(i, i + 1),
                                     solution.covariance(i + 1, i + 1)};
        // b^T block^-1 b / (2 s^2), through the adjugate.
        const double form
            = (block.yy * b[i] * b[i] - 2 * block.xy * b[i] * b[i + 1] + block.xx * b[i + 1] * b[i + 1])
            / Determinant(block);
        fit.f = s2 > 0 ? form / (2 * s2) : std::numeric_limits<double>::infinity();
        fit.p = FUpperTail(fit.f, out.df2);
        SetRhythm(fit, {scale * block.xx, scale * block.xy, scale * block.yy});
        out.components.push_back(fit);
        out.componentErrors.push_back({std::sqrt(s2 * block.xx), std::sqrt(s2 * block.yy)});
        composite.omega.push_back(2 * std::numbers::pi / periodsHours[k]);
        composite.beta.push_back(b[i]);
        composite.gamma.push_back(b[i + 1]);
    }

    const double cycle = *std::max_element(periodsHours.begin(), periodsHours.end());
    out.orthophaseHours = extreme(composite, cycle, 1);
    out.bathyphaseHours = extreme(composite, cycle, -1);
    out.globalAmplitude = (composite.at(out.orthophaseHours, 0) - composite.at(out.bathyphaseHours, 0)) / 2;
    return out;
}

} // namespace korvel
