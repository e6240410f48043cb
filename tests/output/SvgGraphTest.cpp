#include "output/SvgGraph.h"

#include <gtest/gtest.h>
#include <limits>

namespace korvel {
namespace {

GraphPrimitive primitive(GraphPrimitive::Kind kind, double x1, double y1, double x2, double y2, double radius,
                         std::uint32_t colour)
{
    GraphPrimitive p;
    p.kind = kind;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.radius = radius;
    p.colour = colour;
    return p;
}

TEST(SvgGraph, WritesTheSurfaceAndEachPrimitiveInDrawingOrder)
{
    using Kind = GraphPrimitive::Kind;
    const Graph graph{
        primitive(Kind::Circle, 80, 1550, 0, 0, 30, ColourBlack),
        primitive(Kind::Line, 80, 1550, 205, 1266.6666666666667, 0, ColourBlack),
        primitive(Kind::Point, 80, 50, 0, 0, 0, ColourRed),
        primitive(Kind::Line, 80, 50, 92.5, 50.25, 0, ColourRed),
    };
    EXPECT_EQ(
        GraphToSvg(graph),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"217\" height=\"121\""
        " viewBox=\"0 0 3255 1815\" shape-rendering=\"crispEdges\">\n"
        "<rect x=\"0\" y=\"0\" width=\"3255\" height=\"1815\" fill=\"#ffffff\"/>\n"
        "<circle cx=\"80\" cy=\"1550\" r=\"30\" fill=\"#000000\" stroke=\"#000000\" stroke-width=\"15\"/>\n"
        "<line x1=\"80\" y1=\"1550\" x2=\"205\" y2=\"1266.6666666666667\" stroke=\"#000000\""
        " stroke-width=\"15\" stroke-linecap=\"square\"/>\n"
        "<rect x=\"72.5\" y=\"42.5\" width=\"15\" height=\"15\" fill=\"#ff0000\"/>\n"
        "<line x1=\"80\" y1=\"50\" x2=\"92.5\" y2=\"50.25\" stroke=\"#ff0000\" stroke-width=\"15\""
        " stroke-linecap=\"square\"/>\n"
        "<rect x=\"7.5\" y=\"7.5\" width=\"3240\" height=\"1800\" fill=\"none\" stroke=\"#a0a0a0\""
        " stroke-width=\"15\"/>\n"
        "</svg>\n");
}

TEST(SvgGraph, ColourNumbersAreBlueGreenRed)
{
    const std::string svg = GraphToSvg({primitive(GraphPrimitive::Kind::Point, 100, 100, 0, 0, 0, 0x123456)});
    EXPECT_NE(svg.find("fill=\"#563412\""), std::string::npos) << svg;
}

TEST(SvgGraph, PrimitivesWithoutFiniteCoordinatesAreLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Graph graph{primitive(GraphPrimitive::Kind::Line, 80, 50, nan, 50, 0, ColourRed),
                      primitive(GraphPrimitive::Kind::Point, inf, 50, 0, 0, 0, ColourRed)};
    EXPECT_EQ(GraphToSvg(graph), GraphToSvg({}));
}

} // namespace
} // namespace korvel
