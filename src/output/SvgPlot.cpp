#include "output/SvgPlot.h"

#include "output/SvgText.h"
#include "state/NumberFormat.h"

#include <cmath>

namespace korvel::svg {

double TickStep(double span, int most, bool clock)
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

std::vector<double> Ticks(const Range& range, double step)
{
    std::vector<double> at;
    for (double k = std::ceil(range.low / step - 1e-9); k * step <= range.high + 1e-9 * step; k += 1)
        at.push_back(k * step);
    return at;
}

std::string TickLabel(double value, bool clock)
{
    if (clock) {
        const double time = std::fmod(value, 24);
        value = time < 0 ? time + 24 : (time == 0 && value > 0 ? 24 : time);
    }
    return NumberText(std::round(value * 1000) / 1000);
}

std::string Text(double x, double y, const std::string& content, const char* anchor, double size,
                 const std::string& extra)
{
    return "<text" + Attribute("x", Number(x)) + Attribute("y", Number(y)) + Attribute("font-family", Font)
        + Attribute("font-size", Number(size)) + Attribute("text-anchor", anchor) + extra + ">"
        + Escaped(content) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const char* colour, double width,
                 const std::string& extra)
{
    return "<line" + Attribute("x1", Number(x1)) + Attribute("y1", Number(y1)) + Attribute("x2", Number(x2))
        + Attribute("y2", Number(y2)) + Attribute("stroke", colour) + Attribute("stroke-width", Number(width))
        + extra + "/>\n";
}

std::string Polyline(const std::vector<std::pair<double, double>>& points, const char* colour, double width)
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

std::string Circle(double x, double y, double r, const char* colour, const std::string& extra)
{
    return "<circle" + Attribute("cx", Number(x)) + Attribute("cy", Number(y)) + Attribute("r", Number(r))
        + Attribute("fill", colour) + extra + "/>\n";
}

std::string Legend(const std::vector<LegendItem>& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const LegendItem& item = items[i];
        const double x = i % 2 == 0 ? 100 : 400;
        const double y = LegendTop + LegendRow * static_cast<double>(i / 2);
        switch (item.swatch) {
        case LegendItem::Swatch::Marker:
            out += Circle(x + 12, y - 4, 3.5, Black);
            break;
        case LegendItem::Swatch::Line:
            out += Line(x, y - 4, x + 24, y - 4, item.colour, 2);
            break;
        case LegendItem::Swatch::Interval:
            out += Line(x + 2, y - 4, x + 22, y - 4, item.colour, 2);
            out += Line(x + 2, y - 9, x + 2, y + 1, item.colour, 2);
            out += Line(x + 22, y - 9, x + 22, y + 1, item.colour, 2);
            out += Circle(x + 12, y - 4, 3, item.colour);
            break;
        }
        out += Text(x + 32, y, item.text, "start");
    }
    return out;
}

std::string Axes(const Frame& frame, const AxisTexts& texts)
{
    std::string out;
    const double hourStep = TickStep(frame.hours().high - frame.hours().low, 12, texts.clockTicks);
    for (const double h : Ticks(frame.hours(), hourStep)) {
        const double x = frame.x(h);
        out += Line(x, PlotTop, x, PlotBottom, Grid, 1);
        out += Line(x, PlotBottom, x, PlotBottom + 5, Black, 1);
        out += Text(x, PlotBottom + 19, TickLabel(h, texts.clockTicks), "middle");
    }
    const double valueStep = TickStep(frame.values().high - frame.values().low, 8, false);
    for (const double v : Ticks(frame.values(), valueStep)) {
        const double y = frame.y(v);
        out += Line(PlotLeft, y, PlotRight, y, Grid, 1);
        out += Line(PlotLeft - 5, y, PlotLeft, y, Black, 1);
        // A multiple of the step, written with 15 digits, drops the noise of the product.
        const std::string label
            = texts.valuesToStep ? NumberText(std::round(v / valueStep) * valueStep) : TickLabel(v, false);
        out += Text(PlotLeft - 8, y + 4, label, "end");
    }
    out += "<rect" + Attribute("x", Number(PlotLeft)) + Attribute("y", Number(PlotTop))
        + Attribute("width", Number(PlotRight - PlotLeft)) + Attribute("height", Number(PlotBottom - PlotTop))
        + Attribute("fill", "none") + Attribute("stroke", Black) + Attribute("stroke-width", "1") + "/>\n";
    out += Text((PlotLeft + PlotRight) / 2, PlotBottom + 40, texts.x, "middle", 13);
    const double yLabelX = 22;
    const double yLabelY = (PlotTop + PlotBottom) / 2;
    out += Text(yLabelX, yLabelY, texts.y, "middle", 13,
                Attribute("transform", "rotate(-90 " + Number(yLabelX) + " " + Number(yLabelY) + ")"));
    return out;
}

std::string DocumentStart(const std::string& title, double height)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"" + Attribute("width", Number(Width))
        + Attribute("height", Number(height))
        + Attribute("viewBox", "0 0 " + Number(Width) + " " + Number(height)) + ">\n";
    out += "<title>" + Escaped(title) + "</title>\n";
    out += "<defs><clipPath id=\"plot\"><rect" + Attribute("x", Number(PlotLeft))
        + Attribute("y", Number(PlotTop)) + Attribute("width", Number(PlotRight - PlotLeft))
        + Attribute("height", Number(PlotBottom - PlotTop)) + "/></clipPath></defs>\n";
    out += "<rect x=\"0\" y=\"0\"" + Attribute("width", Number(Width)) + Attribute("height", Number(height))
        + " fill=\"#ffffff\"/>\n";
    out += Text(Width / 2, 26, title, "middle", 16, Attribute("font-weight", "bold"));
    return out;
}

std::string DocumentEnd()
{
    return "</svg>\n";
}

} // namespace korvel::svg
