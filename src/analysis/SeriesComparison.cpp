#include "analysis/SeriesComparison.h"

#include "analysis/Cosinor.h"
#include "analysis/LeastSquares.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace korvel {

namespace {

struct Series
{
    std::vector<double> hours, values;
    long missing = 0;
};

Series present(std::span<const double> hours, std::span<const double> values)
{
    if (hours.size() != values.size())
        throw std::invalid_argument("cosinor comparison: as many times as values are needed");
    Series s;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i])) {
            ++s.missing;
            continue;
        }
        s.hours.push_back(hours[i]);
        s.values.push_back(values[i]);
    }
    return s;
}

using Parameters = std::array<double, 6>; // k1, k2, a1, a2, phi1, phi2

struct Data
{
    std::vector<double> angle, group, y; // y centred
};

double residualSum(const Data& d, const Parameters& p, std::vector<double>* residuals)
{
    double rss = 0;
    for (std::size_t i = 0; i < d.y.size(); ++i) {
        const double g = d.group[i];
        const double r
            = d.y[i] - (p[0] + p[1] * g + (p[2] + p[3] * g) * std::cos(d.angle[i] - (p[4] + p[5] * g)));
        if (residuals)
            (*residuals)[i] = r;
        rss += r * r;
    }
    return rss;
}

std::vector<std::vector<double>> jacobian(const Data& d, const Parameters& p)
{
    const std::size_t n = d.y.size();
    std::vector<std::vector<double>> j(6, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const double g = d.group[i];
        const double phase = d.angle[i] - (p[4] + p[5] * g);
        const double c = std::cos(phase);
        const double s = (p[2] + p[3] * g) * std::sin(phase);
        j[0][i] = 1;
        j[1][i] = g;
        j[2][i] = c;
        j[3][i] = g * c;
        j[4][i] = s;
        j[5][i] = g * s;
    }
    return j;
}

WaldEstimate wald(double value, double se, double df)
{
    const Estimate e = EstimateWithInterval(value, se, df);
    return {e.value, e.se, e.interval, TwoSidedP(value, se, df)};
}

} // namespace

SeriesComparison CompareSeriesCosinors(std::span<const double> hours1, std::span<const double> values1,
                                       std::span<const double> hours2, std::span<const double> values2,
                                       double periodHours)
{
    const Series first = present(hours1, values1);
    const Series second = present(hours2, values2);
    SeriesComparison out;
    out.periodHours = periodHours;
    out.n1 = static_cast<long>(first.values.size());
    out.n2 = static_cast<long>(second.values.size());
    out.missing1 = first.missing;
    out.missing2 = second.missing;
    const CosinorFit fit1 = FitCosinor(first.hours, first.values, periodHours);
    const CosinorFit fit2 = FitCosinor(second.hours, second.values, periodHours);
    if (!fit1.determined()) {
        out.undeterminedReason = "first series: " + fit1.undeterminedReason;
        return out;
    }
    if (!fit2.determined()) {
        out.undeterminedReason = "second series: " + fit2.undeterminedReason;
        return out;
    }
    if (!(fit1.amplitude > 0) || !(fit2.amplitude > 0)) {
        out.undeterminedReason = "a series has an amplitude of 0";
        return out;
    }

    Data d;
    std::vector<double> all = first.values;
    all.insert(all.end(), second.values.begin(), second.values.end());
    const SplitMean centre = MeanOf(all);
    const double radiansPerHour = 2 * std::numbers::pi / periodHours;
    for (const Series* s : {&first, &second})
        for (std::size_t i = 0; i < s->values.size(); ++i) {
            d.angle.push_back(std::fmod(s->hours[i], periodHours) * radiansPerHour);
            d.group.push_back(s == &second ? 1.0 : 0.0);
            d.y.push_back((s->values[i] - centre.high) - centre.low);
        }
    const double shift = centre.high + centre.low;
    const double phi1 = std::atan2(fit1.coefficients.gamma, fit1.coefficients.beta);
    const double phi2 = std::atan2(fit2.coefficients.gamma, fit2.coefficients.beta);
    Parameters p{(fit1.coefficients.mesor - centre.high) - centre.low,
                 fit2.coefficients.mesor - fit1.coefficients.mesor,
                 fit1.amplitude,
                 fit2.amplitude - fit1.amplitude,
                 phi1,
                 WrappedAngle(phi2 - phi1)};

    const std::size_t n = d.y.size();
    std::vector<double> residuals(n);
    double rss = residualSum(d, p, &residuals);
    LeastSquaresSolution step;
    bool converged = false;
    for (int iteration = 0; iteration < 100; ++iteration) {
        step = SolveLeastSquares(jacobian(d, p), residuals);
        if (!step.determined()) {
            out.undeterminedReason = "the model's Jacobian is not of full rank";
            return out;
        }
        // Relative offset (Bates & Watts): the part of the residual the step can still
        // explain, against the part it cannot.
        const double explained = rss - step.rss;
        if (explained <= 1e-20 * step.rss || rss == 0) {
            converged = true;
            break;
        }
        bool reduced = false;
        for (double scale = 1; scale > 1e-10; scale /= 2) {
            Parameters trial = p;
            for (std::size_t j = 0; j < 6; ++j)
                trial[j] += scale * step.coefficients[j];
            std::vector<double> trialResiduals(n);
            const double trialRss = residualSum(d, trial, &trialResiduals);
            if (trialRss < rss) {
                p = trial;
                rss = trialRss;
                residuals = std::move(trialResiduals);
                reduced = true;
                break;
            }
        }
        ++out.iterations;
        if (!reduced) { // no step lowers the sum further: at the minimum to rounding
            converged = true;
            step = SolveLeastSquares(jacobian(d, p), residuals);
            break;
        }
    }
    if (!converged) {
        out.undeterminedReason = "the fit did not converge in 100 steps";
        return out;
    }

    out.dfResidual = static_cast<double>(n) - 6;
    const double s2 = rss / out.dfResidual;
    out.residualSd = std::sqrt(s2);
    auto se = [&](std::size_t j) { return std::sqrt(s2 * step.covariance(j, j)); };
    const double hoursPerRadian = periodHours / (2 * std::numbers::pi);
    double peak = std::fmod(p[4], 2 * std::numbers::pi);
    if (peak < 0)
        peak += 2 * std::numbers::pi;
    out.mesor1 = wald(p[0] + shift, se(0), out.dfResidual);
    out.diffMesor = wald(p[1], se(1), out.dfResidual);
    out.amplitude1 = wald(p[2], se(2), out.dfResidual);
    out.diffAmplitude = wald(p[3], se(3), out.dfResidual);
    out.acrophase1Hours = wald(peak * hoursPerRadian, se(4) * hoursPerRadian, out.dfResidual);
    out.diffAcrophaseHours
        = wald(WrappedAngle(p[5]) * hoursPerRadian, se(5) * hoursPerRadian, out.dfResidual);
    return out;
}

} // namespace korvel
