#include "output/qt/GraphRenderer.h"

#include <gtest/gtest.h>
#include <limits>

namespace korvel {
namespace {

GraphPrimitive circle(double x, double y, double radius)
{
    GraphPrimitive p;
    p.kind = GraphPrimitive::Kind::Circle;
    p.x1 = x;
    p.y1 = y;
    p.radius = radius;
    return p;
}

GraphPrimitive line(double x1, double y1, double x2, double y2, std::uint32_t colour)
{
    GraphPrimitive p;
    p.kind = GraphPrimitive::Kind::Line;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.colour = colour;
    return p;
}

GraphPrimitive point(double x, double y, std::uint32_t colour)
{
    GraphPrimitive p;
    p.kind = GraphPrimitive::Kind::Point;
    p.x1 = x;
    p.y1 = y;
    p.colour = colour;
    return p;
}

int countPixels(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Red = qRgb(255, 0, 0);

TEST(GraphRenderer, EmptyGraphIsAWhiteSurfaceOf217By121Pixels)
{
    const QImage image = RenderGraph({});
    EXPECT_EQ(image.size(), QSize(217, 121));
    EXPECT_EQ(image.devicePixelRatio(), 1.0);
    EXPECT_EQ(countPixels(image, White), 217 * 121);
}

TEST(GraphRenderer, DrawsCirclesLinesAndPointsInTwipsAndTheirColours)
{
    // Twips: 15 to the pixel. The circle of radius 30 (2 pixels) at pixel (100, 60);
    // a red line along pixel row 40 from x 20 to 100; a red point at (150, 90) and a
    // black one at (160, 90).
    const Graph graph{circle(1500, 900, 30), line(300, 600, 1500, 600, ColourRed),
                      point(2250, 1350, ColourRed), point(2400, 1350, ColourBlack)};
    const QImage image = RenderGraph(graph);
    EXPECT_EQ(image.pixel(100, 60), Black);
    EXPECT_EQ(image.pixel(60, 40), Red);
    EXPECT_EQ(image.pixel(150, 90), Red);
    EXPECT_EQ(image.pixel(160, 90), Black);
    EXPECT_EQ(image.pixel(60, 45), White);
    EXPECT_EQ(image.pixel(0, 0), White);

    // Crisp: only the three colours appear, and a point is one pixel.
    const int black = countPixels(image, Black);
    const int red = countPixels(image, Red);
    EXPECT_EQ(black + red + countPixels(image, White), 217 * 121);
    EXPECT_GE(red, 80);
    EXPECT_LE(red, 83);
    EXPECT_GE(black, 10); // a filled disc of about 2 pixels radius, and the point
    EXPECT_LE(black, 30);
}

TEST(GraphRenderer, ColourNumbersAreBlueGreenRed)
{
    const QImage image = RenderGraph({point(1500, 900, 0xFF0000), point(1515, 900, 0x00FF00)});
    EXPECT_EQ(image.pixel(100, 60), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(101, 60), qRgb(0, 255, 0));
}

TEST(GraphRenderer, LaterPrimitivesLieOnTopOfEarlierOnes)
{
    const QImage image = RenderGraph({circle(1500, 900, 30), line(1200, 900, 1800, 900, ColourRed)});
    EXPECT_EQ(image.pixel(100, 60), Red);
}

TEST(GraphRenderer, DevicePixelRatioScalesTheImageNotTheDrawing)
{
    const Graph graph{circle(1500, 900, 30), line(300, 600, 1500, 600, ColourRed)};
    const QImage image = RenderGraph(graph, 2.0);
    EXPECT_EQ(image.size(), QSize(434, 242));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(217, 121));
    EXPECT_EQ(image.pixel(200, 120), Black);
    EXPECT_EQ(image.pixel(120, 80), Red);
    EXPECT_EQ(image.pixel(120, 90), White);
}

TEST(GraphRenderer, PrimitivesWithoutFiniteCoordinatesAreLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QImage image = RenderGraph({line(0, 0, nan, 900, ColourRed), point(nan, 10, ColourRed)});
    EXPECT_EQ(countPixels(image, White), 217 * 121);
}

} // namespace
} // namespace korvel
