#include "analysis/RestActivity.h"

#include "analysis/ClockDays.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace korvel {

namespace {

bool validBin(double minutes)
{
    if (!(minutes >= 1 && minutes <= 60) || minutes != std::floor(minutes))
        return false;
    const long m = static_cast<long>(minutes);
    return 1440 % m == 0 && 300 % m == 0;
}

struct Window
{
    double mean = 0;
    double onsetHours = 0;
};

// The smallest (lowest) or largest mean over `width` consecutive bins of the circular
// profile, the first on a tie.
Window extremeWindow(const std::vector<double>& profile, std::size_t width, bool lowest, double binHours)
{
    const std::size_t p = profile.size();
    double sum = 0;
    for (std::size_t j = 0; j < width; ++j)
        sum += profile[j % p];
    Window best{sum / static_cast<double>(width), 0};
    for (std::size_t h = 1; h < p; ++h) {
        sum += profile[(h + width - 1) % p] - profile[h - 1];
        // Recomputed now and then, so that the running sum's rounding does not decide a tie.
        if (h % 64 == 0) {
            sum = 0;
            for (std::size_t j = 0; j < width; ++j)
                sum += profile[(h + j) % p];
        }
        const double mean = sum / static_cast<double>(width);
        if (lowest ? mean < best.mean : mean > best.mean)
            best = {mean, static_cast<double>(h) * binHours};
    }
    return best;
}

} // namespace

RestActivity ComputeRestActivity(std::span<const double> hours, std::span<const double> values,
                                 double originClockHour, std::chrono::year_month_day originDate,
                                 double binMinutes, double minBinCoverage)
{
    if (hours.size() != values.size())
        throw std::invalid_argument("rest-activity: times and values differ in length");
    RestActivity out;
    out.binMinutes = binMinutes;
    const bool timesFinite
        = std::all_of(hours.begin(), hours.end(), [](double t) { return std::isfinite(t); });
    if (!validBin(binMinutes))
        out.undeterminedReason = "the bin width does not divide both 1440 and 300 minutes";
    else if (!(minBinCoverage > 0 && minBinCoverage <= 1))
        out.undeterminedReason = "the coverage needed is not in (0, 1]";
    else if (!(originClockHour >= 0 && originClockHour < 24))
        out.undeterminedReason = "the origin's clock time is not in [0, 24)";
    else if (!timesFinite)
        out.undeterminedReason = "a time is not finite";
    else if (hours.empty())
        out.undeterminedReason = "no whole day";
    if (!out.determined())
        return out;

    const double binHours = binMinutes / 60;
    const auto p = static_cast<long>(std::lround(1440 / binMinutes));
    const double spacing = MedianSpacing(hours);
    // Bins from midnight of the origin's date, by their global index.
    const auto binOf
        = [&](double t) { return static_cast<long>(std::floor((t + originClockHour) / binHours + 1e-6)); };
    long firstBin = binOf(hours[0]), lastBin = firstBin;
    for (const double t : hours) {
        firstBin = std::min(firstBin, binOf(t));
        lastBin = std::max(lastBin, binOf(t));
    }
    const auto floorDiv = [](long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const long firstDay = floorDiv(firstBin, p), lastDay = floorDiv(lastBin, p);
    const auto dayCount = static_cast<std::size_t>(lastDay - firstDay + 1);
    std::vector<double> sums(dayCount * static_cast<std::size_t>(p), 0.0);
    std::vector<long> counts(sums.size(), 0);
    for (std::size_t i = 0; i < hours.size(); ++i) {
        if (std::isnan(values[i]))
            continue;
        const auto at = static_cast<std::size_t>(binOf(hours[i]) - firstDay * p);
        sums[at] += values[i];
        ++counts[at];
    }
    const double needed = spacing > 0 ? minBinCoverage * binHours / spacing : 1;

    // The bin means of the whole days, in order, and whether each day follows a kept day.
    std::vector<double> x;
    std::vector<bool> followsKept;
    bool previousKept = false;
    for (std::size_t d = 0; d < dayCount; ++d) {
        long shortBins = 0;
        for (long h = 0; h < p; ++h) {
            const auto at = d * static_cast<std::size_t>(p) + static_cast<std::size_t>(h);
            if (counts[at] == 0 || static_cast<double>(counts[at]) < needed * (1 - 1e-9))
                ++shortBins;
        }
        const long day = firstDay + static_cast<long>(d);
        if (shortBins > 0) {
            out.leftOut.push_back(
                {day, AddDays(originDate, day), shortBins,
                 std::to_string(shortBins) + " of " + std::to_string(p) + " bins short of values"});
            previousKept = false;
            continue;
        }
        for (long h = 0; h < p; ++h) {
            const auto at = d * static_cast<std::size_t>(p) + static_cast<std::size_t>(h);
            x.push_back(sums[at] / static_cast<double>(counts[at]));
        }
        followsKept.push_back(previousKept);
        previousKept = true;
    }
    out.days = static_cast<long>(followsKept.size());
    if (out.days == 0) {
        out.undeterminedReason = "no whole day";
        return out;
    }

    const double n = static_cast<double>(x.size());
    double mean = 0;
    for (const double v : x)
        mean += v;
    mean /= n;
    double total = 0;
    for (const double v : x)
        total += (v - mean) * (v - mean);
    if (!(total > 0) || !std::isfinite(total)) {
        out.undeterminedReason
            = std::isfinite(total) ? "all bin means equal" : "values so large that their sums overflow";
        return out;
    }

    out.profile.assign(static_cast<std::size_t>(p), 0.0);
    for (std::size_t i = 0; i < x.size(); ++i)
        out.profile[i % static_cast<std::size_t>(p)] += x[i];
    double between = 0;
    for (double& v : out.profile) {
        v /= static_cast<double>(out.days);
        between += (v - mean) * (v - mean);
    }
    out.is = n * between / (static_cast<double>(p) * total);

    double successive = 0;
    long pairs = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        const std::size_t day = i / static_cast<std::size_t>(p);
        if (i % static_cast<std::size_t>(p) == 0 && !followsKept[day])
            continue;
        successive += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
        ++pairs;
    }
    out.iv = n * successive / (static_cast<double>(pairs) * total);

    const auto l5
        = extremeWindow(out.profile, static_cast<std::size_t>(std::lround(300 / binMinutes)), true, binHours);
    const auto m10 = extremeWindow(out.profile, static_cast<std::size_t>(std::lround(600 / binMinutes)),
                                   false, binHours);
    out.l5 = l5.mean;
    out.l5OnsetHours = l5.onsetHours;
    out.m10 = m10.mean;
    out.m10OnsetHours = m10.onsetHours;
    if (out.m10 + out.l5 > 0)
        out.ra = (out.m10 - out.l5) / (out.m10 + out.l5);
    if (out.days == 1)
        out.warnings.push_back("one whole day: IS is 1 by construction");
    if (!out.leftOut.empty())
        out.warnings.push_back(std::to_string(out.leftOut.size()) + " day(s) left out, short of values");
    return out;
}

} // namespace korvel
