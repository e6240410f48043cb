#pragma once
// One whole analysis of a standardised series: the phase fit, the threshold of rise,
// the grade and the composed texts. The window adds the page changes around it; the
// command line prints its results.

#include "analysis/PhaseFit.h"
#include "analysis/RiseThreshold.h"
#include "analysis/Significance.h"
#include "state/AnalysisState.h"

#include <string>
#include <string_view>

namespace korvel {

// With time marks the values are taken an hour apart, whatever the interval box holds,
// and the marks are clock times already: the first point is at 0 h, whatever its box holds.
inline constexpr double TimeMarksIntervalMinutes = 60;
inline constexpr double TimeMarksFirstPointHours = 0;

// The interval and the first point by the rule above. RunAnalysis applies the interval's
// itself; the first point it takes as given, so its callers pass FirstPointHoursUsed.
double IntervalMinutesUsed(bool hasTimeMarks, double intervalMinutes);
double FirstPointHoursUsed(bool hasTimeMarks, double firstPointHours);

// The figures as typed numbers (ParseTypedNumber), unchecked: the analysis refuses those
// it cannot use.
struct AnalysisInputs
{
    double periodHours = 0; // period of the cycle
    double intervalMinutes = 0; // spacing of the values; not used with time marks
    double firstPointHours = 0; // clock time of the first point
    bool thresholdTicked = false; // "Compute also threshold"
    double criterionPercent = 0; // criterion of the threshold, percent of the range
    std::string criterionText; // the criterion as typed, shown trimmed in the report
};

// The inputs from figures held as texts (a fuzz input's lines, a binding's arguments),
// each read by ParseTypedNumber as the window reads its boxes; the criterion text kept.
AnalysisInputs AnalysisInputsFromTexts(std::string_view periodText, std::string_view intervalText,
                                       std::string_view firstPointText, bool thresholdTicked,
                                       const std::string& criterionText);

// The texts (block, report, graphCaption) are left empty for a state without ReportTexts.
struct AnalysisResult
{
    PhaseFit fit;
    SignificanceGrade grade;
    RiseThreshold threshold; // searched only when thresholdTicked, else left empty
    std::string block; // the results rows
    std::string report; // ReportHeader followed directly by block: the results text
    std::string graphCaption; // the caption over the graph
};

// Throws AnalysisError, before dividing, when a divisor would be zero or a figure not
// finite: a period or interval of 0, no points (or more than the series holds), all values
// equal (MaxValue not above MinValue), all time marks equal, MaxSse of 0, a typed figure (the criterion only
// when ticked) too long for a double, or a reported figure that came out not finite. Also
// refuses a cycle of more than MaxGridSamplesPerPeriod samples (see RequireWalkableGrid).
// Each refusal names the figure to correct (RefusedFigure; Data for the series itself).
AnalysisResult RunAnalysis(const AnalysisState& state, const AnalysisInputs& inputs);
// The same with table: the phase search's figures shared by the series of a run
// (FitPhase), or null.
AnalysisResult RunAnalysisWith(const AnalysisState& state, const AnalysisInputs& inputs,
                               const PhaseSearchTable* table);

} // namespace korvel
