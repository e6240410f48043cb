#include "output/SeriesFigure.h"

#include "output/SvgPlot.h"
#include "output/SvgText.h"
#include "state/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvel {

namespace {

using namespace svg;

// A third line below the legend for the note.
constexpr double PageHeight = Height + 20;
constexpr int CurveSteps = 360;

double timeInPeriod(double clockHours, double period)
{
    const double t = std::fmod(clockHours, period);
    return t < 0 ? t + period : t;
}

double cosinorValue(const CosinorFit& fit, double clockHours)
{
    const double angle = 2 * std::numbers::pi * timeInPeriod(clockHours, fit.periodHours) / fit.periodHours;
    const CosinorCoefficients& k = fit.coefficients;
    return k.mesor + k.beta * std::cos(angle) + k.gamma * std::sin(angle);
}

// One period on x; on y every value and the curve, with a margin.
Frame frameFor(const SeriesFigureInput& input)
{
    Range values{input.sample.lowest(), input.sample.highest()};
    if (input.cosinor.determined()) {
        for (int i = 0; i <= CurveSteps; ++i) {
            const double v = cosinorValue(input.cosinor, input.periodHours * i / CurveSteps);
            values.low = std::min(values.low, v);
            values.high = std::max(values.high, v);
        }
    }
    if (!(values.high > values.low)) {
        const double half = values.low != 0 ? std::abs(values.low) * 0.05 : 1;
        values = {values.low - half, values.low + half};
    }
    const double pad = 0.08 * (values.high - values.low);
    return Frame({0, input.periodHours}, {values.low - pad, values.high + pad});
}

std::string points(const SeriesFigureInput& input, const Frame& frame)
{
    const std::size_t n = input.sample.points().size();
    const double r = n <= 48 ? 3.5 : n <= 500 ? 2.5 : 1.5;
    const std::string extra = n <= 500 ? "" : Attribute("fill-opacity", "0.5");
    std::string out;
    for (const SeriesPoint& p : input.sample.points())
        out += Circle(frame.x(timeInPeriod(p.clockHours, input.periodHours)), frame.y(p.value), r, Black,
                      extra);
    return out;
}

// The interval bar's pieces within the one period shown: an interval that passes midnight
// (or the period's end) goes on at the other side.
std::string intervalBar(const Interval& interval, double period, const Frame& frame, double y)
{
    std::string out;
    for (const double shift : {-period, 0.0, period}) {
        const double low = interval.first + shift;
        const double high = interval.second + shift;
        if (high < 0 || low > period)
            continue;
        out += Line(frame.x(std::max(low, 0.0)), y, frame.x(std::min(high, period)), y, Blue, 2);
        for (const double end : {low, high})
            if (end >= 0 && end <= period)
                out += Line(frame.x(end), y - 6, frame.x(end), y + 6, Blue, 2);
    }
    return out;
}

std::string cosinorDrawing(const SeriesFigureInput& input, const Frame& frame)
{
    const CosinorFit& fit = input.cosinor;
    if (!fit.determined())
        return Text((PlotLeft + PlotRight) / 2, PlotTop + 20, "No cosinor curve: " + fit.undeterminedReason,
                    "middle", 13);
    std::vector<std::pair<double, double>> curve;
    for (int i = 0; i <= CurveSteps; ++i) {
        const double h = input.periodHours * i / CurveSteps;
        curve.emplace_back(frame.x(h), frame.y(cosinorValue(fit, h)));
    }
    std::string out = Polyline(curve, Blue, 2);
    const double x = frame.x(timeInPeriod(fit.acrophaseHours, input.periodHours));
    out += Line(x, PlotTop, x, PlotBottom, Blue, 1, Attribute("stroke-dasharray", "5,4"));
    const double barY = PlotTop + 14;
    if (fit.acrophaseInterval)
        out += intervalBar(*fit.acrophaseInterval, input.periodHours, frame, barY);
    out += Circle(x, barY, 4, Blue);
    return out;
}

std::string legend(const SeriesFigureInput& input)
{
    const SeriesSample& sample = input.sample;
    const std::string count
        = std::to_string(sample.offered()) + (sample.offered() == 1 ? " value" : " values");
    using Swatch = LegendItem::Swatch;
    std::vector<LegendItem> items{
        {Swatch::Marker, Black,
         sample.stride() == 1 ? "Data (" + count + ")"
                              : "Data (1 in " + std::to_string(sample.stride()) + " of " + count + ")"}};
    if (input.cosinor.determined()) {
        items.push_back({Swatch::Line, Blue, "Least-squares cosinor"});
        items.push_back({Swatch::Interval, Blue,
                         input.cosinor.acrophaseInterval ? "Cosinor acrophase, 95% CI"
                                                         : "Cosinor acrophase (CI undetermined)"});
    }
    std::string out = Legend(items);
    // The note on a row of its own, after the legend's last row.
    const double rows = static_cast<double>((items.size() + 1) / 2);
    if (!input.note.empty())
        out += Text(100, LegendTop + LegendRow * rows, input.note, "start");
    return out;
}

std::string periodAxisTitle(double period)
{
    return period == 24 ? "Time of day (h)"
                        : "Clock time within the period of " + NumberText(period) + " h (h)";
}

} // namespace

std::string SeriesFigureSvg(const SeriesFigureInput& input)
{
    const Frame frame = frameFor(input);
    std::string out = DocumentStart(input.title, PageHeight);
    AxisTexts texts;
    texts.x = periodAxisTitle(input.periodHours);
    texts.y = input.valueName.empty() ? "Value" : input.valueName;
    texts.clockTicks = input.periodHours == 24;
    texts.valuesToStep = true;
    out += Axes(frame, texts);
    out += "<g clip-path=\"url(#plot)\">\n";
    out += points(input, frame);
    out += cosinorDrawing(input, frame);
    out += "</g>\n";
    out += legend(input);
    out += DocumentEnd();
    return out;
}

} // namespace korvel
