/*
 * Turns an analysed series and its fitted wave into a list of shapes measured in twips. DrawGraph
 * passes one Graph through both drawing functions, and the order of the calls is the painting
 * order. Both use mapX for the horizontal place and the data's range, MaxValue minus MinValue, for
 * the vertical scale. Shapes are appended even when a coordinate is not finite, so a renderer has
 * to ask IsDrawable about each one.
 */
#include "output/GraphPrimitives.h"

#include "analysis/RiseThreshold.h"

#include <cmath>

namespace korvel {

namespace {
struct Spot
{
    double x = 0;
    double y = 0;
};

// The position counts samples from the first point. With 24 samples per period, position 6 gives
// 125 * 6 + 80 = 830.
double mapX(const PhaseFit& fit, double position)
{
    return (GraphPeriodTwips / fit.SamplesPerPeriod) * position + GraphLeftTwips;
}

GraphPrimitive point(Spot at, std::uint32_t colour)
{
    return {GraphPrimitive::Kind::Point, at.x, at.y, 0, 0, 0, colour};
}

GraphPrimitive line(Spot from, Spot to, std::uint32_t colour)
{
    return {GraphPrimitive::Kind::Line, from.x, from.y, to.x, to.y, 0, colour};
}

GraphPrimitive circle(Spot centre, double radius)
{
    return {GraphPrimitive::Kind::Circle, centre.x, centre.y, 0, 0, radius, ColourBlack};
}

// How the markers look for n values (n unrounded): circles of radius 30 or 20, a joined
// trace above 48 values, nothing for n below 1 or between 30 and 31.
enum class MarkerStyle
{
    None,
    LargeCircles,
    SmallCircles,
    Trace
};

MarkerStyle markerStyle(double n)
{
    if (n >= 1 && n <= 30)
        return MarkerStyle::LargeCircles;
    if (n >= 31 && n <= 48)
        return MarkerStyle::SmallCircles;
    if (n > 48)
        return MarkerStyle::Trace;
    return MarkerStyle::None;
}
} // namespace

void DrawDataMarkers(const AnalysisState& state, const PhaseFit& fit, Graph& graph)
{
    const MarkerStyle style = markerStyle(state.PointCount);
    if (style == MarkerStyle::None)
        return;
    const long length = SeriesLength(state.PointCount);
    const double range = state.MaxValue - state.MinValue;
    graph.reserve(graph.size() + static_cast<std::size_t>(length));
    Spot previous;
    for (long j = 0; j < length; ++j) {
        const double x = state.HasTimeMarks ? state.TimeMarks.at(j) : static_cast<double>(j);
        // The lowest value lands on Y 1550 and the highest on Y 50. When all values are equal,
        // range is 0 and Y becomes NaN, which IsDrawable later rejects.
        const Spot at{mapX(fit, x),
                      GraphBottomTwips - (GraphBandTwips * (state.Values.at(j) - state.MinValue)) / range};
        switch (style) {
        case MarkerStyle::LargeCircles:
            graph.push_back(circle(at, 30));
            break;
        case MarkerStyle::SmallCircles:
            graph.push_back(circle(at, 20));
            break;
        // None has already returned above, so only Trace reaches this branch.
        default:
            // Time marks that go back in time break the trace; it resumes from the point.
            if (j > 0 && at.x > previous.x)
                graph.push_back(line(previous, at, ColourBlack));
            else
                graph.push_back(point(at, ColourBlack));
            break;
        }
        previous = at;
    }
}

void DrawFittedCurve(const AnalysisState& state, const PhaseFit& fit, Graph& graph)
{
    // The check precedes the division and the loop, since a ShiftStep of 0 would leave p at 0 for
    // ever.
    RequireWalkableGrid(fit);
    const double last = fit.SamplesPerPeriod - 1;
    if (last >= 0)
        graph.reserve(graph.size() + static_cast<std::size_t>(std::ceil(last / fit.ShiftStep)) + 2);
    const double range = state.MaxValue - state.MinValue;
    const double trough = fit.MeanValue - fit.FitAmplitude;
    const bool joined = fit.SamplesPerPeriod < 50;
    Spot previous;
    bool first = true;
    // The grid of the threshold search: repeated addition of the step.
    for (double p = 0; p <= last; p += fit.ShiftStep) {
        const double m = WaveValue(fit, p, fit.BestShift);
        // Height is measured from the wave's own trough but scaled by the data's range. With
        // FitAmplitude 1 and range 4, a value 2 above the trough gives 1550 - 750 = 800.
        const Spot at{mapX(fit, p), GraphBottomTwips - (GraphBandTwips * (m - trough)) / range};
        if (!first && joined)
            graph.push_back(line(previous, at, ColourRed));
        else
            graph.push_back(point(at, ColourRed));
        previous = at;
        first = false;
    }
}

bool IsDrawable(const GraphPrimitive& p)
{
    return std::isfinite(p.x1) && std::isfinite(p.y1) && std::isfinite(p.x2) && std::isfinite(p.y2)
        && std::isfinite(p.radius);
}

Graph DrawGraph(const AnalysisState& state, const PhaseFit& fit)
{
    Graph graph;
    DrawDataMarkers(state, fit, graph);
    DrawFittedCurve(state, fit, graph);
    return graph;
}

} // namespace korvel
