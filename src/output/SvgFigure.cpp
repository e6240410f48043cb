#include "output/SvgFigure.h"

#include "analysis/AnalysisRun.h"
#include "output/SvgText.h"
#include "state/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace korvel {

namespace {

using svg::Attribute;
using svg::Number;

constexpr double Width = 720;
constexpr double Height = 440;
constexpr double PlotLeft = 78;
constexpr double PlotRight = 700;
constexpr double PlotTop = 44;
constexpr double PlotBottom = 330;
constexpr const char* Font = "DejaVu Sans, Liberation Sans, Arial, sans-serif";
constexpr const char* Black = "#000000";
constexpr const char* Red = "#d62728";
constexpr const char* Blue = "#1f5fbf";
constexpr const char* Grid = "#e4e4e4";

struct Range
{
    double low = 0;
    double high = 1;
};

// Maps clock hours and standardised values onto the plot area.
class Frame
{
public:
    Frame(Range hours, Range values)
        : m_hours(hours)
        , m_values(values)
    {
    }
    double x(double hours) const
    {
        return PlotLeft + (hours - m_hours.low) / (m_hours.high - m_hours.low) * (PlotRight - PlotLeft);
    }
    double y(double value) const
    {
        return PlotBottom - (value - m_values.low) / (m_values.high - m_values.low) * (PlotBottom - PlotTop);
    }
    const Range& hours() const { return m_hours; }
    const Range& values() const { return m_values; }

private:
    Range m_hours;
    Range m_values;
};

double hoursAt(const FigureScale& scale, double twipsX)
{
    return scale.firstClockHours + (twipsX - GraphLeftTwips) / GraphPeriodTwips * scale.periodHours;
}

double valueAt(const FigureScale& scale, double twipsY)
{
    return scale.minValue + (GraphBottomTwips - twipsY) / GraphBandTwips * (scale.maxValue - scale.minValue);
}

// A tick step of 1, 2 or 5 times a power of ten giving at most `most` intervals; for clock
// hours the steps of a clock (1, 2, 3, 4, 6, 12, 24 h) where the span allows.
double tickStep(double span, int most, bool clock)
{
    if (clock && span >= 2 && span <= 24 * most) {
        for (const double step : {1.0, 2.0, 3.0, 4.0, 6.0, 12.0, 24.0})
            if (span / step <= most)
                return step;
    }
    const double raw = span / most;
    const double power = std::pow(10, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

std::vector<double> ticks(const Range& range, double step)
{
    std::vector<double> at;
    for (double k = std::ceil(range.low / step - 1e-9); k * step <= range.high + 1e-9 * step; k += 1)
        at.push_back(k * step);
    return at;
}

// A tick label: at most three decimals, no noise digits; clock hours as times of day,
// midnight after the start written 24.
std::string tickLabel(double value, bool clock)
{
    if (clock) {
        const double time = std::fmod(value, 24);
        value = time < 0 ? time + 24 : (time == 0 && value > 0 ? 24 : time);
    }
    return NumberText(std::round(value * 1000) / 1000);
}

std::string text(double x, double y, const std::string& content, const char* anchor, double size = 12,
                 const std::string& extra = {})
{
    return "<text" + Attribute("x", Number(x)) + Attribute("y", Number(y)) + Attribute("font-family", Font)
        + Attribute("font-size", Number(size)) + Attribute("text-anchor", anchor) + extra + ">"
        + svg::Escaped(content) + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const char* colour, double width,
                 const std::string& extra = {})
{
    return "<line" + Attribute("x1", Number(x1)) + Attribute("y1", Number(y1)) + Attribute("x2", Number(x2))
        + Attribute("y2", Number(y2)) + Attribute("stroke", colour) + Attribute("stroke-width", Number(width))
        + extra + "/>\n";
}

std::string polyline(const std::vector<std::pair<double, double>>& points, const char* colour, double width)
{
    std::string list;
    for (const auto& [x, y] : points) {
        if (!list.empty())
            list += ' ';
        list += Number(std::round(x * 100) / 100) + "," + Number(std::round(y * 100) / 100);
    }
    return "<polyline" + Attribute("points", list) + Attribute("fill", "none") + Attribute("stroke", colour)
        + Attribute("stroke-width", Number(width)) + Attribute("stroke-linejoin", "round") + "/>\n";
}

std::string circle(double x, double y, double r, const char* colour)
{
    return "<circle" + Attribute("cx", Number(x)) + Attribute("cy", Number(y)) + Attribute("r", Number(r))
        + Attribute("fill", colour) + "/>\n";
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

std::string axes(const Frame& frame)
{
    std::string out;
    const double hourStep = tickStep(frame.hours().high - frame.hours().low, 12, true);
    for (const double h : ticks(frame.hours(), hourStep)) {
        const double x = frame.x(h);
        out += line(x, PlotTop, x, PlotBottom, Grid, 1);
        out += line(x, PlotBottom, x, PlotBottom + 5, Black, 1);
        out += text(x, PlotBottom + 19, tickLabel(h, true), "middle");
    }
    const double valueStep = tickStep(frame.values().high - frame.values().low, 8, false);
    for (const double v : ticks(frame.values(), valueStep)) {
        const double y = frame.y(v);
        out += line(PlotLeft, y, PlotRight, y, Grid, 1);
        out += line(PlotLeft - 5, y, PlotLeft, y, Black, 1);
        out += text(PlotLeft - 8, y + 4, tickLabel(v, false), "end");
    }
    out += "<rect" + Attribute("x", Number(PlotLeft)) + Attribute("y", Number(PlotTop))
        + Attribute("width", Number(PlotRight - PlotLeft)) + Attribute("height", Number(PlotBottom - PlotTop))
        + Attribute("fill", "none") + Attribute("stroke", Black) + Attribute("stroke-width", "1") + "/>\n";
    out += text((PlotLeft + PlotRight) / 2, PlotBottom + 40, "Clock time (h)", "middle", 13);
    const double yLabelX = 22;
    const double yLabelY = (PlotTop + PlotBottom) / 2;
    out += text(yLabelX, yLabelY, "Standardised value (z-score)", "middle", 13,
                Attribute("transform", "rotate(-90 " + Number(yLabelX) + " " + Number(yLabelY) + ")"));
    return out;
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
            out += circle(x1, y1, p.radius >= 30 ? 3.5 : 2.5, Black);
            break;
        case GraphPrimitive::Kind::Line: {
            const auto [x2, y2] = at(p.x2, p.y2);
            out += line(x1, y1, x2, y2, Black, 1);
            break;
        }
        case GraphPrimitive::Kind::Point:
            out += circle(x1, y1, 0.75, Black);
            break;
        }
    }
    if (!wave.empty())
        out += polyline(wave, Red, 2);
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
    std::string out = polyline(curve, Blue, 2);

    // The acrophase within the first period shown, its interval shifted with it.
    const double period = c.fit.periodHours;
    const double turns = std::ceil((hours.low - c.fit.acrophaseHours) / period - 1e-12);
    const double shift = turns * period;
    const double peak = c.fit.acrophaseHours + shift;
    const double x = frame.x(peak);
    out += line(x, PlotTop, x, PlotBottom, Blue, 1, Attribute("stroke-dasharray", "5,4"));
    const double barY = PlotTop + 14;
    if (c.fit.acrophaseInterval) {
        const double low = frame.x(c.fit.acrophaseInterval->first + shift);
        const double high = frame.x(c.fit.acrophaseInterval->second + shift);
        out += line(low, barY, high, barY, Blue, 2);
        out += line(low, barY - 6, low, barY + 6, Blue, 2);
        out += line(high, barY - 6, high, barY + 6, Blue, 2);
    }
    out += circle(x, barY, 4, Blue);
    return out;
}

std::string legend(const FigureInput& input)
{
    std::vector<std::string> items;
    items.push_back("Data (z-scores)");
    items.push_back("Phase-search wave");
    if (input.cosinor) {
        items.push_back("Least-squares cosinor");
        items.push_back(input.cosinor->fit.acrophaseInterval ? "Cosinor acrophase, 95% CI"
                                                             : "Cosinor acrophase (CI undetermined)");
    }
    // Two columns of two rows below the axis label.
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double x = i % 2 == 0 ? 100 : 400;
        const double y = Height - 34 + 20 * static_cast<double>(i / 2);
        switch (i) {
        case 0:
            out += circle(x + 12, y - 4, 3.5, Black);
            break;
        case 1:
            out += line(x, y - 4, x + 24, y - 4, Red, 2);
            break;
        case 2:
            out += line(x, y - 4, x + 24, y - 4, Blue, 2);
            break;
        default:
            out += line(x + 2, y - 4, x + 22, y - 4, Blue, 2);
            out += line(x + 2, y - 9, x + 2, y + 1, Blue, 2);
            out += line(x + 22, y - 9, x + 22, y + 1, Blue, 2);
            out += circle(x + 12, y - 4, 3, Blue);
            break;
        }
        out += text(x + 32, y, items[i], "start");
    }
    return out;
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
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"" + Attribute("width", Number(Width))
        + Attribute("height", Number(Height))
        + Attribute("viewBox", "0 0 " + Number(Width) + " " + Number(Height)) + ">\n";
    out += "<title>" + svg::Escaped(input.title) + "</title>\n";
    out += "<defs><clipPath id=\"plot\"><rect" + Attribute("x", Number(PlotLeft))
        + Attribute("y", Number(PlotTop)) + Attribute("width", Number(PlotRight - PlotLeft))
        + Attribute("height", Number(PlotBottom - PlotTop)) + "/></clipPath></defs>\n";
    out += "<rect x=\"0\" y=\"0\"" + Attribute("width", Number(Width)) + Attribute("height", Number(Height))
        + " fill=\"#ffffff\"/>\n";
    out += text(Width / 2, 26, input.title, "middle", 16, Attribute("font-weight", "bold"));
    out += axes(frame);
    out += "<g clip-path=\"url(#plot)\">\n";
    out += windowDrawing(input, frame);
    if (input.cosinor)
        out += cosinorDrawing(*input.cosinor, frame);
    out += "</g>\n";
    out += legend(input);
    out += "</svg>\n";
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
