#pragma once
// The pieces the figures share: the page and plot area in CSS pixels, the mapping of a
// plot's data onto it, tick steps and labels, and the SVG elements they are drawn with.
// The same numbers give the same text.

#include <string>
#include <utility>
#include <vector>

namespace korvel::svg {

inline constexpr double Width = 720;
inline constexpr double Height = 440;
inline constexpr double PlotLeft = 78;
inline constexpr double PlotRight = 700;
inline constexpr double PlotTop = 44;
inline constexpr double PlotBottom = 330;
inline constexpr const char* Font = "DejaVu Sans, Liberation Sans, Arial, sans-serif";
inline constexpr const char* Black = "#000000";
inline constexpr const char* Red = "#d62728";
inline constexpr const char* Blue = "#1f5fbf";
inline constexpr const char* Grid = "#e4e4e4";

struct Range
{
    double low = 0;
    double high = 1;
};

// Maps hours (x) and values (y) onto the plot area.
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

// A tick step of 1, 2 or 5 times a power of ten giving at most `most` intervals; for clock
// hours the steps of a clock (1, 2, 3, 4, 6, 12, 24 h) where the span allows.
double TickStep(double span, int most, bool clock);
// The multiples of step within range.
std::vector<double> Ticks(const Range& range, double step);
// A tick label: at most three decimals, no noise digits; clock hours as times of day,
// midnight after the start written 24.
std::string TickLabel(double value, bool clock);

std::string Text(double x, double y, const std::string& content, const char* anchor, double size = 12,
                 const std::string& extra = {});
std::string Line(double x1, double y1, double x2, double y2, const char* colour, double width,
                 const std::string& extra = {});
// Points rounded to 1/100 px, joined.
std::string Polyline(const std::vector<std::pair<double, double>>& points, const char* colour, double width);
std::string Circle(double x, double y, double r, const char* colour, const std::string& extra = {});

// The legend below the axis title, in two columns from the left, row after row.
struct LegendItem
{
    enum class Swatch
    {
        Marker, // a black data marker
        Line, // a line of the colour
        Interval // the acrophase mark of the colour: a dot on an interval bar
    };
    Swatch swatch;
    const char* colour;
    std::string text;
};
inline constexpr double LegendTop = Height - 34; // baseline of the first row
inline constexpr double LegendRow = 20;
std::string Legend(const std::vector<LegendItem>& items);

// Grid, ticks and labels of both axes, the plot's border and the two axis titles.
struct AxisTexts
{
    std::string x = "Clock time (h)";
    std::string y = "Standardised value (z-score)";
    bool clockTicks = true; // hour ticks labelled as clock times
    // Value ticks labelled to their step's precision rather than to three decimals.
    bool valuesToStep = false;
};
std::string Axes(const Frame& frame, const AxisTexts& texts = {});

// The document around body: the XML declaration, the svg element of the given height,
// the title (escaped), the clip path "plot" of the plot area, the white page and the
// title text on it.
std::string DocumentStart(const std::string& title, double height = Height);
std::string DocumentEnd();

} // namespace korvel::svg
