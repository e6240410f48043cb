#pragma once
// The graph written as an SVG document, from the same primitives and with the same look
// as the window's picture: white background, a thin border, 3255 x 1815 twips mapped to
// 217 x 121 CSS pixels (15 twips per pixel), black data, red curve.

#include "output/GraphPrimitives.h"

#include <string>

namespace korvel {

std::string GraphToSvg(const Graph& graph);

} // namespace korvel
