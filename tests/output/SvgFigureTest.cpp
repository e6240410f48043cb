// The figure written from an analysis: axes, labels, legend, title, and the cosinor's
// curve and acrophase when one is given.

#include "output/SvgFigure.h"

#include "output/SvgText.h"

#include <gtest/gtest.h>
#include <string>

namespace korvel {
namespace {

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

FigureInput hourlyFigure()
{
    FigureInput input;
    input.title = "rat <7> & co.txt";
    // Two markers and a two-point wave, in the window's twips.
    GraphPrimitive marker;
    marker.kind = GraphPrimitive::Kind::Circle;
    marker.x1 = 80;
    marker.y1 = 1550;
    marker.radius = 30;
    GraphPrimitive other = marker;
    other.x1 = 2955;
    other.y1 = 50;
    GraphPrimitive wave;
    wave.kind = GraphPrimitive::Kind::Point;
    wave.x1 = 80;
    wave.y1 = 800;
    wave.colour = ColourRed;
    GraphPrimitive waveLine = wave;
    waveLine.kind = GraphPrimitive::Kind::Line;
    waveLine.x2 = 2000;
    waveLine.y2 = 300;
    input.graph = {marker, other, wave, waveLine};
    input.scale = {0, 24, -1.5, 2};
    return input;
}

CosinorFit peakAtSix()
{
    CosinorFit fit;
    fit.periodHours = 24;
    fit.n = 24;
    fit.coefficients = {10, 0, 3}; // peak at 6 h from (beta, gamma) = (0, 3)
    fit.amplitude = 3;
    fit.acrophaseHours = 6;
    fit.acrophaseInterval = Interval{5, 7};
    return fit;
}

TEST(SvgFigure, HasTitleAxesAndLegend)
{
    const std::string svg = FigureToSvg(hourlyFigure());
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg "
                        "xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"",
                        0),
              0u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_TRUE(holds(svg, "<title>rat &lt;7&gt; &amp; co.txt</title>"));
    EXPECT_TRUE(holds(svg, ">rat &lt;7&gt; &amp; co.txt</text>"));
    EXPECT_TRUE(holds(svg, ">Clock time (h)</text>"));
    EXPECT_TRUE(holds(svg, ">Standardised value (z-score)</text>"));
    // Clock ticks every 2 h from 0 to 24; the value ticks cover the data.
    for (const char* tick :
         {">0</text>", ">12</text>", ">22</text>", ">24</text>", ">-1</text>", ">2</text>"})
        EXPECT_TRUE(holds(svg, tick)) << tick;
    EXPECT_TRUE(holds(svg, ">Data (z-scores)</text>"));
    EXPECT_TRUE(holds(svg, ">Phase-search wave</text>"));
    EXPECT_FALSE(holds(svg, "cosinor"));
    EXPECT_TRUE(holds(svg, "<polyline")); // the wave's points joined
}

TEST(SvgFigure, CosinorCurveAndAcrophaseInterval)
{
    FigureInput input = hourlyFigure();
    input.cosinor = FigureCosinor{peakAtSix(), {10, 2}};
    std::string svg = FigureToSvg(input);
    EXPECT_TRUE(holds(svg, ">Least-squares cosinor</text>"));
    EXPECT_TRUE(holds(svg, ">Cosinor acrophase, 95% CI</text>"));
    // The plot spans 0 to 24 h over x = 78 to 700: the peak at 6 h, its interval 5 to 7 h.
    EXPECT_TRUE(holds(svg, "<line x1=\"233.5\" y1=\"44\" x2=\"233.5\""));
    EXPECT_TRUE(holds(svg, "<line x1=\"207.58333333333334\" y1=\"58\" x2=\"259.4166666666667\" y2=\"58\""));

    input.cosinor->fit.acrophaseInterval.reset();
    svg = FigureToSvg(input);
    EXPECT_TRUE(holds(svg, ">Cosinor acrophase (CI undetermined)</text>"));
    EXPECT_FALSE(holds(svg, "y1=\"58\" x2=\"259.4166666666667\""));
}

// A first point at 20 h: the axis runs 20 to 44 h, labelled as clock times, and the peak
// at 6 h is marked on the next day, at 30 h.
TEST(SvgFigure, ClockLabelsPastMidnightAndThePeakWithinTheAxis)
{
    FigureInput input = hourlyFigure();
    input.scale.firstClockHours = 20;
    input.cosinor = FigureCosinor{peakAtSix(), {10, 2}};
    const std::string svg = FigureToSvg(input);
    for (const char* tick : {">20</text>", ">24</text>", ">4</text>", ">16</text>"})
        EXPECT_TRUE(holds(svg, tick)) << tick;
    EXPECT_FALSE(holds(svg, ">44</text>"));
    const double x = 78 + (30.0 - 20) / 24 * (700 - 78);
    EXPECT_TRUE(holds(svg, "<line x1=\"" + svg::Number(x) + "\" y1=\"44\"")) << svg::Number(x);
}

// Text is always well-formed UTF-8: valid text as it is, each ill-formed piece one U+FFFD
// (Unicode's maximal subparts), control characters XML does not allow left out.
TEST(SvgText, EscapedIsWellFormedUtf8)
{
    const std::string fffd = "\xEF\xBF\xBD";
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {
        {"Temp\xC3\xA9rature \xE2\x84\x83 \xF0\x9F\x90\x80",
         "Temp\xC3\xA9rature \xE2\x84\x83 \xF0\x9F\x90\x80"},
        {"a<b>&\"c\"", "a&lt;b&gt;&amp;&quot;c&quot;"},
        {"tab\tline\ncr\r bell\x07 nul" + std::string(1, '\0') + ".", "tab\tline\ncr\r bell nul."},
        {"Temp\xE9rature", "Temp" + fffd + "rature"}, // Latin-1
        {"\xE9\xE8", fffd + fffd},
        {"cut \xE2\x84", "cut " + fffd}, // a sequence cut at the end
        {"\xE2\x84x", fffd + "x"},
        {"\xC0\xAF \xE0\x80\xAF", fffd + fffd + " " + fffd + fffd + fffd}, // overlong forms
        {"\xED\xA0\x80", fffd + fffd + fffd}, // a surrogate
        {"\xF4\x90\x80\x80 \xF8", fffd + fffd + fffd + fffd + " " + fffd}, // past U+10FFFF
        {"\xEF\xBF\xBE\xEF\xBF\xBF", fffd + fffd}, // U+FFFE, U+FFFF
        {"\x80\xBF", fffd + fffd}, // lone continuation bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(svg::Escaped(c.in), c.out) << c.in;
}

TEST(SvgFigure, ALatin1TitleIsWrittenAsUtf8)
{
    FigureInput input = hourlyFigure();
    input.title = "Temp\xE9rature.txt";
    const std::string svg = FigureToSvg(input);
    EXPECT_TRUE(holds(svg, "<title>Temp\xEF\xBF\xBDrature.txt</title>"));
    EXPECT_FALSE(holds(svg, "\xE9r"));
}

} // namespace
} // namespace korvel
