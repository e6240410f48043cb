#include "pipeline/StudyAnalyses.h"

#include "analysis/Cosinor.h"
#include "state/NumberFormat.h"

#include <cmath>
#include <exception>

namespace korvel {

namespace {

// The date of the origin, or a stand-in for files without dates (the figures do not
// depend on it; only the dates shown do).
std::chrono::year_month_day dateOf(const StudySeries& series)
{
    using namespace std::chrono;
    return series.originDate.value_or(year_month_day{year{1970}, January, day{1}});
}

} // namespace

std::vector<double> ComponentPeriods(const StudyRequest& request, double periodHours)
{
    if (!request.components.empty())
        return request.components;
    return HarmonicPeriods(periodHours, request.harmonics);
}

std::vector<double> ClockHours(const StudySeries& series)
{
    std::vector<double> hours(series.elapsedHours.size());
    for (std::size_t i = 0; i < hours.size(); ++i)
        hours[i] = series.originClockHour + series.elapsedHours[i];
    return hours;
}

StudyResults RunStudyAnalyses(const StudyRequest& request, const StudySeries& series, double periodHours,
                              std::optional<CosinorFit>& cosinor)
{
    StudyResults results;
    results.originDateKnown = series.originDate.has_value();
    const std::vector<double> hours = ClockHours(series);
    if (request.periodogram || request.autoPeriod) {
        results.lombScargle = ComputeLombScargle(hours, series.values, request.range, 1);
        if (!results.lombScargle->determined())
            results.warnings.push_back("Lomb-Scargle periodogram undetermined: "
                                       + results.lombScargle->undeterminedReason);
        // The chi-square periodogram bins the values at the record's own spacing.
        const double binHours
            = series.elapsedHours.size() >= 2 ? series.elapsedHours[1] - series.elapsedHours[0] : 0;
        results.chiSquare = ComputeChiSquarePeriodogram(hours, series.values, binHours,
                                                        request.range.minHours, request.range.maxHours);
        if (!results.chiSquare->determined())
            results.warnings.push_back("chi-square periodogram undetermined: "
                                       + results.chiSquare->undeterminedReason);
    }
    double period = periodHours;
    if (request.autoPeriod && results.lombScargle && results.lombScargle->determined()) {
        period = results.lombScargle->peakPeriodHours;
        results.autoPeriodHours = period;
        try {
            cosinor = FitCosinorLeavingOutMissing(hours, series.values, period);
        } catch (const std::exception& e) {
            CosinorFit fit;
            fit.periodHours = period;
            fit.undeterminedReason = e.what();
            cosinor = fit;
        }
    }
    if (request.multiComponent()) {
        results.components
            = FitMultiComponentCosinor(hours, series.values, ComponentPeriods(request, period));
        if (!results.components->determined())
            results.warnings.push_back("multiple-component cosinor undetermined: "
                                       + results.components->undeterminedReason);
    }
    if (request.perCycle) {
        results.perCycle
            = FitPerCycle(series.elapsedHours, series.values, period, series.originClockHour, dateOf(series));
        if (!results.perCycle->determined())
            results.warnings.push_back("per-cycle cosinor undetermined: "
                                       + results.perCycle->undeterminedReason);
        else if (!results.perCycle->summary.determined())
            results.warnings.push_back("per-cycle summary undetermined: "
                                       + results.perCycle->summary.undeterminedReason);
    }
    if (request.restActivity) {
        results.restActivity = ComputeRestActivity(series.elapsedHours, series.values, series.originClockHour,
                                                   dateOf(series), request.binMinutes);
        const RestActivity& measures = *results.restActivity;
        for (const LeftOutDay& day : measures.leftOut)
            results.warnings.push_back("rest-activity: day " + std::to_string(day.day + 1)
                                       + " left out: " + day.reason);
        for (const std::string& warning : measures.warnings)
            results.warnings.push_back("rest-activity: " + warning);
        if (!measures.determined())
            results.warnings.push_back("rest-activity undetermined: " + measures.undeterminedReason);
    }
    return results;
}

std::optional<CoefficientErrors> MomentCosinorErrors(const CosinorMoments& moments, const CosinorFit& fit)
{
    if (!fit.determined() || !fit.residualSd)
        return std::nullopt;
    const double det = moments.cc * moments.ss - moments.cs * moments.cs;
    if (!(det > 0))
        return std::nullopt;
    return CoefficientErrors{*fit.residualSd * std::sqrt(moments.ss / det),
                             *fit.residualSd * std::sqrt(moments.cc / det)};
}

} // namespace korvel
