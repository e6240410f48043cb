#pragma once
// The study analyses of one series (StudyRequest.h), run on its own times and values, and
// the standard errors of its cosinor's beta and gamma.
//
// The series: elapsed hours from a time origin, the clock time of that origin, and its
// date where the data give one; NaN values are missing. For a values-only or
// time-marked file, the raw values the method used; for a table's column, every row.

#include "analysis/CosinorErrors.h"
#include "analysis/CosinorFit.h"
#include "analysis/CosinorMoments.h"
#include "analysis/MultiComponentCosinor.h"
#include "analysis/PerCycleCosinor.h"
#include "analysis/Periodogram.h"
#include "analysis/RestActivity.h"
#include "pipeline/StudyRequest.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

struct StudySeries
{
    std::vector<double> elapsedHours; // from the origin; ascending
    std::vector<double> values; // NaN: missing
    double originClockHour = 0; // clock time of the origin, in [0, 24)
    std::optional<std::chrono::year_month_day> originDate; // none for files without dates
};

// What the study analyses give; each set only when asked for.
struct StudyResults
{
    std::optional<MultiComponentCosinor> components;
    std::optional<PerCycleCosinor> perCycle;
    std::optional<LombScarglePeriodogram> lombScargle;
    std::optional<ChiSquarePeriodogram> chiSquare;
    std::optional<RestActivity> restActivity;
    // --period auto: the Lomb-Scargle peak the cosinor was fitted at (none when the
    // periodogram was undetermined: the cosinor then keeps the period given).
    std::optional<double> autoPeriodHours;
    std::vector<std::string> warnings; // one line each, for the outcome's warnings
    bool originDateKnown = false; // the cycles' and days' dates are the data's own
};

// The periods of the multiple-component cosinor: the components given, or the period's
// harmonics.
std::vector<double> ComponentPeriods(const StudyRequest& request, double periodHours);

// Runs what request asks for on series. With autoPeriod and a determined periodogram,
// cosinor is refitted at its peak on the series' clock hours; periodHours is the period
// given, used by the components' harmonics and the per-cycle fits unless autoPeriod
// found one.
StudyResults RunStudyAnalyses(const StudyRequest& request, const StudySeries& series, double periodHours,
                              std::optional<CosinorFit>& cosinor);

// The standard errors of beta and gamma of a single cosinor fitted on running sums:
// s sqrt of the diagonal of C^-1, C the centred cross-products of cos and sin held by
// the moments, s the fit's residual SD. None when undetermined.
std::optional<CoefficientErrors> MomentCosinorErrors(const CosinorMoments& moments, const CosinorFit& fit);

// The clock hours (after midnight of the origin's day) of the series' times.
std::vector<double> ClockHours(const StudySeries& series);

} // namespace korvel
