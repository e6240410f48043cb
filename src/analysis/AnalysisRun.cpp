#include "analysis/AnalysisRun.h"

#include "analysis/ResultsReport.h"
#include "state/Errors.h"
#include "state/TypedNumber.h"

#include <cmath>
#include <string>

namespace korvel {

namespace {
void requireFinite(double value, const char* name)
{
    if (!std::isfinite(value))
        throw AnalysisError(std::string(name) + " is not a finite number");
}

// Everything the fit divides by, checked before any division is made.
void requireAnalysableSeries(const AnalysisState& state)
{
    const long length = SeriesLength(state.PointCount);
    if (length == 0)
        throw AnalysisError("there are no data points");
    if (length > static_cast<long>(Series::Size))
        throw AnalysisError("there are more data points than the limit of " + std::to_string(MaxPoints));
    if (!(state.MaxValue > state.MinValue))
        throw AnalysisError("all values are equal");
    // Time marks all alike leave the phase undetermined: every candidate is that one mark.
    if (state.HasTimeMarks) {
        const double first = state.TimeMarks.at(0L);
        bool varied = false;
        for (long j = 1; j < length && !varied; ++j)
            varied = !(state.TimeMarks.at(j) == first);
        if (!varied)
            throw AnalysisError("all time marks are equal");
    }
}
} // namespace

double IntervalMinutesUsed(bool hasTimeMarks, double intervalMinutes)
{
    return hasTimeMarks ? TimeMarksIntervalMinutes : intervalMinutes;
}

double FirstPointHoursUsed(bool hasTimeMarks, double firstPointHours)
{
    return hasTimeMarks ? TimeMarksFirstPointHours : firstPointHours;
}

AnalysisInputs AnalysisInputsFromTexts(std::string_view periodText, std::string_view intervalText,
                                       std::string_view firstPointText, bool thresholdTicked,
                                       const std::string& criterionText)
{
    return {ParseTypedNumber(periodText),     ParseTypedNumber(intervalText),
            ParseTypedNumber(firstPointText), thresholdTicked,
            ParseTypedNumber(criterionText),  criterionText};
}

AnalysisResult RunAnalysis(const AnalysisState& state, const AnalysisInputs& inputs)
{
    return RunAnalysisWith(state, inputs, nullptr);
}

AnalysisResult RunAnalysisWith(const AnalysisState& state, const AnalysisInputs& inputs,
                               const PhaseSearchTable* table)
{
    AnalysisResult result;
    const double periodHours = TypedFigure(inputs.periodHours, "period", RefusedFigure::Period);
    const double intervalMinutes = TypedFigure(
        IntervalMinutesUsed(state.HasTimeMarks, inputs.intervalMinutes), "interval", RefusedFigure::Interval);
    const double firstPointClock
        = TypedFigure(inputs.firstPointHours, "first data point", RefusedFigure::FirstPoint);
    // Only a ticked criterion is searched and reported, so only a ticked one must be a number.
    if (inputs.thresholdTicked)
        TypedFigure(inputs.criterionPercent, "criterion", RefusedFigure::Criterion);
    if (periodHours == 0)
        throw AnalysisError("period must not be 0", RefusedFigure::Period);
    if (intervalMinutes == 0)
        throw AnalysisError("interval must not be 0", RefusedFigure::Interval);
    requireAnalysableSeries(state);

    PhaseFit& fit = result.fit;
    StartFit(state, periodHours, intervalMinutes, fit);
    // A typed figure so small that its quotient vanishes is as much a zero as a typed 0.
    if (fit.IntervalHours == 0)
        throw AnalysisError("interval must not be 0", RefusedFigure::Interval);
    if (fit.SamplesPerPeriod == 0)
        throw AnalysisError("period must not be 0", RefusedFigure::Period);
    RequireWalkableGrid(fit);

    FitPhase(state, fit, table);
    if (fit.MaxSse == 0)
        throw AnalysisError("the fit is undefined: every shift fits equally");
    if (!(fit.MaxSse > 0) || !std::isfinite(fit.MaxSse))
        throw AnalysisError("the fit is undefined: the sums of squares are not finite");

    // Only the report reads the threshold (the graph walks its own grid): unticked, it is
    // not searched.
    if (inputs.thresholdTicked)
        result.threshold = FindThreshold(fit, inputs.criterionPercent / 100);
    ToClockTime(fit, firstPointClock);
    FinishFit(state, fit);
    result.grade = GradeSignificance(fit.FitIndex, state.PointCount);
    const bool thresholdReported = inputs.thresholdTicked && result.threshold.Found;
    if (thresholdReported)
        result.threshold.ClockTime = ThresholdClockTime(fit, result.threshold.Position);

    requireFinite(fit.AcrophaseClock, "acrophase");
    requireFinite(fit.CiLow, "lower bound of the 95% interval");
    requireFinite(fit.CiHigh, "upper bound of the 95% interval");
    requireFinite(fit.FitIndex, "goodness of fit");
    if (thresholdReported)
        requireFinite(result.threshold.ClockTime, "threshold of rise");

    if (!state.ReportTexts)
        return result;
    result.block
        = ComposeResults(fit, result.grade, result.threshold, inputs.thresholdTicked, inputs.criterionText);
    result.report = state.ReportHeader + result.block;
    result.graphCaption = GraphCaption(state.HasTimeMarks, fit.FirstPointClock);
    return result;
}

} // namespace korvel
