#include "output/ProfileFigure.h"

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

constexpr int Steps = 240;

struct Band
{
    double mid;
    double half; // 0 without a covariance
};

Band bandAt(const ProfileCosinor& c, double hours, double period)
{
    const double w = 2 * std::numbers::pi * hours / period;
    const std::array<double, 3> g{1, std::cos(w), std::sin(w)};
    double variance = 0;
    if (c.covariance)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                variance += g[i] * (*c.covariance)[3 * i + j] * g[j];
    return {c.mesor + c.beta * g[1] + c.gamma * g[2], c.critical * std::sqrt(std::max(variance, 0.0))};
}

std::string points(const std::vector<std::pair<double, double>>& list)
{
    std::string text;
    for (const auto& [x, y] : list)
        text += (text.empty() ? "" : " ") + Number(P(x)) + "," + Number(P(y));
    return text;
}

} // namespace

std::string ProfileSvg(const ProfileFigureInput& in)
{
    const double period = in.periodHours;
    if (!(period > 0) || !std::isfinite(period))
        throw std::invalid_argument("profile: the period must be a positive number of hours");
    if (in.curves.empty())
        throw std::invalid_argument("profile: no curve to draw");
    const fig::Metrics m = fig::MetricsOf(in.size);

    double low = INFINITY;
    double high = -INFINITY;
    const auto take = [&](double v) {
        if (std::isfinite(v))
            low = std::min(low, v), high = std::max(high, v);
    };
    std::size_t marks = 0;
    for (const ProfileCurve& c : in.curves) {
        for (const ProfilePoint& p : c.points) {
            const double se = std::isfinite(p.se) ? p.se : 0;
            take(p.value - se), take(p.value + se);
        }
        if (c.cosinor)
            for (int i = 0; i <= Steps; ++i) {
                const Band b = bandAt(*c.cosinor, period * i / Steps, period);
                take(b.mid - b.half), take(b.mid + b.half);
            }
        marks += c.acrophase ? 1 : 0;
    }
    if (!(high > low)) {
        const double half = std::isfinite(low) && low != 0 ? std::abs(low) * 0.05 : 1;
        low = (std::isfinite(low) ? low : 0) - half;
        high = low + 2 * half;
    }
    const double plotHeight = in.size == FigureSize::Column85mm ? 210 : 330;
    const double markRow = 1.1 * m.tick;
    const double reserved = 6 + markRow * static_cast<double>(marks);
    const double pad = 0.05 * (high - low);
    low -= pad;
    high += pad;
    const double yTop = high + (high - low) * reserved / (plotHeight - reserved);
    const auto yTicks = fig::ValueTicks(low, high, 8);
    const fig::Box box{fig::LeftAxisRoom(yTicks, m) + 4, 8, m.width - 12, 8 + plotHeight};
    const fig::Scale x{0, period, box.left, box.right};
    const fig::Scale y{low, yTop, box.bottom, box.top};

    std::string out;
    out += fig::LeftAxis(box, y, yTicks, in.valueName, m);
    out += fig::BottomAxis(box, x,
                           fig::ClockTicks(0, period, in.size == FigureSize::Column85mm ? 8 : 12, period),
                           period == 24 ? "Time of day (h)" : "Time in the cycle (h)", m);
    out += "<g clip-path=\"url(#plot)\">\n";
    std::size_t row = 0;
    bool anyBand = false;
    bool anySe = false;
    for (std::size_t k = 0; k < in.curves.size(); ++k) {
        const ProfileCurve& c = in.curves[k];
        const char* colour = fig::SeriesColour(k);
        if (c.cosinor) {
            std::vector<std::pair<double, double>> mid;
            std::vector<std::pair<double, double>> upper;
            std::vector<std::pair<double, double>> lower;
            for (int i = 0; i <= Steps; ++i) {
                const double h = period * i / Steps;
                const Band b = bandAt(*c.cosinor, h, period);
                mid.emplace_back(x(h), y(b.mid));
                upper.emplace_back(x(h), y(b.mid + b.half));
                lower.emplace_back(x(h), y(b.mid - b.half));
            }
            if (c.cosinor->covariance) {
                anyBand = true;
                upper.insert(upper.end(), lower.rbegin(), lower.rend());
                out += "<polygon" + Attribute("class", "band") + Attribute("points", points(upper))
                    + Attribute("fill", colour) + Attribute("fill-opacity", "0.18") + "/>\n";
            }
            std::string line = svg::Polyline(mid, colour, m.line);
            line.insert(line.size() - 3, Attribute("class", "cosinor"));
            out += line;
        }
        for (const ProfilePoint& p : c.points) {
            if (!std::isfinite(p.value))
                continue;
            const double px = P(x(fig::IntoWindow(p.clockHours, 0, period)));
            if (std::isfinite(p.se) && p.se > 0) {
                anySe = true;
                out += svg::Line(px, P(y(p.value - p.se)), px, P(y(p.value + p.se)), colour, 1,
                                 Attribute("class", "se"));
            }
            out += svg::Circle(px, P(y(p.value)), m.mark, colour, Attribute("class", "point"));
        }
        if (c.acrophase) {
            const double ry = box.top + 6 + markRow * (static_cast<double>(row++) + 0.5);
            if (c.acrophase->interval)
                for (const fig::Piece& piece : fig::WrappedPieces(
                         c.acrophase->interval->first, c.acrophase->interval->second, 0, period, period)) {
                    out += svg::Line(P(x(piece.low)), P(ry), P(x(piece.high)), P(ry), colour, m.line,
                                     Attribute("class", "acrophase-interval"));
                    for (const auto& [end, isEnd] :
                         {std::pair{piece.low, piece.lowIsEnd}, {piece.high, piece.highIsEnd}})
                        if (isEnd)
                            out += svg::Line(P(x(end)), P(ry - 3), P(x(end)), P(ry + 3), colour, m.line);
                }
            const double ax = P(x(fig::IntoWindow(c.acrophase->hours, 0, period)));
            out += svg::Circle(ax, P(ry), m.mark + 0.4, colour, Attribute("class", "acrophase"));
            out += svg::Line(ax, P(ry + m.mark), ax, P(box.bottom), colour, 0.7,
                             Attribute("stroke-dasharray", "2,2"));
        }
    }
    out += "</g>\n";
    out += fig::Border(box);

    using Kind = fig::Key::Kind;
    std::vector<fig::Key> keys;
    for (std::size_t k = 0; k < in.curves.size(); ++k)
        keys.push_back({in.curves[k].cosinor ? Kind::Line : Kind::Marker, fig::SeriesColour(k),
                        in.curves[k].name.empty() ? "Series " + std::to_string(k + 1) : in.curves[k].name});
    keys.push_back({Kind::Marker, fig::Ink, in.means ? (anySe ? "Cycle mean ± SE" : "Cycle mean") : "Value"});
    if (anyBand)
        keys.push_back({Kind::Block, fig::Ink, "Cosinor, 95% band", 0.18});
    if (marks > 0)
        keys.push_back({Kind::Interval, fig::Ink, "Acrophase, 95% CI"});
    const fig::Placed legend = fig::Legend(keys, box.left, box.right, box.bottom + 14 + m.tick + m.label, m);
    return fig::Start(in.size, legend.bottom + 6, in.title, box) + out + legend.svg + fig::End();
}

} // namespace korvel
