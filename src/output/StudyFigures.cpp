#include "output/StudyFigures.h"

#include "analysis/Periodogram.h"
#include "analysis/PopulationCosinor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <numbers>

namespace korvel {

namespace {

using Matrix3 = std::array<double, 9>;

double wrap(double hours, double period)
{
    const double h = std::fmod(hours, period);
    return h < 0 ? h + period : h;
}

// The inverse of a symmetric positive definite 3 x 3 matrix; none when singular.
std::optional<Matrix3> inverse(const Matrix3& a)
{
    const double c00 = a[4] * a[8] - a[5] * a[7];
    const double c01 = a[5] * a[6] - a[3] * a[8];
    const double c02 = a[3] * a[7] - a[4] * a[6];
    const double det = a[0] * c00 + a[1] * c01 + a[2] * c02;
    if (!(std::abs(det) > 0) || !std::isfinite(det))
        return std::nullopt;
    return Matrix3{c00 / det, (a[2] * a[7] - a[1] * a[8]) / det, (a[1] * a[5] - a[2] * a[4]) / det,
                   c01 / det, (a[0] * a[8] - a[2] * a[6]) / det, (a[2] * a[3] - a[0] * a[5]) / det,
                   c02 / det, (a[1] * a[6] - a[0] * a[7]) / det, (a[0] * a[4] - a[1] * a[3]) / det};
}

// V = s² (XᵀX n / m)⁻¹ over the series' non-missing values.
std::optional<Matrix3> seriesCovariance(const FigureSeries& series, const CosinorFit& fit)
{
    if (!fit.determined() || !fit.residualSd)
        return std::nullopt;
    const double w = 2 * std::numbers::pi / fit.periodHours;
    Matrix3 xtx{};
    long m = 0;
    for (std::size_t i = 0; i < series.values.size(); ++i) {
        if (std::isnan(series.values[i]))
            continue;
        const std::array<double, 3> x{1, std::cos(w * series.hours[i]), std::sin(w * series.hours[i])};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                xtx[3 * r + c] += x[r] * x[c];
        ++m;
    }
    if (m < 3)
        return std::nullopt;
    const auto inv = inverse(xtx);
    if (!inv)
        return std::nullopt;
    Matrix3 v = *inv;
    const double scale
        = *fit.residualSd * *fit.residualSd * static_cast<double>(m) / static_cast<double>(fit.n);
    for (double& e : v)
        e *= scale;
    return v;
}

std::optional<std::pair<double, double>> clockInterval(const std::optional<Interval>& interval, double period)
{
    if (!interval)
        return std::nullopt;
    return std::pair{wrap(interval->first, period), wrap(interval->second, period)};
}

std::optional<ProfileCosinor> profileCosinor(const CosinorFit& fit, std::optional<Matrix3> covariance,
                                             double critical)
{
    if (!fit.determined())
        return std::nullopt;
    return ProfileCosinor{fit.coefficients.mesor, fit.coefficients.beta, fit.coefficients.gamma, covariance,
                          critical};
}

std::optional<ProfileAcrophase> profileAcrophase(const CosinorFit& fit)
{
    if (!fit.determined())
        return std::nullopt;
    return ProfileAcrophase{fit.acrophaseHours, clockInterval(fit.acrophaseInterval, fit.periodHours)};
}

// Position within the cycle of each value: the clock slot of an evenly spaced series,
// else its own clock time; the mean and SE over the cycles of each slot.
std::vector<ProfilePoint> foldedMeans(const FigureSeries& series, double period, double slotHours)
{
    std::map<long, std::vector<double>> slots;
    for (std::size_t i = 0; i < series.values.size(); ++i)
        if (!std::isnan(series.values[i]))
            slots[std::lround(wrap(series.hours[i], period) / slotHours) % std::lround(period / slotHours)]
                .push_back(series.values[i]);
    std::vector<ProfilePoint> points;
    for (const auto& [slot, values] : slots) {
        double sum = 0;
        for (const double v : values)
            sum += v;
        const double mean = sum / static_cast<double>(values.size());
        double se = std::numeric_limits<double>::quiet_NaN();
        if (values.size() > 1) {
            double ss = 0;
            for (const double v : values)
                ss += (v - mean) * (v - mean);
            se = std::sqrt(ss / static_cast<double>(values.size() - 1) / static_cast<double>(values.size()));
        }
        points.push_back({static_cast<double>(slot) * slotHours, mean, se});
    }
    return points;
}

bool severalCycles(const FigureSeries& series, double period)
{
    return !series.hours.empty() && series.hours.back() - series.hours.front() >= period;
}

ProfileCurve seriesCurve(const FigureSeries& series, const CosinorFit& fit, double period)
{
    ProfileCurve curve;
    curve.name = series.name;
    if (series.epochMinutes > 0 && severalCycles(series, period)) {
        curve.points = foldedMeans(series, period, series.epochMinutes / 60);
    } else {
        for (std::size_t i = 0; i < series.values.size(); ++i)
            if (!std::isnan(series.values[i]))
                curve.points.push_back({series.hours[i], series.values[i]});
    }
    const double critical = fit.n > 3 ? TCritical95(static_cast<double>(fit.n - 3)) : 1.96;
    curve.cosinor = profileCosinor(fit, seriesCovariance(series, fit), critical);
    curve.acrophase = profileAcrophase(fit);
    return curve;
}

// Per pool, its subjects, determined or not.
std::vector<std::vector<const StudySubject*>> pooled(const std::vector<StudySubject>& subjects,
                                                     const PopulationPools& pools)
{
    std::vector<std::vector<const StudySubject*>> members(pools.size());
    for (const StudySubject& s : subjects)
        if (const auto pool = pools.poolOf({s.group, s.variable}))
            members[*pool].push_back(&s);
    return members;
}

// A study figure's title, of its variable when there are several.
std::string titleOf(const char* title, const PopulationPools& pools, std::size_t variable)
{
    const std::string name = pools.variableName(variable);
    return name.empty() ? std::string(title) : title + (" of " + name);
}

// The value name of a variable's figures: its first subject's.
std::string valueNameOf(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                        std::size_t variable)
{
    for (const StudySubject& s : subjects)
        if (s.variable == pools.variables[variable])
            return s.series.valueName;
    return subjects.empty() ? "Value" : subjects.front().series.valueName;
}

// The sample covariance of (M, β, γ) over the determined subjects.
std::optional<Matrix3> subjectsCovariance(const std::vector<const StudySubject*>& members)
{
    std::vector<std::array<double, 3>> x;
    for (const StudySubject* s : members)
        if (s->fit.determined())
            x.push_back({s->fit.coefficients.mesor, s->fit.coefficients.beta, s->fit.coefficients.gamma});
    if (x.size() < 3)
        return std::nullopt;
    std::array<double, 3> mean{};
    for (const auto& e : x)
        for (int r = 0; r < 3; ++r)
            mean[r] += e[r] / static_cast<double>(x.size());
    Matrix3 s{};
    for (const auto& e : x)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                s[3 * r + c] += (e[r] - mean[r]) * (e[c] - mean[c]) / static_cast<double>(x.size() - 1);
    return s;
}

long determinedCount(const std::vector<const StudySubject*>& members)
{
    return std::count_if(members.begin(), members.end(),
                         [](const StudySubject* s) { return s->fit.determined(); });
}

} // namespace

ProfileFigureInput SeriesProfile(const FigureSeries& series, const CosinorFit& fit, double periodHours,
                                 FigureSize size)
{
    ProfileFigureInput input;
    input.title = series.name;
    input.valueName = series.valueName;
    input.periodHours = periodHours;
    input.means = series.epochMinutes > 0 && severalCycles(series, periodHours);
    input.curves.push_back(seriesCurve(series, fit, periodHours));
    input.size = size;
    return input;
}

ActogramInput SeriesActogram(const FigureSeries& series, bool doublePlotted, FigureSize size)
{
    if (!(series.epochMinutes > 0) || series.hours.empty())
        throw std::invalid_argument("an actogram needs evenly spaced values");
    ActogramInput input;
    input.title = series.name;
    const double firstDay = std::floor(series.hours.front() / 24);
    input.datesKnown = series.firstDay.has_value();
    if (series.firstDay) {
        const std::chrono::year_month_day date{
            std::chrono::sys_days{std::chrono::days{*series.firstDay + static_cast<std::int64_t>(firstDay)}}};
        input.firstDate = {static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                           static_cast<unsigned>(date.day())};
    }
    input.firstClockHours = series.hours.front() - 24 * firstDay;
    input.epochMinutes = series.epochMinutes;
    input.values = series.values;
    input.valueName = series.valueName;
    if (!series.band.empty())
        input.band = ActogramBand{series.bandName, {}, series.band, false};
    input.doublePlotted = doublePlotted;
    input.size = size;
    return input;
}

std::optional<PeriodogramFigureInput> SeriesPeriodogram(const FigureSeries& series, FigureSize size,
                                                        std::string& reason)
{
    const PeriodRange range;
    const LombScarglePeriodogram ls = ComputeLombScargle(series.hours, series.values, range);
    if (!ls.determined()) {
        reason = ls.undeterminedReason;
        return std::nullopt;
    }
    PeriodogramFigureInput input;
    input.title = series.name;
    input.method = "Lomb\xE2\x80\x93Scargle periodogram";
    input.powerName = "Normalised power";
    for (std::size_t i = ls.frequencies.size(); i-- > 0;) {
        input.periodsHours.push_back(1 / ls.frequencies[i]);
        input.powers.push_back(ls.powers[i]);
    }
    // The power whose false-alarm probability is 0.05, by bisection (it falls as the power grows).
    double sum = 0;
    double sumSquares = 0;
    long n = 0;
    for (std::size_t i = 0; i < series.values.size(); ++i)
        if (!std::isnan(series.values[i])) {
            sum += series.hours[i];
            sumSquares += series.hours[i] * series.hours[i];
            ++n;
        }
    const double timeVariance = sumSquares / static_cast<double>(n) - (sum / n) * (sum / n);
    double low = 0;
    double high = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        (BaluevFalseAlarm(mid, n, 1 / range.minHours, timeVariance) > 0.05 ? low : high) = mid;
    }
    input.significance = {high};
    input.significanceLabel = "FAP = 0.05";
    input.peak = PeriodogramPeak{ls.peakPeriodHours, ls.peakPower, {}};
    input.size = size;
    return input;
}

PopulationPools StudyPools(const std::vector<StudySubject>& subjects, bool grouped,
                           const std::vector<std::string>& groupOrder)
{
    std::vector<PoolKey> keys;
    for (const StudySubject& s : subjects)
        if (s.fit.determined())
            keys.push_back({s.group, s.variable});
    return PoolsOf(keys, grouped, groupOrder);
}

std::vector<CosinorFit> PoolFits(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                                 double periodHours)
{
    std::vector<CosinorFit> fits;
    for (const auto& members : pooled(subjects, pools)) {
        std::vector<CosinorCoefficients> coefficients;
        for (const StudySubject* s : members)
            if (s->fit.determined())
                coefficients.push_back(s->fit.coefficients);
        fits.push_back(FitPopulationCosinor(coefficients, periodHours));
    }
    return fits;
}

std::string GroupLabel(const std::string& group)
{
    return group.empty() ? "All" : group;
}

ProfileFigureInput GroupProfiles(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                                 std::size_t variable, double periodHours, FigureSize size)
{
    const std::vector<CosinorFit> fits = PoolFits(subjects, pools, periodHours);
    const auto members = pooled(subjects, pools);
    ProfileFigureInput input;
    input.title = titleOf("Group profiles", pools, variable);
    input.valueName = valueNameOf(subjects, pools, variable);
    input.periodHours = periodHours;
    input.means = true;
    input.size = size;
    for (std::size_t g = 0; g < pools.groups.size(); ++g) {
        const std::size_t pool = pools.index(variable, g);
        ProfileCurve curve;
        curve.name = GroupLabel(pools.groups[g]);
        // Each hour's mean over the subjects of their hourly means.
        std::map<long, std::vector<double>> hourly;
        for (const StudySubject* s : members[pool])
            for (const ProfilePoint& p : foldedMeans(s->series, periodHours, 1))
                hourly[std::lround(p.clockHours)].push_back(p.value);
        for (const auto& [hour, values] : hourly) {
            double sum = 0;
            for (const double v : values)
                sum += v;
            const double mean = sum / static_cast<double>(values.size());
            double ss = 0;
            for (const double v : values)
                ss += (v - mean) * (v - mean);
            const double se = values.size() > 1
                ? std::sqrt(ss / static_cast<double>(values.size() - 1) / static_cast<double>(values.size()))
                : std::numeric_limits<double>::quiet_NaN();
            curve.points.push_back({static_cast<double>(hour), mean, se});
        }
        const long k = determinedCount(members[pool]);
        std::optional<Matrix3> covariance = subjectsCovariance(members[pool]);
        if (covariance)
            for (double& e : *covariance)
                e /= static_cast<double>(k);
        curve.cosinor
            = profileCosinor(fits[pool], covariance, k > 1 ? TCritical95(static_cast<double>(k - 1)) : 1.96);
        curve.acrophase = profileAcrophase(fits[pool]);
        input.curves.push_back(std::move(curve));
    }
    return input;
}

namespace {
// A region (s_bb, s_bg, s_gg) with an area to draw: none for a perfect fit (all zero) or one
// on a line, where no ellipse can be drawn.
std::optional<std::array<double, 3>> regionIfItHasArea(const std::array<double, 3>& s)
{
    if (!(s[0] > 0 && s[2] > 0 && s[0] * s[2] - s[1] * s[1] > 0))
        return std::nullopt;
    return s;
}
} // namespace

CosinorClockInput StudyClock(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                             std::size_t variable, double periodHours, FigureSize size)
{
    const std::vector<CosinorFit> fits = PoolFits(subjects, pools, periodHours);
    const auto members = pooled(subjects, pools);
    CosinorClockInput input;
    input.title = titleOf("Cosinor clock", pools, variable);
    input.amplitudeName = "Amplitude";
    if (!subjects.empty())
        input.amplitudeName += " (" + valueNameOf(subjects, pools, variable) + ")";
    input.periodHours = periodHours;
    input.size = size;
    for (std::size_t g = 0; g < pools.groups.size(); ++g) {
        const std::size_t pool = pools.index(variable, g);
        CosinorClockGroup group;
        group.name = GroupLabel(pools.groups[g]);
        for (const StudySubject* s : members[pool]) {
            if (!s->fit.determined())
                continue;
            CosinorVector v{s->name, s->fit.amplitude, s->fit.acrophaseHours, std::nullopt};
            if (const auto cov = seriesCovariance(s->series, s->fit)) {
                const double f = FCritical95(s->fit.dfResidual);
                v.region = regionIfItHasArea({2 * f * (*cov)[4], 2 * f * (*cov)[5], 2 * f * (*cov)[8]});
            }
            group.subjects.push_back(std::move(v));
        }
        const long k = determinedCount(members[pool]);
        if (fits[pool].determined()) {
            CosinorVector mean{"Mean", fits[pool].amplitude, fits[pool].acrophaseHours, std::nullopt};
            if (const auto s = subjectsCovariance(members[pool])) {
                const double kd = static_cast<double>(k);
                const double factor = 2 * (kd - 1) / (kd * (kd - 2)) * FCritical95(kd - 2);
                mean.region = regionIfItHasArea({factor * (*s)[4], factor * (*s)[5], factor * (*s)[8]});
            }
            group.mean = std::move(mean);
        }
        input.groups.push_back(std::move(group));
    }
    return input;
}

AcrophaseForestInput StudyForest(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                                 std::size_t variable, double periodHours, FigureSize size)
{
    const std::vector<CosinorFit> fits = PoolFits(subjects, pools, periodHours);
    const auto members = pooled(subjects, pools);
    AcrophaseForestInput input;
    input.title = titleOf("Acrophases by group", pools, variable);
    input.periodHours = periodHours;
    input.size = size;
    for (std::size_t g = 0; g < pools.groups.size(); ++g) {
        const std::size_t pool = pools.index(variable, g);
        AcrophaseGroup group;
        group.name = GroupLabel(pools.groups[g]);
        for (const StudySubject* s : members[pool])
            if (s->fit.determined())
                group.subjects.push_back({s->name, s->fit.acrophaseHours, s->fit.acrophaseInterval});
        if (fits[pool].determined())
            group.mean = AcrophaseEstimate{"Mean", fits[pool].acrophaseHours, fits[pool].acrophaseInterval};
        input.groups.push_back(std::move(group));
    }
    return input;
}

} // namespace korvel
