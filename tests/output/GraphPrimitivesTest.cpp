#include "output/GraphPrimitives.h"

#include "../analysis/HourlyCosine.h"
#include "state/Errors.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace korvel {
namespace {

using Kind = GraphPrimitive::Kind;
using testing::HourlyCosine;

struct Spot
{
    double x;
    double y;
};

// Where a primitive ends: the point, the centre of a circle, the far end of a line.
Spot endOf(const GraphPrimitive& p)
{
    return p.kind == Kind::Line ? Spot{p.x2, p.y2} : Spot{p.x1, p.y1};
}

PhaseFit fitFor(const AnalysisState& state, double periodHours, double intervalMinutes)
{
    PhaseFit fit;
    StartFit(state, periodHours, intervalMinutes, fit);
    FitPhase(state, fit);
    return fit;
}

// Values rising then falling (a tent), standardised; pointCount may carry a fraction.
AnalysisState tent(double pointCount)
{
    AnalysisState state;
    state.PointCount = pointCount;
    const long length = SeriesLength(pointCount);
    for (long j = 0; j < length; ++j)
        state.Values.at(j) = static_cast<double>(std::min(j, length - j));
    if (length == 0) { // an empty series cannot be standardised; the band is all that is drawn on
        state.MinValue = -1;
        state.MaxValue = 1;
        return state;
    }
    state.StandardiseValues();
    return state;
}

struct MarkerCase
{
    double pointCount;
    std::size_t markers;
    double radius; // 0: a trace of a point and then lines
};

void PrintTo(const MarkerCase& c, std::ostream* out)
{
    *out << c.pointCount << " values";
}

class Markers : public ::testing::TestWithParam<MarkerCase>
{
};

TEST_P(Markers, DependOnTheUnroundedCount)
{
    const MarkerCase c = GetParam();
    const AnalysisState state = tent(c.pointCount);
    const PhaseFit fit = fitFor(state, 24, 60);
    Graph graph;
    DrawDataMarkers(state, fit, graph);
    ASSERT_EQ(graph.size(), c.markers);
    for (std::size_t j = 0; j < graph.size(); ++j) {
        SCOPED_TRACE("marker " + std::to_string(j));
        const GraphPrimitive& marker = graph[j];
        EXPECT_EQ(marker.colour, ColourBlack);
        if (c.radius > 0) {
            EXPECT_EQ(marker.kind, Kind::Circle);
            EXPECT_EQ(marker.x1, 125.0 * static_cast<double>(j) + 80);
            EXPECT_EQ(marker.radius, c.radius);
        } else if (j == 0) {
            EXPECT_EQ(marker.kind, Kind::Point);
            EXPECT_EQ(marker.x1, 80);
        } else {
            EXPECT_EQ(marker.kind, Kind::Line);
            EXPECT_EQ(marker.x1, endOf(graph[j - 1]).x);
            EXPECT_EQ(marker.y1, endOf(graph[j - 1]).y);
            EXPECT_EQ(marker.x2, 125.0 * static_cast<double>(j) + 80);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, Markers,
                         ::testing::Values(MarkerCase{2.5, 2, 30}, MarkerCase{30, 30, 30},
                                           MarkerCase{30.5, 0, 0}, MarkerCase{31, 31, 20},
                                           MarkerCase{48, 48, 20}, MarkerCase{48.5, 48, 0},
                                           MarkerCase{49, 49, 0}, MarkerCase{0.5, 0, 0}));

TEST(GraphPrimitives, ATraceStepsBackInTimeWithAPoint)
{
    AnalysisState state;
    state.HasTimeMarks = true;
    state.PointCount = 50;
    for (long j = 0; j < 50; ++j) {
        state.Values.at(j) = static_cast<double>(j % 7);
        state.TimeMarks.at(j) = j < 30 ? 0.4 * static_cast<double>(j) : 0.4 * static_cast<double>(j - 25);
    }
    state.TimeMarks.at(31L) = state.TimeMarks.at(30L); // no step forward either
    state.MinValue = 0;
    state.MaxValue = 6;
    const PhaseFit fit = fitFor(state, 24, 60);
    Graph graph;
    DrawDataMarkers(state, fit, graph);
    ASSERT_EQ(graph.size(), 50u);
    EXPECT_EQ(graph[29].kind, Kind::Line);
    EXPECT_EQ(graph[30].kind, Kind::Point); // back from 11.6 h to 2.0 h
    EXPECT_EQ(graph[30].x1, 125.0 * state.TimeMarks.at(30L) + 80);
    EXPECT_EQ(graph[31].kind, Kind::Point); // the same time again
    ASSERT_EQ(graph[32].kind, Kind::Line); // the trace resumes from the last point
    EXPECT_EQ(graph[32].x1, graph[31].x1);
    EXPECT_EQ(graph[32].y1, graph[31].y1);
}

TEST(GraphPrimitives, ValuesSpanTheBandWhateverTheirSize)
{
    AnalysisState state;
    state.PointCount = 3;
    const double values[] = {12000, -5000, 0};
    for (long j = 0; j < 3; ++j)
        state.Values.at(j) = values[j];
    state.MinValue = -5000;
    state.MaxValue = 12000;
    PhaseFit fit;
    StartFit(state, 3, 60, fit); // one sample per 1000 twips
    Graph graph;
    DrawDataMarkers(state, fit, graph);
    ASSERT_EQ(graph.size(), 3u);
    EXPECT_DOUBLE_EQ(graph[0].y1, 50);
    EXPECT_EQ(graph[1].y1, 1550);
    EXPECT_DOUBLE_EQ(graph[2].y1, 1550 - 1500 * 5000.0 / 17000);
    EXPECT_EQ(graph[2].x1, 2080);
}

struct CurveCase
{
    double periodHours;
    double intervalMinutes;
    std::size_t positions;
    bool joined;
};

void PrintTo(const CurveCase& c, std::ostream* out)
{
    *out << c.periodHours << " h at " << c.intervalMinutes << " min";
}

class Curves : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P(Curves, AreJoinedBelowFiftySamplesPerPeriod)
{
    const CurveCase c = GetParam();
    const AnalysisState state = HourlyCosine();
    const PhaseFit fit = fitFor(state, c.periodHours, c.intervalMinutes);
    Graph graph;
    DrawFittedCurve(state, fit, graph);
    ASSERT_EQ(graph.size(), c.positions);
    if (graph.empty())
        return;
    EXPECT_EQ(graph.front().kind, Kind::Point); // never joined to the last marker
    for (std::size_t i = 1; i < graph.size(); ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        EXPECT_EQ(graph[i].colour, ColourRed);
        EXPECT_EQ(graph[i].kind, c.joined ? Kind::Line : Kind::Point);
        if (c.joined) {
            EXPECT_EQ(graph[i].x1, endOf(graph[i - 1]).x);
            EXPECT_EQ(graph[i].y1, endOf(graph[i - 1]).y);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SamplesPerPeriod, Curves,
                         ::testing::Values(CurveCase{49.9, 60, 489, true}, // 0 .. 48.8 by tenths
                                           CurveCase{50, 60, 490, false}, // 49.0 is overshot by the sum
                                           CurveCase{5, 6, 50, false}, // one point per sample
                                           CurveCase{0.5, 60, 0, true})); // less than one sample: no grid

TEST(GraphPrimitives, HourlyCosineDrawsMarkersThenTheCurveOverOnePeriod)
{
    const AnalysisState state = HourlyCosine();
    const PhaseFit fit = fitFor(state, 24, 60);
    const Graph graph = DrawGraph(state, fit);
    ASSERT_EQ(graph.size(), 24u + 230u);

    double lowest = 0;
    double highest = 2000;
    for (std::size_t j = 0; j < 24; ++j) {
        EXPECT_EQ(graph[j].kind, Kind::Circle);
        EXPECT_EQ(graph[j].radius, 30);
        EXPECT_EQ(graph[j].x1, 80 + 125.0 * static_cast<double>(j)); // 80, 205, 330, ... 2955
        lowest = std::max(lowest, graph[j].y1);
        highest = std::min(highest, graph[j].y1);
    }
    EXPECT_EQ(graph[23].x1, 2955);
    EXPECT_EQ(lowest, 1550);
    EXPECT_DOUBLE_EQ(highest, 50);
    EXPECT_DOUBLE_EQ(graph[6].y1, 50); // the peak at value 6
    EXPECT_EQ(graph[18].y1, 1550);

    EXPECT_EQ(graph[24].kind, Kind::Point);
    EXPECT_EQ(graph[24].x1, 80);
    EXPECT_EQ(graph[24].colour, ColourRed);
    EXPECT_NEAR(endOf(graph.back()).x, 2942.5, 1e-6);
    double crest = 2000;
    double trough = 0;
    for (std::size_t i = 24; i < graph.size(); ++i) {
        crest = std::min(crest, endOf(graph[i]).y);
        trough = std::max(trough, endOf(graph[i]).y);
    }
    EXPECT_NEAR(crest, 50, 1e-3);
    EXPECT_NEAR(trough, 1550, 1e-3);
}

TEST(GraphPrimitives, RefusesToWalkAnOverlongCycle)
{
    const AnalysisState state = HourlyCosine();
    PhaseFit fit;
    StartFit(state, 100001, 60, fit);
    Graph graph;
    EXPECT_THROW(DrawFittedCurve(state, fit, graph), AnalysisError);
}

} // namespace
} // namespace korvel
