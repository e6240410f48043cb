#include "analysis/Periodogram.h"

#include "analysis/CosinorFit.h"

#include <algorithm>
#include <array>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace korvel {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Present
{
    std::vector<double> hours;
    std::vector<double> values;
    long missing = 0;
    bool finiteTimes = true;
};

// The values that are not NaN, with their times.
Present present(std::span<const double> hours, std::span<const double> values)
{
    if (hours.size() != values.size())
        throw std::invalid_argument("periodogram: times and values differ in length");
    Present out;
    out.hours.reserve(hours.size());
    out.values.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i])) {
            ++out.missing;
            continue;
        }
        if (!std::isfinite(hours[i]) || !std::isfinite(values[i]))
            out.finiteTimes = false;
        out.hours.push_back(hours[i]);
        out.values.push_back(values[i]);
    }
    return out;
}

bool allEqual(const std::vector<double>& x)
{
    return std::all_of(x.begin(), x.end(), [&](double v) { return v == x.front(); });
}

// Points carried through the frequencies together: small enough that their columns stay
// in the first-level cache, a multiple of Lanes.
constexpr std::size_t Block = 512;
constexpr std::size_t Lanes = 4;

// The sums of one frequency over the points: of c, s, c^2, c s, s^2, y c, y s.
using Sums = std::array<double, 7>;

// Adds the sums of points [begin, begin + count) at every frequency f0 + k df into sums.
void accumulateBlock(const double* t, const double* y, std::size_t count, double f0, double df,
                     std::size_t frequencies, std::vector<Sums>& sums)
{
    const std::size_t padded = (count + Lanes - 1) / Lanes * Lanes;
    alignas(64) std::array<double, Block> c{}, s{}, rc{}, rs{}, yy{};
    constexpr double turn = 2 * std::numbers::pi;
    for (std::size_t i = 0; i < count; ++i) {
        rc[i] = std::cos(turn * df * t[i]);
        rs[i] = std::sin(turn * df * t[i]);
        yy[i] = y[i];
    }
    for (std::size_t k = 0; k < frequencies; ++k) {
        if (k % LombScargleReseed == 0) {
            const double f = f0 + static_cast<double>(k) * df;
            for (std::size_t i = 0; i < count; ++i) {
                c[i] = std::cos(turn * f * t[i]);
                s[i] = std::sin(turn * f * t[i]);
            }
        } else {
            for (std::size_t i = 0; i < padded; ++i) {
                const double cn = c[i] * rc[i] - s[i] * rs[i];
                const double sn = s[i] * rc[i] + c[i] * rs[i];
                c[i] = cn;
                s[i] = sn;
            }
        }
        // Lane-wise partial sums, so that the additions need no reordering to run side by side.
        std::array<std::array<double, Lanes>, 7> a{};
        for (std::size_t i = 0; i < padded; i += Lanes) {
            for (std::size_t l = 0; l < Lanes; ++l) {
                const double ci = c[i + l], si = s[i + l], yi = yy[i + l];
                a[0][l] += ci;
                a[1][l] += si;
                a[2][l] += ci * ci;
                a[3][l] += ci * si;
                a[4][l] += si * si;
                a[5][l] += yi * ci;
                a[6][l] += yi * si;
            }
        }
        for (std::size_t j = 0; j < 7; ++j)
            sums[k][j] += (a[j][0] + a[j][1]) + (a[j][2] + a[j][3]);
    }
}

// Standard-normalised power from the sums at one frequency over n points, yy the sum of the
// squared centred values.
double power(const Sums& sum, double n, double yy)
{
    const double c = sum[0] / n, s = sum[1] / n;
    const double cc = sum[2] / n - c * c;
    const double cs = sum[3] / n - c * s;
    const double ss = sum[4] / n - s * s;
    const double yc = sum[5] / n, ys = sum[6] / n;
    const double det = cc * ss - cs * cs;
    if (!(det > 1e-10 * cc * ss))
        return NaN;
    const double explained = (ss * yc * yc - 2 * cs * yc * ys + cc * ys * ys) / det;
    return std::clamp(explained / (yy / n), 0.0, 1.0);
}

} // namespace

double BaluevFalseAlarm(double z, long n, double maxFrequency, double timeVariance)
{
    z = std::clamp(z, 0.0, 1.0);
    const double nh = static_cast<double>(n - 1); // degrees of freedom of the constant model
    const double nk = static_cast<double>(n - 3); // and of the sinusoid
    const double single = std::exp(0.5 * nk * std::log1p(-z));
    const double gamma
        = std::sqrt(2 / nh) * std::exp(boost::math::lgamma(nh / 2) - boost::math::lgamma((nh - 1) / 2));
    const double w = maxFrequency * std::sqrt(4 * std::numbers::pi * timeVariance);
    const double tau = gamma * w * std::exp(0.5 * (nk - 1) * std::log1p(-z)) * std::sqrt(0.5 * nh * z);
    return std::clamp(-std::expm1(-tau) + single * std::exp(-tau), 0.0, 1.0);
}

LombScarglePeriodogram ComputeLombScargle(std::span<const double> hours, std::span<const double> values,
                                          const PeriodRange& range)
{
    const Present data = present(hours, values);
    LombScarglePeriodogram out;
    out.n = static_cast<long>(data.values.size());
    out.missing = data.missing;
    const bool rangeValid = std::isfinite(range.minHours) && std::isfinite(range.maxHours)
        && range.minHours > 0 && range.minHours <= range.maxHours && range.count >= 1
        && (range.count > 1 || range.minHours == range.maxHours);
    if (out.n < 4)
        out.undeterminedReason = "fewer than 4 values";
    else if (!data.finiteTimes)
        out.undeterminedReason = "a time or value is not finite";
    else if (!rangeValid)
        out.undeterminedReason = "the period range is not 0 < shortest <= longest with at least one period";
    else if (allEqual(data.hours))
        out.undeterminedReason = "all times equal";
    else if (allEqual(data.values))
        out.undeterminedReason = "all values equal";
    if (!out.determined())
        return out;

    // Times about the middle of the record (the powers depend only on differences; smaller
    // angles round less), values about their mean.
    const auto [first, last] = std::minmax_element(data.hours.begin(), data.hours.end());
    const double middle = 0.5 * (*first + *last);
    std::vector<double> t(data.hours.size()), y(data.values.size());
    const SplitMean mean = MeanOf(data.values);
    double yy = 0, tMean = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = data.hours[i] - middle;
        y[i] = (data.values[i] - mean.high) - mean.low;
        yy += y[i] * y[i];
        tMean += t[i];
    }
    tMean /= static_cast<double>(t.size());
    double tVariance = 0;
    for (const double ti : t)
        tVariance += (ti - tMean) * (ti - tMean);
    tVariance /= static_cast<double>(t.size());
    if (!std::isfinite(yy)) {
        out.undeterminedReason = "values so large that their sums of squares overflow";
        return out;
    }

    const auto count = static_cast<std::size_t>(range.count);
    const double f0 = 1 / range.maxHours;
    const double df = count > 1 ? (1 / range.minHours - f0) / static_cast<double>(count - 1) : 0;
    std::vector<Sums> sums(count, Sums{});
    for (std::size_t begin = 0; begin < t.size(); begin += Block)
        accumulateBlock(t.data() + begin, y.data() + begin, std::min(Block, t.size() - begin), f0, df, count,
                        sums);

    out.frequencies.resize(count);
    out.powers.resize(count);
    const double n = static_cast<double>(out.n);
    long peak = -1;
    for (std::size_t k = 0; k < count; ++k) {
        out.frequencies[k]
            = k + 1 == count && count > 1 ? 1 / range.minHours : f0 + static_cast<double>(k) * df;
        out.powers[k] = power(sums[k], n, yy);
        if (!std::isnan(out.powers[k])
            && (peak < 0 || out.powers[k] > out.powers[static_cast<std::size_t>(peak)]))
            peak = static_cast<long>(k);
    }
    if (peak < 0) {
        out.undeterminedReason = "times at fewer than 3 distinct phases of every period tried";
        return out;
    }
    out.peakPeriodHours = 1 / out.frequencies[static_cast<std::size_t>(peak)];
    out.peakPower = out.powers[static_cast<std::size_t>(peak)];
    out.peakFalseAlarm = BaluevFalseAlarm(out.peakPower, out.n, out.frequencies.back(), tVariance);
    return out;
}

ChiSquarePeriodogram ComputeChiSquarePeriodogram(std::span<const double> hours,
                                                 std::span<const double> values, double binHours,
                                                 double minHours, double maxHours, double alpha)
{
    const Present data = present(hours, values);
    ChiSquarePeriodogram out;
    out.n = static_cast<long>(data.values.size());
    out.missing = data.missing;
    out.binHours = binHours;
    out.alpha = alpha;
    const long firstBins = std::isfinite(binHours) && binHours > 0
        ? std::max(2L, static_cast<long>(std::ceil(minHours / binHours * (1 - 1e-9))))
        : 0;
    const long lastBins = std::isfinite(binHours) && binHours > 0
        ? static_cast<long>(std::floor(maxHours / binHours * (1 + 1e-9)))
        : 0;
    if (out.n < 4)
        out.undeterminedReason = "fewer than 4 values";
    else if (!data.finiteTimes)
        out.undeterminedReason = "a time or value is not finite";
    else if (!(std::isfinite(binHours) && binHours > 0))
        out.undeterminedReason = "the bin width is not a positive number";
    else if (!(alpha > 0 && alpha < 1))
        out.undeterminedReason = "the significance level is not between 0 and 1";
    else if (!(std::isfinite(minHours) && std::isfinite(maxHours) && firstBins <= lastBins))
        out.undeterminedReason = "no period of at least 2 bins in the range";
    else if (allEqual(data.values))
        out.undeterminedReason = "all values equal";
    if (!out.determined())
        return out;

    const double start = *std::min_element(data.hours.begin(), data.hours.end());
    std::vector<long> slot(data.hours.size());
    std::vector<double> x(data.values.size());
    const SplitMean mean = MeanOf(data.values);
    double total = 0;
    for (std::size_t i = 0; i < slot.size(); ++i) {
        slot[i] = static_cast<long>(std::floor((data.hours[i] - start) / binHours + 1e-6));
        x[i] = (data.values[i] - mean.high) - mean.low;
        total += x[i] * x[i];
    }
    if (!std::isfinite(total)) {
        out.undeterminedReason = "values so large that their sums of squares overflow";
        return out;
    }
    const double tried = static_cast<double>(lastBins - firstBins + 1);
    const double n = static_cast<double>(out.n);
    std::vector<double> binSum;
    std::vector<long> binCount;
    double bestHeight = -std::numeric_limits<double>::infinity();
    for (long bins = firstBins; bins <= lastBins; ++bins) {
        binSum.assign(static_cast<std::size_t>(bins), 0.0);
        binCount.assign(static_cast<std::size_t>(bins), 0);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const auto h = static_cast<std::size_t>(slot[i] % bins);
            binSum[h] += x[i];
            ++binCount[h];
        }
        // With the values centred, n_h (M_h - M)^2 = S_h^2 / n_h.
        double between = 0;
        long filled = 0;
        for (std::size_t h = 0; h < binSum.size(); ++h) {
            if (binCount[h] == 0)
                continue;
            ++filled;
            between += binSum[h] * binSum[h] / static_cast<double>(binCount[h]);
        }
        ChiSquarePoint point;
        point.bins = bins;
        point.periodHours = static_cast<double>(bins) * binHours;
        point.df = filled - 1;
        point.qp = n * between / total;
        point.critical = point.df > 0 ? boost::math::quantile(boost::math::complement(
                             boost::math::chi_squared(static_cast<double>(point.df)), alpha / tried))
                                      : std::numeric_limits<double>::infinity();
        const double height = point.qp - point.critical;
        if (out.points.empty() || height > bestHeight) {
            bestHeight = height;
            out.peakPeriodHours = point.periodHours;
            out.peakQp = point.qp;
            out.peakCritical = point.critical;
        }
        out.points.push_back(point);
    }
    out.peakSignificant = out.peakQp > out.peakCritical;
    return out;
}

} // namespace korvel
