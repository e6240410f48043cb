#include "output/SvgFigure.h"

#include "analysis/AnalysisRun.h"
#include "output/SvgPlot.h"
#include "output/SvgText.h"
#include "state/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace korvel {

namespace {

using namespace svg;

double hoursAt(const FigureScale& scale, double twipsX)
{
    return scale.firstClockHours + (twipsX - GraphLeftTwips) / GraphPeriodTwips * scale.periodHours;
}

double valueAt(const FigureScale& scale, double twipsY)
{
    return scale.minValue + (GraphBottomTwips - twipsY) / GraphBandTwips * (scale.maxValue - scale.minValue);
}

// The standardised cosinor at clock time t.
double cosinorValue(const FigureCosinor& c, double hours)
{
    const double angle = 2 * std::numbers::pi * std::fmod(hours, c.fit.periodHours) / c.fit.periodHours;
    const CosinorCoefficients& k = c.fit.coefficients;
    return (k.mesor + k.beta * std::cos(angle) + k.gamma * std::sin(angle) - c.standardisation.mean)
        / c.standardisation.sd;
}

constexpr int CurveSteps = 360;

// The span of the axes: one period from the first point, widened to every data point
// and to the cosinor curve, with a margin.
Frame frameFor(const FigureInput& input)
{
    const FigureScale& scale = input.scale;
    Range hours{scale.firstClockHours, scale.firstClockHours + scale.periodHours};
    Range values{scale.minValue, scale.maxValue};
    for (const GraphPrimitive& p : input.graph) {
        if (!IsDrawable(p) || p.colour != ColourBlack)
            continue;
        for (const double x : {p.x1, p.kind == GraphPrimitive::Kind::Line ? p.x2 : p.x1}) {
            hours.low = std::min(hours.low, hoursAt(scale, x));
            hours.high = std::max(hours.high, hoursAt(scale, x));
        }
    }
    if (input.cosinor) {
        for (int i = 0; i <= CurveSteps; ++i) {
            const double v
                = cosinorValue(*input.cosinor, hours.low + (hours.high - hours.low) * i / CurveSteps);
            values.low = std::min(values.low, v);
            values.high = std::max(values.high, v);
        }
    }
    if (!(values.high > values.low))
        values = {values.low - 1, values.low + 1};
    const double pad = 0.08 * (values.high - values.low);
    return Frame(hours, {values.low - pad, values.high + pad});
}

// The window's drawing on the figure's axes: markers as they are, the wave's points joined.
std::string windowDrawing(const FigureInput& input, const Frame& frame)
{
    const FigureScale& scale = input.scale;
    const auto at = [&](double x, double y) {
        return std::pair{frame.x(hoursAt(scale, x)), frame.y(valueAt(scale, y))};
    };
    std::string out;
    std::vector<std::pair<double, double>> wave;
    for (const GraphPrimitive& p : input.graph) {
        if (!IsDrawable(p))
            continue;
        if (p.colour != ColourBlack) {
            wave.push_back(p.kind == GraphPrimitive::Kind::Line ? at(p.x2, p.y2) : at(p.x1, p.y1));
            continue;
        }
        const auto [x1, y1] = at(p.x1, p.y1);
        switch (p.kind) {
        case GraphPrimitive::Kind::Circle:
            out += Circle(x1, y1, p.radius >= 30 ? 3.5 : 2.5, Black);
            break;
        case GraphPrimitive::Kind::Line: {
            const auto [x2, y2] = at(p.x2, p.y2);
            out += Line(x1, y1, x2, y2, Black, 1);
            break;
        }
        case GraphPrimitive::Kind::Point:
            out += Circle(x1, y1, 0.75, Black);
            break;
        }
    }
    if (!wave.empty())
        out += Polyline(wave, Red, 2);
    return out;
}

std::string cosinorDrawing(const FigureCosinor& c, const Frame& frame)
{
    std::vector<std::pair<double, double>> curve;
    const Range& hours = frame.hours();
    for (int i = 0; i <= CurveSteps; ++i) {
        const double h = hours.low + (hours.high - hours.low) * i / CurveSteps;
        curve.emplace_back(frame.x(h), frame.y(cosinorValue(c, h)));
    }
    std::string out = Polyline(curve, Blue, 2);

    // The acrophase within the first period shown, its interval shifted with it.
    const double period = c.fit.periodHours;
    const double turns = std::ceil((hours.low - c.fit.acrophaseHours) / period - 1e-12);
    const double shift = turns * period;
    const double peak = c.fit.acrophaseHours + shift;
    const double x = frame.x(peak);
    out += Line(x, PlotTop, x, PlotBottom, Blue, 1, Attribute("stroke-dasharray", "5,4"));
    const double barY = PlotTop + 14;
    if (c.fit.acrophaseInterval) {
        const double low = frame.x(c.fit.acrophaseInterval->first + shift);
        const double high = frame.x(c.fit.acrophaseInterval->second + shift);
        out += Line(low, barY, high, barY, Blue, 2);
        out += Line(low, barY - 6, low, barY + 6, Blue, 2);
        out += Line(high, barY - 6, high, barY + 6, Blue, 2);
    }
    out += Circle(x, barY, 4, Blue);
    return out;
}

std::string legend(const FigureInput& input)
{
    using Swatch = LegendItem::Swatch;
    std::vector<LegendItem> items{{Swatch::Marker, Black, "Data (z-scores)"},
                                  {Swatch::Line, Red, "Phase-search wave"}};
    if (input.cosinor) {
        items.push_back({Swatch::Line, Blue, "Least-squares cosinor"});
        items.push_back({Swatch::Interval, Blue,
                         input.cosinor->fit.acrophaseInterval ? "Cosinor acrophase, 95% CI"
                                                              : "Cosinor acrophase (CI undetermined)"});
    }
    return Legend(items);
}

} // namespace

FigureScale ScaleOf(const AnalysisState& state, const PhaseFit& fit)
{
    FigureScale scale;
    scale.firstClockHours = FirstPointHoursUsed(state.HasTimeMarks, fit.FirstPointClock);
    scale.periodHours = fit.SamplesPerPeriod * fit.IntervalHours;
    scale.minValue = state.MinValue;
    scale.maxValue = state.MaxValue;
    return scale;
}

std::string FigureToSvg(const FigureInput& input)
{
    const Frame frame = frameFor(input);
    std::string out = DocumentStart(input.title);
    out += Axes(frame);
    out += "<g clip-path=\"url(#plot)\">\n";
    out += windowDrawing(input, frame);
    if (input.cosinor)
        out += cosinorDrawing(*input.cosinor, frame);
    out += "</g>\n";
    out += legend(input);
    out += DocumentEnd();
    return out;
}

std::string AnalysisFigureSvg(const std::string& title, const AnalysisState& state, const PhaseFit& fit,
                              const std::optional<CosinorFit>& cosinor)
{
    FigureInput figure{title, DrawGraph(state, fit), ScaleOf(state, fit), {}};
    if (cosinor && cosinor->determined())
        figure.cosinor = FigureCosinor{*cosinor, state.StandardisedBy};
    return FigureToSvg(figure);
}

} // namespace korvel
