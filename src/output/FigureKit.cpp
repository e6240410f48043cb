#include "output/FigureKit.h"

#include "output/SvgPlot.h"
#include "output/SvgText.h"
#include "state/NumberFormat.h"

#include <array>
#include <cmath>

namespace korvel::fig {

using svg::Attribute;
using svg::Number;

Metrics MetricsOf(FigureSize size)
{
    if (size == FigureSize::Column85mm)
        return {85 * UnitsPerMm, 10, 11, 1.6, 2.6};
    return {180 * UnitsPerMm, 12, 13, 2, 3.2};
}

const char* SeriesColour(std::size_t i)
{
    static constexpr std::array<const char*, 8> colours{"#0072B2", "#D55E00", "#009E73", "#CC79A7",
                                                        "#E69F00", "#56B4E9", "#000000", "#F0E442"};
    return colours[i % colours.size()];
}

double P(double value)
{
    const double rounded = std::round(value * 100) / 100;
    return rounded == 0 ? 0.0 : rounded;
}

std::vector<Tick> ValueTicks(double low, double high, int most)
{
    const double step = svg::TickStep(high - low, most, false);
    std::vector<Tick> ticks;
    for (const double v : svg::Ticks({low, high}, step))
        ticks.push_back({v, NumberText(std::round(v / step) * step)});
    return ticks;
}

std::vector<Tick> ClockTicks(double low, double high, int most, double period)
{
    double step = svg::TickStep(high - low, most, period == 24);
    if (period == 24 && step > 12)
        step = 12;
    std::vector<Tick> ticks;
    for (const double v : svg::Ticks({low, high}, step)) {
        double t = std::fmod(v, period);
        if (t < 0)
            t += period;
        if (t == 0 && v > low && std::abs(v - high) < 1e-9)
            t = period;
        ticks.push_back({v, NumberText(std::round(t * 1000) / 1000)});
    }
    return ticks;
}

std::string Significant(double value, int digits)
{
    if (value == 0 || !std::isfinite(value))
        return NumberText(value);
    const double unit = std::pow(10, std::floor(std::log10(std::abs(value))) - (digits - 1));
    return NumberText(std::round(value / unit) * unit);
}

double TextWidth(const std::string& text, double size)
{
    double points = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            points += 1;
    return points * 0.58 * size;
}

std::string BottomAxis(const Box& box, const Scale& x, const std::vector<Tick>& ticks,
                       const std::string& title, const Metrics& m, bool grid)
{
    std::string out;
    for (const Tick& t : ticks) {
        const double at = P(x(t.at));
        if (grid)
            out += svg::Line(at, P(box.top), at, P(box.bottom), GridGrey, 0.8);
        out += svg::Line(at, P(box.bottom), at, P(box.bottom + 4), Ink, 0.8);
        out += svg::Text(at, P(box.bottom + 5 + m.tick), t.label, "middle", m.tick);
    }
    out += svg::Text(P((box.left + box.right) / 2), P(box.bottom + 9 + m.tick + m.label), title, "middle",
                     m.label);
    return out;
}

double LeftAxisRoom(const std::vector<Tick>& ticks, const Metrics& m)
{
    double widest = 0;
    for (const Tick& t : ticks)
        widest = std::max(widest, TextWidth(t.label, m.tick));
    return widest + 7 + m.label + 6;
}

std::string LeftAxis(const Box& box, const Scale& y, const std::vector<Tick>& ticks, const std::string& title,
                     const Metrics& m, bool grid)
{
    std::string out;
    for (const Tick& t : ticks) {
        const double at = P(y(t.at));
        if (grid)
            out += svg::Line(P(box.left), at, P(box.right), at, GridGrey, 0.8);
        out += svg::Line(P(box.left - 4), at, P(box.left), at, Ink, 0.8);
        out += svg::Text(P(box.left - 6), P(at + 0.35 * m.tick), t.label, "end", m.tick);
    }
    const double x = P(box.left - LeftAxisRoom(ticks, m) + m.label);
    const double yMid = P((box.top + box.bottom) / 2);
    out += svg::Text(x, yMid, title, "middle", m.label,
                     Attribute("transform", "rotate(-90 " + Number(x) + " " + Number(yMid) + ")"));
    return out;
}

std::string Rect(double x, double y, double w, double h, const char* fill, const std::string& extra)
{
    return "<rect" + Attribute("x", Number(P(x))) + Attribute("y", Number(P(y)))
        + Attribute("width", Number(P(w))) + Attribute("height", Number(P(h))) + Attribute("fill", fill)
        + extra + "/>\n";
}

std::string Border(const Box& box)
{
    return Rect(box.left, box.top, box.right - box.left, box.bottom - box.top, "none",
                Attribute("stroke", Ink) + Attribute("stroke-width", "0.8"));
}

Placed Legend(const std::vector<Key>& keys, double left, double right, double top, const Metrics& m)
{
    const double swatch = 2.2 * m.tick;
    const double row = 1.5 * m.tick;
    double x = left;
    double y = top + m.tick;
    std::string out;
    for (const Key& k : keys) {
        const double width = swatch + 4 + TextWidth(k.text, m.tick) + 1.5 * m.tick;
        if (x > left && x + width - 1.5 * m.tick > right) {
            x = left;
            y += row;
        }
        const double mid = P(y - 0.35 * m.tick);
        switch (k.kind) {
        case Key::Kind::Line:
            out += svg::Line(P(x), mid, P(x + swatch), mid, k.colour, m.line);
            break;
        case Key::Kind::Dashed:
            out += svg::Line(P(x), mid, P(x + swatch), mid, k.colour, m.line * 0.8,
                             Attribute("stroke-dasharray", "4,3"));
            break;
        case Key::Kind::Marker:
            out += svg::Circle(P(x + swatch / 2), mid, m.mark, k.colour);
            break;
        case Key::Kind::Block:
            out += Rect(x + swatch / 2 - 0.4 * m.tick, mid - 0.4 * m.tick, 0.8 * m.tick, 0.8 * m.tick,
                        k.colour,
                        k.opacity < 1 ? Attribute("fill-opacity", Number(k.opacity)) : std::string{});
            break;
        case Key::Kind::Diamond: {
            const double r = 0.45 * m.tick;
            const double cx = P(x + swatch / 2);
            out += "<path"
                + Attribute("d",
                            "M" + Number(P(cx - r)) + " " + Number(mid) + "L" + Number(cx) + " "
                                + Number(P(mid - r)) + "L" + Number(P(cx + r)) + " " + Number(mid) + "L"
                                + Number(cx) + " " + Number(P(mid + r)) + "Z")
                + Attribute("fill", k.colour) + "/>\n";
            break;
        }
        case Key::Kind::Interval:
            out += svg::Line(P(x), mid, P(x + swatch), mid, k.colour, m.line);
            out += svg::Line(P(x), P(mid - 3), P(x), P(mid + 3), k.colour, m.line);
            out += svg::Line(P(x + swatch), P(mid - 3), P(x + swatch), P(mid + 3), k.colour, m.line);
            out += svg::Circle(P(x + swatch / 2), mid, m.mark, k.colour);
            break;
        }
        out += svg::Text(P(x + swatch + 4), P(y), k.text, "start", m.tick);
        x += width;
    }
    return {out, keys.empty() ? top : y + 0.4 * m.tick};
}

std::string Start(FigureSize size, double height, const std::string& title, const Box& clip,
                  const std::string& clipId)
{
    const double width = MetricsOf(size).width;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""
        + Attribute("width", Number(P(width / UnitsPerMm)) + "mm")
        + Attribute("height", Number(P(height / UnitsPerMm)) + "mm")
        + Attribute("viewBox", "0 0 " + Number(P(width)) + " " + Number(P(height))) + ">\n";
    out += "<title>" + svg::Escaped(title) + "</title>\n";
    out += "<defs><clipPath" + Attribute("id", clipId) + ">"
        + Rect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, "#000000")
        + "</clipPath></defs>\n";
    out += Rect(0, 0, width, height, "#ffffff");
    return out;
}

std::string End()
{
    return "</svg>\n";
}

} // namespace korvel::fig

namespace korvel::fig {

double IntoWindow(double hours, double from, double period)
{
    const double t = std::fmod(hours - from, period);
    return from + (t < 0 ? t + period : t);
}

std::vector<Piece> WrappedPieces(double low, double high, double from, double to, double period)
{
    if (high < low)
        high += period;
    high = std::min(high, low + period);
    const double start = IntoWindow(low, from, period);
    const double length = high - low;
    std::vector<Piece> pieces;
    for (const double shift : {-period, 0.0, period}) {
        const double a = start + shift;
        const double b = a + length;
        if (b < from || a > to)
            continue;
        pieces.push_back({std::max(a, from), std::min(b, to), a >= from, b <= to});
    }
    return pieces;
}

} // namespace korvel::fig
