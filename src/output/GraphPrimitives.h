#pragma once
// The graph as a list of drawing primitives in twips (origin top left of the drawing
// area, 3255 x 1815), in drawing order: the data markers, then the fitted curve on top.
// A toolkit renderer paints them; nothing here depends on one.

#include "analysis/PhaseFit.h"
#include "state/AnalysisState.h"

#include <cstdint>
#include <vector>

namespace korvel {

inline constexpr double GraphWidthTwips = 3255;
inline constexpr double GraphHeightTwips = 1815;
// One period spans 3000 twips from X = 80; the values' band runs from Y = 1550 (lowest)
// up to Y = 50 (highest).
inline constexpr double GraphPeriodTwips = 3000;
inline constexpr double GraphLeftTwips = 80;
inline constexpr double GraphBottomTwips = 1550;
inline constexpr double GraphBandTwips = 1500;
inline constexpr std::uint32_t ColourBlack = 0;
inline constexpr std::uint32_t ColourRed = 255; // 0xBBGGRR: red 255, green 0, blue 0

struct GraphPrimitive
{
    enum class Kind
    {
        Circle,
        Line,
        Point
    };
    Kind kind = Kind::Point;
    double x1 = 0, y1 = 0; // centre of a circle, start of a line, the point
    double x2 = 0, y2 = 0; // end of a line
    double radius = 0; // circles only; filled with the fill colour (black)
    std::uint32_t colour = ColourBlack;
    bool operator==(const GraphPrimitive&) const = default;
};

using Graph = std::vector<GraphPrimitive>;

// Clears nothing (a graph starts empty): appends the data markers of the series.
void DrawDataMarkers(const AnalysisState& state, const PhaseFit& fit, Graph& graph);
// Appends the fitted curve over one period.
void DrawFittedCurve(const AnalysisState& state, const PhaseFit& fit, Graph& graph);

// Both, in order.
Graph DrawGraph(const AnalysisState& state, const PhaseFit& fit);

// True when every coordinate of p is finite; renderers leave out the others.
bool IsDrawable(const GraphPrimitive& p);

} // namespace korvel
