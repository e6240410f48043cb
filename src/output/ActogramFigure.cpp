#include "output/ActogramFigure.h"

#include "output/SvgPlot.h"
#include "output/SvgText.h"
#include "state/NumberFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <tuple>

namespace korvel {

namespace {

using fig::P;
using svg::Attribute;
using svg::Number;

constexpr const char* MaskedBlue = "#56B4E9";
constexpr const char* MaskedBars = "#7f7f7f";
constexpr const char* BandColour = "#E69F00";
constexpr int BandLevels = 8;

std::string dateText(const CivilDate& first, int dayOffset)
{
    using namespace std::chrono;
    const year_month_day start{year{first.year}, month{first.month}, day{first.day}};
    const year_month_day date{sys_days{start} + days{dayOffset}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

void check(const ActogramInput& in)
{
    using namespace std::chrono;
    if (!year_month_day{year{in.firstDate.year}, month{in.firstDate.month}, day{in.firstDate.day}}.ok())
        throw std::invalid_argument("actogram: the first date is not a calendar date");
    if (!(in.epochMinutes > 0) || !std::isfinite(in.epochMinutes))
        throw std::invalid_argument("actogram: the epoch length must be a positive number of minutes");
    if (!(in.firstClockHours >= 0 && in.firstClockHours < 24))
        throw std::invalid_argument("actogram: the first epoch's clock time must be in [0, 24) h");
    if (!in.masked.empty() && in.masked.size() != in.values.size())
        throw std::invalid_argument("actogram: " + std::to_string(in.masked.size()) + " mask flags for "
                                    + std::to_string(in.values.size()) + " epochs");
    if (in.band && in.band->values.size() != in.values.size())
        throw std::invalid_argument("actogram: " + std::to_string(in.band->values.size()) + " "
                                    + in.band->name + " values for " + std::to_string(in.values.size())
                                    + " epochs");
}

// Bars of consecutive epochs as one outline: up to each value, along, and down at a gap.
class StepPath
{
public:
    explicit StepPath(double base)
        : m_base(P(base))
    {
    }
    void add(std::size_t epoch, double x0, double x1, double y)
    {
        if (!m_open || epoch != m_next)
            close(), m_d += "M" + Number(P(x0)) + " " + Number(m_base);
        m_d += "V" + Number(P(y)) + "H" + Number(P(x1));
        m_open = true;
        m_next = epoch + 1;
    }
    void close()
    {
        if (m_open)
            m_d += "V" + Number(m_base) + "Z";
        m_open = false;
    }
    std::string svg(const char* fill, const std::string& role)
    {
        close();
        return m_d.empty()
            ? std::string{}
            : "<path" + Attribute("class", role) + Attribute("d", m_d) + Attribute("fill", fill) + "/>\n";
    }

private:
    double m_base;
    std::string m_d;
    bool m_open = false;
    std::size_t m_next = 0;
};

// Consecutive epochs of one kind as one block.
class Runs
{
public:
    void add(std::size_t epoch, double x0, double x1, int kind)
    {
        if (kind != m_kind || epoch != m_next) {
            flush();
            m_x0 = x0;
        }
        m_kind = kind;
        m_x1 = x1;
        m_next = epoch + 1;
    }
    void gap() { flush(), m_kind = -1; }
    // Blocks ended so far as (kind, x0, x1).
    std::vector<std::tuple<int, double, double>> done;

private:
    void flush()
    {
        if (m_kind >= 0)
            done.emplace_back(m_kind, m_x0, m_x1);
        m_kind = -1;
    }
    int m_kind = -1;
    double m_x0 = 0;
    double m_x1 = 0;
    std::size_t m_next = 0;
};

} // namespace

std::string ActogramSvg(const ActogramInput& in)
{
    check(in);
    const fig::Metrics m = fig::MetricsOf(in.size);
    const std::size_t n = in.values.size();
    const double epochHours = in.epochMinutes / 60;
    const double span = in.doublePlotted ? 48 : 24;
    const double endHours = in.firstClockHours + static_cast<double>(n) * epochHours;
    const int days = n == 0 ? 1 : static_cast<int>(std::ceil(endHours / 24 - 1e-9));

    double top = 0;
    for (const double v : in.values)
        if (std::isfinite(v))
            top = std::max(top, v);
    const double scaleMax = std::isfinite(in.scaleMax) && in.scaleMax > 0 ? in.scaleMax : top > 0 ? top : 1;
    double bandTop = 0;
    if (in.band)
        for (const double v : in.band->values)
            if (std::isfinite(v))
                bandTop = std::max(bandTop, in.band->logScale ? std::log10(1 + std::max(v, 0.0)) : v);

    const double rowHeight = in.size == FigureSize::Column85mm ? 13 : 17;
    const double bandHeight = in.band ? 0.28 * rowHeight : 0;
    const double barHeight = rowHeight - bandHeight - 1.5;
    const fig::Box box{fig::TextWidth("0000-00-00", m.tick) + 10, 6 + 1.4 * m.tick, m.width - 10,
                       6 + 1.4 * m.tick + rowHeight * days};
    const fig::Scale x{0, span, box.left, box.right};

    std::string body;
    body += svg::Text(P(box.left - 6), P(box.top - 0.5 * m.tick), in.datesKnown ? "Date" : "Day", "end",
                      m.tick, Attribute("font-weight", "bold"));
    std::string blocks;
    std::string bars;
    std::string bandBlocks;
    for (int row = 0; row < days; ++row) {
        const double rowTop = box.top + rowHeight * row;
        const double base = rowTop + 1.5 + barHeight;
        body += svg::Text(P(box.left - 6), P(rowTop + 0.5 * rowHeight + 0.35 * m.tick),
                          in.datesKnown ? dateText(in.firstDate, row) : std::to_string(row + 1), "end",
                          m.tick);
        body += svg::Line(P(box.left), P(base), P(box.right), P(base), fig::GridGrey, 0.6);
        StepPath valid(base);
        StepPath hidden(base);
        Runs kinds; // 0 missing, 1 masked
        Runs shades; // the band's level, or BandLevels + 1 for missing
        const double from = 24.0 * row;
        const double first = std::max(0.0, std::ceil((from - in.firstClockHours) / epochHours - 1e-9));
        for (auto i = static_cast<std::size_t>(first); i < n; ++i) {
            const double t = in.firstClockHours + static_cast<double>(i) * epochHours - from;
            if (t >= span - 1e-9)
                break;
            const double x0 = x(t);
            const double x1 = x(std::min(t + epochHours, span));
            const double v = in.values[i];
            const bool isMasked = !in.masked.empty() && in.masked[i];
            if (!std::isfinite(v))
                kinds.add(i, x0, x1, 0);
            else if (isMasked)
                kinds.add(i, x0, x1, 1);
            else
                kinds.gap();
            if (std::isfinite(v)) {
                const double y = base - barHeight * std::clamp(v / scaleMax, 0.0, 1.0);
                (isMasked ? hidden : valid).add(i, x0, x1, y);
            }
            if (in.band) {
                const double b = in.band->values[i];
                if (!std::isfinite(b)) {
                    shades.add(i, x0, x1, BandLevels + 1);
                } else {
                    const double s = in.band->logScale ? std::log10(1 + std::max(b, 0.0)) : b;
                    const int level = bandTop > 0
                        ? static_cast<int>(std::ceil(BandLevels * std::clamp(s / bandTop, 0.0, 1.0)))
                        : 0;
                    shades.add(i, x0, x1, level);
                }
            }
        }
        kinds.gap();
        shades.gap();
        for (const auto& [kind, x0, x1] : kinds.done)
            blocks
                += fig::Rect(x0, rowTop + 1.5, x1 - x0, barHeight, kind == 0 ? fig::MissingGrey : MaskedBlue,
                             Attribute("class", kind == 0 ? "missing" : "masked")
                                 + (kind == 1 ? Attribute("fill-opacity", "0.35") : std::string{}));
        bars += valid.svg(fig::Ink, "bars") + hidden.svg(MaskedBars, "masked-bars");
        for (const auto& [level, x0, x1] : shades.done) {
            if (level == 0)
                continue;
            const bool missing = level > BandLevels;
            bandBlocks
                += fig::Rect(x0, base, x1 - x0, bandHeight, missing ? fig::MissingGrey : BandColour,
                             Attribute("class", "band")
                                 + (missing ? std::string{}
                                            : Attribute("fill-opacity", Number(double(level) / BandLevels))));
        }
        if (in.band)
            body += fig::Rect(box.left, base, box.right - box.left, bandHeight, "none",
                              Attribute("stroke", fig::GridGrey) + Attribute("stroke-width", "0.5"));
    }
    if (in.doublePlotted)
        body += svg::Line(P(x(24)), P(box.top), P(x(24)), P(box.bottom), fig::Ink, 0.6,
                          Attribute("stroke-dasharray", "2,2"));

    std::string out;
    out += blocks + bandBlocks + bars + body;
    out += fig::BottomAxis(box, x, fig::ClockTicks(0, span, in.size == FigureSize::Column85mm ? 8 : 16),
                           "Clock time (h)", m, false);
    out += fig::Border(box);

    using Kind = fig::Key::Kind;
    std::vector<fig::Key> keys{
        {Kind::Block, fig::Ink, in.valueName + ", full height " + fig::Significant(scaleMax, 4)}};
    keys.push_back({Kind::Block, fig::MissingGrey, "Missing"});
    if (!in.masked.empty())
        keys.push_back({Kind::Block, MaskedBlue, "Masked", 0.35});
    if (in.band) {
        const std::string unit = in.band->unit.empty() ? "" : " " + in.band->unit;
        const double bandMax = in.band->logScale ? std::pow(10, bandTop) - 1 : bandTop;
        keys.push_back({Kind::Block, BandColour,
                        in.band->name + " (band), 0 to " + fig::Significant(bandMax, 3) + unit
                            + (in.band->logScale ? ", log scale" : "")});
    }
    const double legendTop = box.bottom + 14 + m.tick + m.label;
    const fig::Placed legend = fig::Legend(keys, 6, box.right, legendTop, m);
    return fig::Start(in.size, legend.bottom + 6, in.title, box) + out + legend.svg + fig::End();
}

} // namespace korvel
