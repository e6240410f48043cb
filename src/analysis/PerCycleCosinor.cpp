#include "analysis/PerCycleCosinor.h"

#include "analysis/ClockDays.h"
#include "analysis/Cosinor.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace korvel {

namespace {

struct MeanInterval
{
    double mean = 0;
    Interval interval{};
};

MeanInterval tInterval(const std::vector<double>& x)
{
    const double k = static_cast<double>(x.size());
    double sum = 0;
    for (const double v : x)
        sum += v;
    const double mean = sum / k;
    double squares = 0;
    for (const double v : x)
        squares += (v - mean) * (v - mean);
    const double half = TCritical95(k - 1) * std::sqrt(squares / (k - 1) / k);
    return {mean, {mean - half, mean + half}};
}

CycleSummary summarise(const std::vector<CycleFit>& rows, double period)
{
    CycleSummary out;
    std::vector<double> mesors, amplitudes, phases;
    for (const CycleFit& row : rows)
        if (row.fit.determined()) {
            mesors.push_back(row.fit.coefficients.mesor);
            amplitudes.push_back(row.fit.amplitude);
            phases.push_back(2 * std::numbers::pi * row.fit.acrophaseHours / period);
        }
    out.cycles = static_cast<long>(mesors.size());
    if (out.cycles < 2) {
        out.undeterminedReason = "fewer than 2 cycles fitted";
        return out;
    }
    const MeanInterval mesor = tInterval(mesors);
    out.mesor = mesor.mean;
    out.mesorInterval = mesor.interval;
    const MeanInterval amplitude = tInterval(amplitudes);
    out.amplitude = amplitude.mean;
    out.amplitudeInterval = {std::max(0.0, amplitude.interval.first), amplitude.interval.second};

    const double k = static_cast<double>(phases.size());
    double c = 0, s = 0;
    for (const double phi : phases) {
        c += std::cos(phi);
        s += std::sin(phi);
    }
    out.resultantLength = std::min(1.0, std::hypot(c, s) / k);
    const double hoursPerRadian = period / (2 * std::numbers::pi);
    const double mean = std::atan2(s, c);
    double hours = mean * hoursPerRadian;
    if (hours < 0)
        hours += period;
    if (hours >= period)
        hours = 0;
    out.acrophaseHours = hours;
    double squares = 0;
    for (const double phi : phases) {
        const double d = std::remainder(phi - mean, 2 * std::numbers::pi);
        squares += d * d;
    }
    const double sd = std::sqrt(squares / (k - 1));
    out.acrophaseSdHours = sd * hoursPerRadian;
    const double half = TCritical95(k - 1) * sd / std::sqrt(k) * hoursPerRadian;
    if (out.resultantLength >= 1e-12 && half < period / 2)
        out.acrophaseInterval = Interval{hours - half, hours + half};
    return out;
}

// Lag-1 autocorrelation of the residuals of fit over the present values, in order.
double residualLag1(std::span<const double> clock, std::span<const double> values, const CosinorFit& fit)
{
    const double w = 2 * std::numbers::pi / fit.periodHours;
    std::vector<double> r(values.size(), std::numeric_limits<double>::quiet_NaN());
    double sum = 0;
    long n = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i]))
            continue;
        const double a = w * std::fmod(clock[i], fit.periodHours);
        r[i] = values[i]
            - (fit.coefficients.mesor + fit.coefficients.beta * std::cos(a)
               + fit.coefficients.gamma * std::sin(a));
        sum += r[i];
        ++n;
    }
    const double mean = sum / static_cast<double>(n);
    double lagged = 0, squares = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (std::isnan(r[i]))
            continue;
        squares += (r[i] - mean) * (r[i] - mean);
        if (i + 1 < r.size() && !std::isnan(r[i + 1]))
            lagged += (r[i] - mean) * (r[i + 1] - mean);
    }
    return squares > 0 ? lagged / squares : 0.0;
}

} // namespace

PerCycleCosinor FitPerCycle(std::span<const double> hours, std::span<const double> values, double periodHours,
                            double originClockHour, std::chrono::year_month_day originDate,
                            double minCoverage)
{
    if (hours.size() != values.size())
        throw std::invalid_argument("per-cycle cosinor: times and values differ in length");
    PerCycleCosinor out;
    out.periodHours = periodHours;
    bool timesFinite = true;
    long present = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        timesFinite = timesFinite && std::isfinite(hours[i]);
        present += std::isnan(values[i]) ? 0 : 1;
    }
    if (!(std::isfinite(periodHours) && periodHours > 0))
        out.undeterminedReason = "the period is not a positive number";
    else if (!(originClockHour >= 0 && originClockHour < 24))
        out.undeterminedReason = "the origin's clock time is not in [0, 24)";
    else if (!(minCoverage > 0 && minCoverage <= 1))
        out.undeterminedReason = "the coverage needed is not in (0, 1]";
    else if (!timesFinite)
        out.undeterminedReason = "a time is not finite";
    else if (present == 0)
        out.undeterminedReason = "no value present";
    if (!out.determined())
        return out;

    out.spacingHours = MedianSpacing(hours);
    // Clock hours after midnight of the origin's date; the first cycle starts at the
    // midnight of the first value's date.
    std::vector<double> clock(hours.size());
    for (std::size_t i = 0; i < hours.size(); ++i)
        clock[i] = hours[i] + originClockHour;
    const double start = 24 * std::floor(clock.front() / 24);

    std::vector<double> cycleClock, cycleValues;
    std::size_t i = 0;
    while (i < clock.size()) {
        const long k = static_cast<long>(std::floor((clock[i] - start) / periodHours));
        const double begin = start + static_cast<double>(k) * periodHours;
        CycleFit row;
        row.cycle = k;
        row.startHours = begin - originClockHour;
        row.date = AddDays(originDate, static_cast<long>(std::floor(begin / 24)));
        cycleClock.clear();
        cycleValues.clear();
        for (; i < clock.size() && std::floor((clock[i] - start) / periodHours) == static_cast<double>(k);
             ++i) {
            if (std::isnan(values[i])) {
                ++row.missing;
                continue;
            }
            cycleClock.push_back(clock[i]);
            cycleValues.push_back(values[i]);
        }
        row.coverage = static_cast<double>(cycleValues.size()) * out.spacingHours / periodHours;
        if (row.coverage < minCoverage) {
            row.fit.periodHours = periodHours;
            row.fit.n = static_cast<long>(cycleValues.size());
            row.fit.undeterminedReason = "covers "
                + std::to_string(static_cast<int>(std::floor(100 * row.coverage))) + "% of the cycle";
        } else {
            row.fit = FitCosinor(cycleClock, cycleValues, periodHours);
        }
        out.cycles.push_back(std::move(row));
    }
    out.summary = summarise(out.cycles, periodHours);

    cycleClock.clear();
    cycleValues.clear();
    for (std::size_t j = 0; j < clock.size(); ++j)
        if (!std::isnan(values[j])) {
            cycleClock.push_back(clock[j]);
            cycleValues.push_back(values[j]);
        }
    out.whole = FitCosinor(cycleClock, cycleValues, periodHours);
    if (out.whole.determined())
        out.residualLag1 = residualLag1(clock, values, out.whole);
    return out;
}

} // namespace korvel
