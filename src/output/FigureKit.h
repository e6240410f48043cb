#pragma once
// What the journal figures (actogram, periodogram, profile, cosinor clock, acrophase
// forest) share: the two page widths, the Okabe–Ito palette, linear scales, ticks, axes,
// a legend that wraps to the page, and the document around them. Lengths are SVG user
// units of 1/4 mm; the svg element states its size in millimetres, so a figure prints
// at 85 or 180 mm wide whatever the viewer. Text stays text in generic font families.

#include <string>
#include <vector>

namespace korvel {

enum class FigureSize
{
    Column85mm, // one journal column, 85 mm wide
    Page180mm // a whole page width, 180 mm
};

namespace fig {

inline constexpr double UnitsPerMm = 4;

struct Metrics
{
    double width; // page width in units
    double tick; // font size of tick labels and legend text
    double label; // font size of axis titles
    double line; // width of a data line
    double mark; // radius of a data marker
};
Metrics MetricsOf(FigureSize size);

// Okabe & Ito (2008), "Color Universal Design": distinguishable with every common colour
// vision deficiency. The i-th colour for the i-th series, cycling; yellow comes last
// since it is faint on white.
const char* SeriesColour(std::size_t i);
inline constexpr const char* Ink = "#000000";
inline constexpr const char* GridGrey = "#e6e6e6";
inline constexpr const char* MissingGrey = "#c8c8c8";

// A coordinate rounded to 1/100 unit: enough for print, short text.
double P(double value);

// Data [low, high] onto units [from, to] (to may be less than from, as for y).
struct Scale
{
    double low;
    double high;
    double from;
    double to;
    double operator()(double value) const { return from + (value - low) / (high - low) * (to - from); }
};

struct Box
{
    double left;
    double top;
    double right;
    double bottom;
};

struct Tick
{
    double at;
    std::string label;
};
// At most `most` intervals of 1, 2 or 5 times a power of ten, labelled to the step.
std::vector<Tick> ValueTicks(double low, double high, int most);
// Clock hours at steps of 1, 2, 3, 4, 6 or 12 h, labelled as times of day modulo the
// period; a last tick at a whole period after the first is written as the period (24).
std::vector<Tick> ClockTicks(double low, double high, int most, double period = 24);

// value written to `digits` significant digits, no exponent.
std::string Significant(double value, int digits);

// Width of text in units, estimated from its code points at 0.58 em each (DejaVu Sans,
// Liberation Sans and Arial average about that), so labels can be kept apart.
double TextWidth(const std::string& text, double size);

// Tick marks, labels, light grid lines across the box and the title below/left of it.
std::string BottomAxis(const Box& box, const Scale& x, const std::vector<Tick>& ticks,
                       const std::string& title, const Metrics& m, bool grid = true);
std::string LeftAxis(const Box& box, const Scale& y, const std::vector<Tick>& ticks, const std::string& title,
                     const Metrics& m, bool grid = true);
// Room the left axis needs: the widest tick label, the gap and the rotated title.
double LeftAxisRoom(const std::vector<Tick>& ticks, const Metrics& m);
std::string Border(const Box& box);
std::string Rect(double x, double y, double w, double h, const char* fill, const std::string& extra = {});

struct Key
{
    enum class Kind
    {
        Line,
        Dashed,
        Marker,
        Block, // a filled square, for an area
        Interval, // a dot on an interval bar
        Diamond // a filled diamond
    };
    Kind kind;
    const char* colour;
    std::string text;
    double opacity = 1; // of a Block
};
struct Placed
{
    std::string svg;
    double bottom; // the lowest unit used
};
// Keys in rows from left to right, a new row when the next would pass `right`.
Placed Legend(const std::vector<Key>& keys, double left, double right, double top, const Metrics& m);

// The document: declaration, svg element of the page's width and `height` units in mm, the
// escaped title as <title>, the clip path `clipId` of clip, the white page; and its end.
std::string Start(FigureSize size, double height, const std::string& title, const Box& clip,
                  const std::string& clipId = "plot");
std::string End();

} // namespace fig
} // namespace korvel

namespace korvel::fig {

// The pieces of the circular interval [low, high] (clock hours; high < low, or high past
// the period, for an interval that passes midnight) within the window [from, to] of at
// most one period. An end that is the window's edge rather than the interval's is flagged,
// so it is drawn open.
struct Piece
{
    double low;
    double high;
    bool lowIsEnd;
    bool highIsEnd;
};
std::vector<Piece> WrappedPieces(double low, double high, double from, double to, double period);

// `hours` moved by whole periods into [from, from + period).
double IntoWindow(double hours, double from, double period);

} // namespace korvel::fig
