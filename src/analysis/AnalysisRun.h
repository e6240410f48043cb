#pragma once
// One whole analysis of a standardised series: the phase fit, the threshold of rise,
// the grade and the composed texts. The window adds the page changes around it; the
// command line prints its results.

#include "analysis/PhaseFit.h"
#include "analysis/RiseThreshold.h"
#include "analysis/Significance.h"
#include "state/AnalysisState.h"

#include <string>

namespace korvel {

// With time marks the values are taken an hour apart, whatever the interval box holds.
inline constexpr const char* TimeMarksIntervalText = "60";

struct AnalysisInputs
{
    std::string periodText; // period of the cycle, hours
    std::string intervalText; // spacing of the values, minutes; TimeMarksIntervalText with time marks
    std::string firstPointText; // clock time of the first point, hours
    bool thresholdTicked = false; // "Compute also threshold"
    std::string criterionText; // criterion of the threshold, percent
};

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
// equal (MaxValue not above MinValue), MaxSse of 0, a typed figure (the criterion only
// when ticked) too long for a double, or a reported figure that came out not finite. Also
// refuses a cycle of more than MaxGridSamplesPerPeriod samples (see RequireWalkableGrid).
// Each refusal names the figure to correct (RefusedFigure; Data for the series itself).
AnalysisResult RunAnalysis(const AnalysisState& state, const AnalysisInputs& inputs);

} // namespace korvel
