/*
 * Turns a list of graph primitives into one SVG string. GraphToSvg writes the root element with a
 * viewBox in twips, so element can put each primitive's coordinates in unscaled. SVG paints later
 * elements over earlier ones, which fixes the order: white background, primitives in list order,
 * frame, closing tag.
 */
#include "output/SvgGraph.h"

#include "output/SvgText.h"
#include "output/Twips.h"

#include <cmath>

namespace korvel {

namespace {

using svg::Attribute;
using svg::Colour;
using svg::Number;

std::string element(const GraphPrimitive& p)
{
    const std::string pen = Colour(p.colour);
    // Strokes are measured in the viewBox's units, so a width of 15 shows as one CSS pixel.
    const std::string width = Number(TwipsPerPixel);
    switch (p.kind) {
    case GraphPrimitive::Kind::Circle:
        return "<circle" + Attribute("cx", Number(p.x1)) + Attribute("cy", Number(p.y1))
            + Attribute("r", Number(p.radius)) + Attribute("fill", Colour(ColourBlack))
            + Attribute("stroke", pen) + Attribute("stroke-width", width) + "/>\n";
    case GraphPrimitive::Kind::Line:
        return "<line" + Attribute("x1", Number(p.x1)) + Attribute("y1", Number(p.y1))
            + Attribute("x2", Number(p.x2)) + Attribute("y2", Number(p.y2)) + Attribute("stroke", pen)
            + Attribute("stroke-width", width) + Attribute("stroke-linecap", "square") + "/>\n";
    // Half a pixel comes off both coordinates: a point at x = 100 covers 92.5 to 107.5.
    case GraphPrimitive::Kind::Point:
        // One pixel centred on the point.
        return "<rect" + Attribute("x", Number(p.x1 - TwipsPerPixel / 2))
            + Attribute("y", Number(p.y1 - TwipsPerPixel / 2)) + Attribute("width", width)
            + Attribute("height", width) + Attribute("fill", pen) + "/>\n";
    }
    // Reached when kind matches no case; the empty text adds nothing to the document.
    return {};
}

} // namespace

std::string GraphToSvg(const Graph& graph)
{
    const std::string w = Number(GraphWidthTwips);
    const std::string h = Number(GraphHeightTwips);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""
        + Attribute("width", Number(std::ceil(GraphWidthTwips / TwipsPerPixel)))
        + Attribute("height", Number(std::ceil(GraphHeightTwips / TwipsPerPixel)))
        + Attribute("viewBox", "0 0 " + w + " " + h) + Attribute("shape-rendering", "crispEdges") + ">\n";
    svg += "<rect x=\"0\" y=\"0\"" + Attribute("width", w) + Attribute("height", h) + " fill=\"#ffffff\"/>\n";
    for (const GraphPrimitive& p : graph)
        if (IsDrawable(p))
            svg += element(p);
    // The thin frame of the window's drawing surface, one pixel wide along the edges,
    // laid over the drawing as the window's border is.
    const double half = TwipsPerPixel / 2;
    // SVG centres a stroke on its outline, so the rectangle is inset by half the stroke: starting
    // at 7.5 and 3240 wide, it paints from 0 to 3255 and nothing is clipped.
    svg += "<rect" + Attribute("x", Number(half)) + Attribute("y", Number(half))
        + Attribute("width", Number(GraphWidthTwips - TwipsPerPixel))
        + Attribute("height", Number(GraphHeightTwips - TwipsPerPixel)) + " fill=\"none\" stroke=\"#a0a0a0\""
        + Attribute("stroke-width", Number(TwipsPerPixel)) + "/>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace korvel
