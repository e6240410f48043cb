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
#include <thread>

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
// in the first-level cache, a multiple of the vector width.
constexpr std::size_t Block = 256;
constexpr std::size_t Lanes = 4;

// The sums of one frequency over the points: of c, s, c^2, c s, y c, y s (s^2 is the count
// less c^2: the rotation keeps c^2 + s^2 within 1e-13 of 1).
using Sums = std::array<double, 6>;

// Four doubles side by side (GCC and Clang vector extension), so that the sums over the
// points of one frequency run in parallel without reordering a scalar sum.
using Wide = double __attribute__((vector_size(32)));

#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__))
#define KORVEL_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KORVEL_CLONES
#endif

// Adds the sums of `count` points at every frequency f0 + k df into sums.
KORVEL_CLONES void accumulateBlock(const double* t, const double* y, std::size_t count, double f0, double df,
                                   std::size_t frequencies, Sums* sums)
{
    constexpr std::size_t groups = Block / Lanes;
    const std::size_t used = (count + Lanes - 1) / Lanes;
    alignas(32) Wide c[groups], s[groups], rc[groups], rs[groups], yy[groups];
    constexpr double turn = 2 * std::numbers::pi;
    for (std::size_t g = 0; g < used; ++g)
        for (std::size_t l = 0; l < Lanes; ++l) {
            const std::size_t i = g * Lanes + l;
            const bool real = i < count;
            rc[g][l] = real ? std::cos(turn * df * t[i]) : 1.0;
            rs[g][l] = real ? std::sin(turn * df * t[i]) : 0.0;
            yy[g][l] = real ? y[i] : 0.0;
            c[g][l] = 0;
            s[g][l] = 0;
        }
    for (std::size_t k = 0; k < frequencies; ++k) {
        if (k % LombScargleReseed == 0) {
            const double f = f0 + static_cast<double>(k) * df;
            for (std::size_t i = 0; i < count; ++i) {
                c[i / Lanes][i % Lanes] = std::cos(turn * f * t[i]);
                s[i / Lanes][i % Lanes] = std::sin(turn * f * t[i]);
            }
        } else {
            for (std::size_t g = 0; g < used; ++g) {
                const Wide cn = c[g] * rc[g] - s[g] * rs[g];
                const Wide sn = s[g] * rc[g] + c[g] * rs[g];
                c[g] = cn;
                s[g] = sn;
            }
        }
        // Two sets of partial sums, so that successive additions do not wait on each other.
        Wide c0{}, s0{}, cc0{}, cs0{}, yc0{}, ys0{}, c1{}, s1{}, cc1{}, cs1{}, yc1{}, ys1{};
        std::size_t g = 0;
        for (; g + 1 < used; g += 2) {
            const Wide ca = c[g], sa = s[g], ya = yy[g], cb = c[g + 1], sb = s[g + 1], yb = yy[g + 1];
            c0 += ca, s0 += sa, cc0 += ca * ca, cs0 += ca * sa, yc0 += ya * ca, ys0 += ya * sa;
            c1 += cb, s1 += sb, cc1 += cb * cb, cs1 += cb * sb, yc1 += yb * cb, ys1 += yb * sb;
        }
        if (g < used) {
            const Wide ca = c[g], sa = s[g], ya = yy[g];
            c0 += ca, s0 += sa, cc0 += ca * ca, cs0 += ca * sa, yc0 += ya * ca, ys0 += ya * sa;
        }
        const Wide total[] = {c0 + c1, s0 + s1, cc0 + cc1, cs0 + cs1, yc0 + yc1, ys0 + ys1};
        for (std::size_t j = 0; j < 6; ++j)
            sums[k][j] += (total[j][0] + total[j][1]) + (total[j][2] + total[j][3]);
    }
}

// Standard-normalised power from the sums at one frequency over n points, yy the sum of the
// squared centred values.
double power(const Sums& sum, double n, double yy)
{
    const double c = sum[0] / n, s = sum[1] / n;
    const double cc = sum[2] / n - c * c;
    const double cs = sum[3] / n - c * s;
    const double ss = 1 - sum[2] / n - s * s;
    const double yc = sum[4] / n, ys = sum[5] / n;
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
                                          const PeriodRange& range, unsigned threads)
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
    // The frequencies in contiguous shares, one per thread; each share starts from fresh
    // cos and sin, so the figures move with the number of threads by rounding only.
    const auto share = [&](std::size_t from, std::size_t to) {
        for (std::size_t begin = 0; begin < t.size(); begin += Block)
            accumulateBlock(t.data() + begin, y.data() + begin, std::min(Block, t.size() - begin),
                            f0 + static_cast<double>(from) * df, df, to - from, sums.data() + from);
    };
    std::size_t workers = threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    workers = std::clamp<std::size_t>(std::min(workers, count * t.size() / 1000000), 1,
                                      std::min<std::size_t>(count, 16));
    if (workers == 1) {
        share(0, count);
    } else {
        std::vector<std::jthread> pool;
        for (std::size_t w = 0; w < workers; ++w)
            pool.emplace_back(share, count * w / workers, count * (w + 1) / workers);
    }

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
    bool contiguous = true; // value i in slot i: every bin's values a stride apart
    for (std::size_t i = 0; i < slot.size() && contiguous; ++i)
        contiguous = slot[i] == static_cast<long>(i);
    const double tried = static_cast<double>(lastBins - firstBins + 1);
    const double n = static_cast<double>(out.n);
    std::vector<double> binSum;
    std::vector<long> binCount;
    double bestHeight = -std::numeric_limits<double>::infinity();
    for (long bins = firstBins; bins <= lastBins; ++bins) {
        binSum.assign(static_cast<std::size_t>(bins), 0.0);
        binCount.assign(static_cast<std::size_t>(bins), 0);
        if (contiguous) {
            // Value i in slot i (evenly spaced, no gap): bin h holds x[h], x[h + bins], ...,
            // added in that order as the general loop adds them, a row of bins at a time.
            for (std::size_t first = 0; first < x.size(); first += static_cast<std::size_t>(bins)) {
                const std::size_t width = std::min(static_cast<std::size_t>(bins), x.size() - first);
                for (std::size_t h = 0; h < width; ++h)
                    binSum[h] += x[first + h];
            }
            const auto rows = static_cast<long>(x.size()) / bins;
            const auto rest = static_cast<long>(x.size()) % bins;
            for (long h = 0; h < bins; ++h)
                binCount[static_cast<std::size_t>(h)] = rows + (h < rest ? 1 : 0);
        } else {
            // The phase bin of each value, slot mod bins, followed from the value before
            // (times mostly step forward by a bin or so), with a division only where the
            // step is not small: the same bins, a division for a few values in place of one
            // for each.
            long previous = 0;
            long h = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                const long step = slot[i] - previous;
                if (step >= 0 && step < bins) {
                    h += step;
                    if (h >= bins)
                        h -= bins;
                } else {
                    h = slot[i] % bins;
                }
                previous = slot[i];
                binSum[static_cast<std::size_t>(h)] += x[i];
                ++binCount[static_cast<std::size_t>(h)];
            }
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
