#include "output/PeriodogramFigure.h"

#include "output/SvgPlot.h"
#include "output/SvgText.h"
#include "state/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace korvel {

namespace {

using fig::P;
using svg::Attribute;

// The finite runs of (x, y) as polylines.
std::string brokenLine(const std::vector<double>& xs, const std::vector<double>& ys, const fig::Scale& x,
                       const fig::Scale& y, const char* colour, double width, const std::string& extra)
{
    std::string out;
    std::vector<std::pair<double, double>> run;
    const auto flush = [&] {
        if (run.size() > 1) {
            std::string line = svg::Polyline(run, colour, width);
            line.insert(line.size() - 3, extra);
            out += line;
        }
        run.clear();
    };
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (std::isfinite(ys[i]) && std::isfinite(xs[i]))
            run.emplace_back(x(xs[i]), y(ys[i]));
        else
            flush();
    }
    flush();
    return out;
}

} // namespace

std::string PeriodogramSvg(const PeriodogramFigureInput& in)
{
    const std::size_t n = in.periodsHours.size();
    if (n < 2 || in.powers.size() != n)
        throw std::invalid_argument("periodogram: " + std::to_string(in.powers.size()) + " powers for "
                                    + std::to_string(n) + " periods (two or more needed)");
    if (in.significance.size() > 1 && in.significance.size() != n)
        throw std::invalid_argument("periodogram: " + std::to_string(in.significance.size())
                                    + " significance levels for " + std::to_string(n) + " periods");
    const fig::Metrics m = fig::MetricsOf(in.size);
    const auto [lowP, highP] = std::minmax_element(in.periodsHours.begin(), in.periodsHours.end());
    double low = 0;
    double high = 0;
    for (const auto& values : {in.powers, in.significance})
        for (const double v : values)
            if (std::isfinite(v))
                low = std::min(low, v), high = std::max(high, v);
    if (!(high > low))
        high = low + 1;
    const double yTop = high + 0.2 * (high - low);
    const auto yTicks = fig::ValueTicks(low, yTop, 6);
    const double plotHeight = in.size == FigureSize::Column85mm ? 200 : 330;
    const fig::Box box{fig::LeftAxisRoom(yTicks, m) + 4, 8, m.width - 12, 8 + plotHeight};
    const fig::Scale x{*lowP, *highP, box.left, box.right};
    const fig::Scale y{low, yTop, box.bottom, box.top};

    std::string out;
    out += fig::LeftAxis(box, y, yTicks, in.powerName, m);
    out += fig::BottomAxis(box, x, fig::ValueTicks(*lowP, *highP, in.size == FigureSize::Column85mm ? 6 : 12),
                           "Period (h)", m);
    out += "<g clip-path=\"url(#plot)\">\n";
    const char* curve = fig::SeriesColour(0);
    const char* threshold = fig::SeriesColour(1);
    const std::string dashed = Attribute("stroke-dasharray", "5,3") + Attribute("class", "significance");
    if (in.significance.size() == 1)
        out += svg::Line(P(box.left), P(y(in.significance[0])), P(box.right), P(y(in.significance[0])),
                         threshold, m.line * 0.8, dashed);
    else if (!in.significance.empty())
        out += brokenLine(in.periodsHours, in.significance, x, y, threshold, m.line * 0.8, dashed);
    out += brokenLine(in.periodsHours, in.powers, x, y, curve, m.line, Attribute("class", "power"));
    out += "</g>\n";
    if (in.peak) {
        const double px = P(x(in.peak->periodHours));
        const double py = P(y(in.peak->power));
        out += svg::Line(px, py, px, P(box.bottom), fig::Ink, 0.8, Attribute("stroke-dasharray", "1.5,2"));
        out += svg::Circle(px, py, m.mark + 0.6, "none",
                           Attribute("stroke", fig::Ink) + Attribute("stroke-width", "1.2")
                               + Attribute("class", "peak"));
        const std::string label = in.peak->label.empty()
            ? NumberText(std::round(in.peak->periodHours * 100) / 100) + " h"
            : in.peak->label;
        const double half = fig::TextWidth(label, m.tick) / 2;
        const char* anchor = px + half > box.right - 3 ? "end"
            : px - half < box.left + 3                 ? "start"
                                                       : "middle";
        const double lx = anchor[0] == 'e' ? px - 4 : anchor[0] == 's' ? px + 4 : px;
        double ly = py - m.mark - 4;
        if (ly - m.tick < box.top)
            ly = py + m.mark + 4 + m.tick;
        out += svg::Text(P(lx), P(ly), label, anchor, m.tick, Attribute("class", "peak-label"));
    }
    out += fig::Border(box);
    using Kind = fig::Key::Kind;
    std::vector<fig::Key> keys{{Kind::Line, curve, in.method.empty() ? "Periodogram" : in.method}};
    if (!in.significance.empty())
        keys.push_back({Kind::Dashed, threshold, in.significanceLabel});
    const fig::Placed legend = fig::Legend(keys, box.left, box.right, box.bottom + 14 + m.tick + m.label, m);
    return fig::Start(in.size, legend.bottom + 6, in.title, box) + out + legend.svg + fig::End();
}

} // namespace korvel
