#include "output/CosinorClockFigure.h"

#include "output/SvgPlot.h"
#include "output/SvgText.h"
#include "state/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace korvel {

namespace {

using fig::P;
using svg::Attribute;
using svg::Number;

constexpr int EllipseSteps = 96;

struct Vec
{
    double beta;
    double gamma;
};

Vec tipOf(const CosinorVector& v, double period)
{
    const double w = 2 * std::numbers::pi * v.acrophaseHours / period;
    return {v.amplitude * std::cos(w), v.amplitude * std::sin(w)};
}

void check(const CosinorVector& v)
{
    if (!(v.amplitude >= 0) || !std::isfinite(v.amplitude) || !std::isfinite(v.acrophaseHours))
        throw std::invalid_argument("cosinor clock: " + v.name
                                    + ": amplitude and acrophase must be finite, "
                                      "the amplitude not negative");
    if (v.region) {
        const auto [bb, bg, gg] = *v.region;
        if (!(bb > 0) || !(bb * gg - bg * bg > 0))
            throw std::invalid_argument("cosinor clock: " + v.name
                                        + ": the region matrix is not positive definite");
    }
}

// The ellipse's points in (β, γ): c + L u over the unit circle, L L' = S.
std::vector<Vec> ellipse(const Vec& c, const std::array<double, 3>& s)
{
    const double l11 = std::sqrt(s[0]);
    const double l21 = s[1] / l11;
    const double l22 = std::sqrt(std::max(s[2] - l21 * l21, 0.0));
    std::vector<Vec> out;
    for (int i = 0; i < EllipseSteps; ++i) {
        const double a = 2 * std::numbers::pi * i / EllipseSteps;
        out.push_back({c.beta + l11 * std::cos(a), c.gamma + l21 * std::cos(a) + l22 * std::sin(a)});
    }
    return out;
}

// How far from the centre the vector and its region reach.
double reach(const CosinorVector& v)
{
    if (!v.region)
        return v.amplitude;
    const auto [bb, bg, gg] = *v.region;
    const double largest = (bb + gg) / 2 + std::sqrt((bb - gg) * (bb - gg) / 4 + bg * bg);
    return v.amplitude + std::sqrt(largest);
}

} // namespace

std::string CosinorClockSvg(const CosinorClockInput& in)
{
    const double period = in.periodHours;
    if (!(period > 0) || !std::isfinite(period))
        throw std::invalid_argument("cosinor clock: the period must be a positive number of hours");
    double extent = 0;
    for (const CosinorClockGroup& g : in.groups) {
        for (const CosinorVector& v : g.subjects)
            check(v), extent = std::max(extent, reach(v));
        if (g.mean)
            check(*g.mean), extent = std::max(extent, reach(*g.mean));
    }
    if (!(extent > 0))
        extent = 1;
    const fig::Metrics m = fig::MetricsOf(in.size);
    const double step = svg::TickStep(extent * 1.02, 4, false);
    const double outer = step * std::ceil(extent * 1.02 / step - 1e-9);
    const auto rings = fig::ValueTicks(0, outer, 4);
    // Ring labels along the half-hour-past radius farthest from every vector.
    double labelAngle = 0;
    double clearest = -1;
    for (int k = 0; k < 8; ++k) {
        const double candidate = 2 * std::numbers::pi * (1.5 + 3 * k) / 24;
        double nearest = 4;
        for (const CosinorClockGroup& g : in.groups)
            for (const CosinorVector& v : g.subjects) {
                const double d = std::remainder(2 * std::numbers::pi * v.acrophaseHours / period - candidate,
                                                2 * std::numbers::pi);
                nearest = std::min(nearest, std::abs(d));
            }
        if (nearest > clearest + 1e-9)
            clearest = nearest, labelAngle = candidate;
    }
    const double diameter = in.size == FigureSize::Column85mm ? m.width - 2 * (2.2 * m.tick + 10) : 420;
    const double radius = diameter / 2;
    const double cx = m.width / 2;
    const double cy = 8 + 2.2 * m.tick + radius;
    const double s = radius / outer;
    const auto at = [&](const Vec& v) { return std::pair{cx + s * v.gamma, cy - s * v.beta}; };
    const fig::Box clip{cx - radius, cy - radius, cx + radius, cy + radius};

    std::string out;
    // Rings and their amplitude labels along the midnight radius.
    for (const fig::Tick& t : rings) {
        if (t.at <= 0)
            continue;
        out += svg::Circle(P(cx), P(cy), P(s * t.at), "none",
                           Attribute("stroke", t.at == rings.back().at ? fig::Ink : fig::GridGrey)
                               + Attribute("stroke-width", "0.8") + Attribute("class", "ring"));
        const double r = s * t.at - 0.8 * m.tick; // just inside its ring
        out += svg::Text(P(cx + r * std::sin(labelAngle)), P(cy - r * std::cos(labelAngle) + 0.35 * m.tick),
                         t.label, "middle", m.tick, Attribute("class", "ring-label"));
    }
    // Hour ticks every hour, labels every 3 h (a day) or at eight points of another period.
    const int hours = period == 24 ? 24 : 8;
    for (int h = 0; h < hours; ++h) {
        const double clock = period * h / hours;
        const double a = 2 * std::numbers::pi * h / hours;
        const bool major = period != 24 || h % 3 == 0;
        const double r0 = radius;
        const double r1 = radius + (major ? 5 : 3);
        out += svg::Line(P(cx + r0 * std::sin(a)), P(cy - r0 * std::cos(a)), P(cx + r1 * std::sin(a)),
                         P(cy - r1 * std::cos(a)), fig::Ink, 0.8);
        if (major) {
            out += svg::Line(P(cx), P(cy), P(cx + radius * std::sin(a)), P(cy - radius * std::cos(a)),
                             fig::GridGrey, 0.6);
            const double rl = radius + 7 + 0.6 * m.tick;
            out += svg::Text(P(cx + rl * std::sin(a)), P(cy - rl * std::cos(a) + 0.35 * m.tick),
                             NumberText(std::round(clock * 100) / 100), "middle", m.tick,
                             Attribute("class", "hour-label"));
        }
    }
    out += "<g clip-path=\"url(#plot)\">\n";
    const auto path = [&](const std::vector<Vec>& points) {
        std::string d;
        for (const Vec& v : points) {
            const auto [x, y] = at(v);
            d += (d.empty() ? "M" : "L") + Number(P(x)) + " " + Number(P(y));
        }
        return d + "Z";
    };
    for (std::size_t k = 0; k < in.groups.size(); ++k) {
        const CosinorClockGroup& g = in.groups[k];
        const char* colour = fig::SeriesColour(k);
        const auto draw = [&](const CosinorVector& v, bool mean) {
            const Vec tip = tipOf(v, period);
            const auto [x, y] = at(tip);
            std::string mark = "<g" + Attribute("class", mean ? "mean" : "subject") + ">\n<title>"
                + svg::Escaped(v.name) + "</title>\n";
            if (v.region)
                mark += "<path" + Attribute("class", "ellipse")
                    + Attribute("d", path(ellipse(tip, *v.region)))
                    + Attribute("fill", mean ? colour : "none")
                    + (mean ? Attribute("fill-opacity", "0.15") : "") + Attribute("stroke", colour)
                    + Attribute("stroke-width", Number(mean ? m.line : 0.8))
                    + (mean ? "" : Attribute("stroke-opacity", "0.7")) + "/>\n";
            mark += svg::Line(P(cx), P(cy), P(x), P(y), colour, mean ? 1.6 * m.line : 0.9,
                              Attribute("class", "vector"));
            mark += svg::Circle(P(x), P(y), mean ? m.mark + 0.8 : m.mark * 0.7, colour,
                                Attribute("class", "tip"));
            return mark + "</g>\n";
        };
        for (const CosinorVector& v : g.subjects)
            out += draw(v, false);
        if (g.mean)
            out += draw(*g.mean, true);
    }
    out += "</g>\n";
    out += svg::Circle(P(cx), P(cy), 1.2, fig::Ink);

    const double below = cy + radius + 2.2 * m.tick + 4;
    out += svg::Text(P(cx), P(below + m.label),
                     "Acrophase: clock time (h), " + in.amplitudeName + " as radius", "middle", m.label);
    using Kind = fig::Key::Kind;
    std::vector<fig::Key> keys;
    for (std::size_t k = 0; k < in.groups.size(); ++k)
        keys.push_back({Kind::Line, fig::SeriesColour(k), in.groups[k].name});
    keys.push_back({Kind::Line, fig::Ink, "Subject, 95% region"});
    keys.push_back({Kind::Block, fig::Ink, "Group mean, 95% region", 0.15});
    const double left = in.size == FigureSize::Column85mm ? 10 : cx - radius;
    const fig::Placed legend = fig::Legend(keys, left, m.width - left, below + m.label + 6, m);
    return fig::Start(in.size, legend.bottom + 6, in.title, clip, "plot") + out + legend.svg + fig::End();
}

} // namespace korvel
