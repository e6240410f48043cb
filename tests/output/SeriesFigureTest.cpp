// The figure of a series in its own units: the values folded onto one period, the
// cosinor's curve and acrophase, or why there is no curve; and the bounded sample it draws.

#include "output/SeriesFigure.h"

#include "output/SvgText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace korvel {
namespace {

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// x of clock hours on the 0 to 24 h axis over x = 78 to 700.
std::string x(double hours)
{
    return svg::Number(78 + hours / 24 * (700 - 78));
}

SeriesFigureInput peakAt(double hours, Interval interval)
{
    SeriesFigureInput input;
    input.title = "week.csv:temperature";
    input.valueName = "Temp\xE9rature";
    for (int i = 0; i < 48; ++i)
        input.sample.add(6 + i, 36 + (i % 24) / 24.0); // two days from 06:00
    CosinorFit& fit = input.cosinor;
    fit.periodHours = 24;
    fit.n = 48;
    fit.coefficients = {36.5, 0.4 * std::cos(hours * std::numbers::pi / 12),
                        0.4 * std::sin(hours * std::numbers::pi / 12)};
    fit.amplitude = 0.4;
    fit.acrophaseHours = hours;
    fit.acrophaseInterval = interval;
    input.note = "Phase search not run: not evenly spaced";
    return input;
}

TEST(SeriesFigure, DrawsTheValuesTheCurveAndTheAcrophaseWithinOnePeriod)
{
    const std::string svg = SeriesFigureSvg(peakAt(6, {5, 7}));
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_TRUE(holds(svg, ">Time of day (h)</text>"));
    EXPECT_TRUE(holds(svg, ">Temp\xEF\xBF\xBDrature</text>")) << "the column's name, as UTF-8";
    EXPECT_TRUE(holds(svg, ">Data (48 values)</text>"));
    EXPECT_TRUE(holds(svg, ">Least-squares cosinor</text>"));
    EXPECT_TRUE(holds(svg, ">Cosinor acrophase, 95% CI</text>"));
    EXPECT_TRUE(holds(svg, ">Phase search not run: not evenly spaced</text>"));
    // 48 markers, folded: the value of 06:00 on both days at x of 6 h.
    EXPECT_EQ(count(svg, "<circle cx=\"" + x(6) + "\""), 2u + 1) << "and the acrophase's mark";
    EXPECT_TRUE(holds(svg, "<line x1=\"" + x(6) + "\" y1=\"44\" x2=\"" + x(6) + "\" y2=\"330\""));
    EXPECT_TRUE(holds(svg, "<line x1=\"" + x(5) + "\" y1=\"58\" x2=\"" + x(7) + "\" y2=\"58\""));
    EXPECT_EQ(count(svg, "<polyline"), 1u);
    for (const char* tick : {">36</text>", ">36.2</text>", ">36.8</text>"})
        EXPECT_TRUE(holds(svg, tick)) << tick;
}

// An interval that passes midnight is drawn on both sides, its ends where they fall.
TEST(SeriesFigure, AnIntervalAcrossMidnightIsDrawnOnBothSides)
{
    const std::string svg = SeriesFigureSvg(peakAt(23, {22, 25}));
    EXPECT_TRUE(holds(svg, "<line x1=\"" + x(22) + "\" y1=\"58\" x2=\"700\" y2=\"58\""));
    EXPECT_TRUE(holds(svg, "<line x1=\"78\" y1=\"58\" x2=\"" + x(1) + "\" y2=\"58\""));
    EXPECT_TRUE(holds(svg, "<line x1=\"" + x(22) + "\" y1=\"52\""));
    EXPECT_TRUE(holds(svg, "<line x1=\"" + x(1) + "\" y1=\"52\""));
    const std::string early = SeriesFigureSvg(peakAt(0.5, {-1, 2}));
    EXPECT_TRUE(holds(early, "<line x1=\"" + x(23) + "\" y1=\"58\" x2=\"700\" y2=\"58\""));
    EXPECT_TRUE(holds(early, "<line x1=\"78\" y1=\"58\" x2=\"" + x(2) + "\" y2=\"58\""));
}

TEST(SeriesFigure, WithoutACosinorSaysWhyThereIsNoCurve)
{
    SeriesFigureInput input = peakAt(6, {5, 7});
    input.cosinor = CosinorFit{};
    input.cosinor.undeterminedReason = "fewer than 4 values";
    const std::string svg = SeriesFigureSvg(input);
    EXPECT_TRUE(holds(svg, ">No cosinor curve: fewer than 4 values</text>"));
    EXPECT_FALSE(holds(svg, "<polyline"));
    EXPECT_FALSE(holds(svg, "cosinor</text>"));
    EXPECT_EQ(count(svg, "<circle"), 48u + 1) << "the values and the legend's marker";

    // One value, or values all equal: an axis around it.
    input.sample = SeriesSample{};
    input.sample.add(3, 5);
    EXPECT_TRUE(holds(SeriesFigureSvg(input), ">Data (1 value)</text>"));
}

TEST(SeriesFigure, OtherPeriodsRunTheAxisOverThatPeriod)
{
    SeriesFigureInput input = peakAt(6, {5, 7});
    input.periodHours = 12.5;
    input.cosinor.periodHours = 12.5;
    const std::string svg = SeriesFigureSvg(input);
    EXPECT_TRUE(holds(svg, ">Clock time within the period of 12.5 h (h)</text>"));
    EXPECT_TRUE(holds(svg, ">12</text>"));
    EXPECT_FALSE(holds(svg, ">14</text>"));
}

// The sample keeps every stride-th value, evenly spread, and never more than its capacity.
TEST(SeriesSample, ThinsEvenlyAndKeepsTheExtremesOfEveryValue)
{
    SeriesSample sample(4);
    for (int i = 0; i < 10; ++i)
        sample.add(i, i == 7 ? -3 : i);
    EXPECT_EQ(sample.offered(), 10);
    EXPECT_EQ(sample.stride(), 4);
    ASSERT_EQ(sample.points().size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(sample.points()[k].clockHours, 4.0 * static_cast<double>(k));
    EXPECT_EQ(sample.lowest(), -3);
    EXPECT_EQ(sample.highest(), 9);

    SeriesSample large;
    for (int i = 0; i < 100000; ++i)
        large.add(i / 60.0, i);
    EXPECT_LE(large.points().size(), 4000u);
    EXPECT_GE(large.points().size(), 2000u);
    EXPECT_EQ(large.points().size(),
              static_cast<std::size_t>((100000 + large.stride() - 1) / large.stride()));
}

} // namespace
} // namespace korvel
