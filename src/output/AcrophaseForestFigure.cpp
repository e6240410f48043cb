#include "output/AcrophaseForestFigure.h"

#include "output/SvgPlot.h"
#include "output/SvgText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace korvel {

namespace {

using fig::P;
using svg::Attribute;
using svg::Number;

} // namespace

std::string AcrophaseForestSvg(const AcrophaseForestInput& in)
{
    const double period = in.periodHours;
    if (!(period > 0) || !std::isfinite(period))
        throw std::invalid_argument("acrophase forest: the period must be a positive number of hours");
    const fig::Metrics m = fig::MetricsOf(in.size);

    // The circular mean of every acrophase, the window's centre.
    double c = 0;
    double sn = 0;
    double widest = 0;
    int rows = 0;
    const auto take = [&](const AcrophaseEstimate& e) {
        if (!std::isfinite(e.hours))
            throw std::invalid_argument("acrophase forest: " + e.name + ": the acrophase is not a number");
        const double a = 2 * std::numbers::pi * e.hours / period;
        c += std::cos(a), sn += std::sin(a);
        widest = std::max(widest, fig::TextWidth(e.name, m.tick));
        ++rows;
    };
    for (const AcrophaseGroup& g : in.groups) {
        for (const AcrophaseEstimate& e : g.subjects)
            take(e);
        if (g.mean)
            take(*g.mean);
        widest = std::max(widest, fig::TextWidth(g.name, m.tick) * 1.08);
        ++rows;
    }
    const double centre
        = std::hypot(c, sn) > 1e-9 ? std::atan2(sn, c) * period / (2 * std::numbers::pi) : period / 2;
    const double from = std::round(centre - period / 2);
    const double to = from + period;

    const double rowHeight = 1.55 * m.tick;
    const fig::Box box{widest + 14, 6, m.width - 10, 6 + rowHeight * (rows + 0.5)};
    const fig::Scale x{from, to, box.left, box.right};
    std::string out;
    const auto ticks = fig::ClockTicks(from, to, in.size == FigureSize::Column85mm ? 8 : 12, period);
    out += fig::BottomAxis(box, x, ticks, "Acrophase, clock time (h)", m);
    for (const fig::Tick& t : ticks)
        if (std::abs(std::fmod(t.at, period)) < 1e-9 && t.at > from && t.at < to)
            out += svg::Line(P(x(t.at)), P(box.top), P(x(t.at)), P(box.bottom), "#999999", 0.8,
                             Attribute("stroke-dasharray", "3,2") + Attribute("class", "midnight"));
    out += fig::Border(box);

    double rowY = box.top + rowHeight * 0.75;
    const auto draw = [&](const AcrophaseEstimate& e, const char* colour, bool mean) {
        const double y = P(rowY + 0.35 * m.tick);
        const double mid = P(rowY);
        out += svg::Text(P(box.left - 6), y, e.name, "end", m.tick,
                         mean ? Attribute("font-weight", "bold") : std::string{});
        const double width = mean ? 1.5 * m.line : m.line;
        if (e.interval) {
            for (const fig::Piece& p :
                 fig::WrappedPieces(e.interval->first, e.interval->second, from, to, period)) {
                out += svg::Line(P(x(p.low)), mid, P(x(p.high)), mid, colour, width,
                                 Attribute("class", "interval"));
                const auto end = [&](double at, bool isEnd, double outward) {
                    if (isEnd)
                        out += svg::Line(P(x(at)), P(mid - 3), P(x(at)), P(mid + 3), colour, width);
                    else
                        out += "<path" + Attribute("class", "open-end")
                            + Attribute("d",
                                        "M" + Number(P(x(at) - outward * 4)) + " " + Number(P(mid - 3)) + "L"
                                            + Number(P(x(at))) + " " + Number(mid) + "L"
                                            + Number(P(x(at) - outward * 4)) + " " + Number(P(mid + 3)))
                            + Attribute("fill", "none") + Attribute("stroke", colour)
                            + Attribute("stroke-width", Number(width)) + "/>\n";
                };
                end(p.low, p.lowIsEnd, -1);
                end(p.high, p.highIsEnd, 1);
            }
        }
        const double px = P(x(fig::IntoWindow(e.hours, from, period)));
        if (mean) {
            const double w = 1.3 * m.mark + 2;
            const double h = 0.42 * rowHeight;
            out += "<path" + Attribute("class", "mean")
                + Attribute("d",
                            "M" + Number(P(px - w)) + " " + Number(mid) + "L" + Number(px) + " "
                                + Number(P(mid - h)) + "L" + Number(P(px + w)) + " " + Number(mid) + "L"
                                + Number(px) + " " + Number(P(mid + h)) + "Z")
                + Attribute("fill", colour) + Attribute("stroke", fig::Ink) + Attribute("stroke-width", "0.6")
                + "/>\n";
        } else {
            out += svg::Circle(px, mid, m.mark, colour, Attribute("class", "acrophase"));
        }
        if (!e.interval)
            out += svg::Text(P(px + m.mark + 3), y, "CI undetermined", "start", 0.85 * m.tick,
                             Attribute("fill", "#555555"));
        rowY += rowHeight;
    };
    for (std::size_t k = 0; k < in.groups.size(); ++k) {
        const AcrophaseGroup& g = in.groups[k];
        out += svg::Text(P(6), P(rowY + 0.35 * m.tick), g.name, "start", m.tick,
                         Attribute("font-weight", "bold") + Attribute("class", "group"));
        rowY += rowHeight;
        for (const AcrophaseEstimate& e : g.subjects)
            draw(e, fig::SeriesColour(k), false);
        if (g.mean)
            draw(*g.mean, fig::SeriesColour(k), true);
    }
    using Kind = fig::Key::Kind;
    const fig::Placed legend = fig::Legend({{Kind::Interval, fig::Ink, "Subject acrophase, 95% CI"},
                                            {Kind::Diamond, fig::Ink, "Population mean, 95% CI"}},
                                           6, box.right, box.bottom + 14 + m.tick + m.label, m);
    return fig::Start(in.size, legend.bottom + 6, in.title, box) + out + legend.svg + fig::End();
}

} // namespace korvel
