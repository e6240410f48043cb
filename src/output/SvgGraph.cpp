#include "output/SvgGraph.h"

#include <array>
#include <charconv>
#include <cmath>

namespace korvel {

namespace {

constexpr double TwipsPerPixel = 15;

// Shortest text that reads back as the same double, so the document is the same on
// every run and every locale.
std::string number(double value)
{
    if (value == 0)
        value = 0; // no "-0"
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// 0xBBGGRR to "#rrggbb".
std::string colour(std::uint32_t bgr)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (const int shift : {0, 8, 16}) {
        const unsigned byte = (bgr >> shift) & 0xFF;
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

bool isDrawable(const GraphPrimitive& p)
{
    return std::isfinite(p.x1) && std::isfinite(p.y1) && std::isfinite(p.x2) && std::isfinite(p.y2)
        && std::isfinite(p.radius);
}

std::string attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string element(const GraphPrimitive& p)
{
    const std::string pen = colour(p.colour);
    const std::string width = number(TwipsPerPixel);
    switch (p.kind) {
    case GraphPrimitive::Kind::Circle:
        return "<circle" + attribute("cx", number(p.x1)) + attribute("cy", number(p.y1))
            + attribute("r", number(p.radius)) + attribute("fill", colour(ColourBlack))
            + attribute("stroke", pen) + attribute("stroke-width", width) + "/>\n";
    case GraphPrimitive::Kind::Line:
        return "<line" + attribute("x1", number(p.x1)) + attribute("y1", number(p.y1))
            + attribute("x2", number(p.x2)) + attribute("y2", number(p.y2)) + attribute("stroke", pen)
            + attribute("stroke-width", width) + attribute("stroke-linecap", "square") + "/>\n";
    case GraphPrimitive::Kind::Point:
        // One pixel centred on the point.
        return "<rect" + attribute("x", number(p.x1 - TwipsPerPixel / 2))
            + attribute("y", number(p.y1 - TwipsPerPixel / 2)) + attribute("width", width)
            + attribute("height", width) + attribute("fill", pen) + "/>\n";
    }
    return {};
}

} // namespace

std::string GraphToSvg(const Graph& graph)
{
    const std::string w = number(GraphWidthTwips);
    const std::string h = number(GraphHeightTwips);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""
        + attribute("width", number(std::ceil(GraphWidthTwips / TwipsPerPixel)))
        + attribute("height", number(std::ceil(GraphHeightTwips / TwipsPerPixel)))
        + attribute("viewBox", "0 0 " + w + " " + h) + attribute("shape-rendering", "crispEdges") + ">\n";
    svg += "<rect x=\"0\" y=\"0\"" + attribute("width", w) + attribute("height", h) + " fill=\"#ffffff\"/>\n";
    for (const GraphPrimitive& p : graph)
        if (isDrawable(p))
            svg += element(p);
    // The thin frame of the window's drawing surface, one pixel wide along the edges,
    // laid over the drawing as the window's border is.
    const double half = TwipsPerPixel / 2;
    svg += "<rect" + attribute("x", number(half)) + attribute("y", number(half))
        + attribute("width", number(GraphWidthTwips - TwipsPerPixel))
        + attribute("height", number(GraphHeightTwips - TwipsPerPixel)) + " fill=\"none\" stroke=\"#a0a0a0\""
        + attribute("stroke-width", number(TwipsPerPixel)) + "/>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace korvel
