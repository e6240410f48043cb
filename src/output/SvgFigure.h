#pragma once
// The graph of an analysis as a figure for a slide or a paper: the window's drawing (data
// markers and the phase search's wave) on a clock-time axis in hours and a standardised
// value axis, both with ticks and labels, a title, a legend, and, when a cosinor was
// fitted, its curve on the same standardised scale with its acrophase and 95% interval
// marked. Valid SVG 1.1, 720 x 440 CSS pixels; the same input gives the same text.

#include "analysis/CosinorFit.h"
#include "analysis/PhaseFit.h"
#include "output/GraphPrimitives.h"
#include "state/AnalysisState.h"

#include <optional>
#include <string>

namespace korvel {

// How the window's twips map to clock hours and standardised values.
struct FigureScale
{
    double firstClockHours = 0; // clock time at X = 80 twips
    double periodHours = 24; // hours spanned by one period (3000 twips)
    double minValue = 0; // standardised value at Y = 1550
    double maxValue = 1; // standardised value at Y = 50
};

// The scale of the window's drawing of this analysis: one period from the first point
// (from 0 h with time marks), the standardised extremes.
FigureScale ScaleOf(const AnalysisState& state, const PhaseFit& fit);

struct FigureCosinor
{
    CosinorFit fit; // determined, fitted to the raw values
    Standardisation standardisation; // how the raw values became the graph's z-scores
};

struct FigureInput
{
    std::string title; // the file name, written escaped
    Graph graph; // DrawGraph of the analysis
    FigureScale scale;
    std::optional<FigureCosinor> cosinor;
};

std::string FigureToSvg(const FigureInput& input);

// The figure of the analysis of state that gave fit, with the cosinor drawn when it was
// determined.
std::string AnalysisFigureSvg(const std::string& title, const AnalysisState& state, const PhaseFit& fit,
                              const std::optional<CosinorFit>& cosinor);

} // namespace korvel
