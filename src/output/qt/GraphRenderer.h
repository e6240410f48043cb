#pragma once
// Paints the graph primitives into an image: white background, 15 twips per logical
// pixel, at the given device-pixel ratio (the image carries that ratio, so it shows at
// its logical size on a high-density screen).

#include "output/GraphPrimitives.h"

#include <QImage>

namespace korvel {

QImage RenderGraph(const Graph& graph, qreal devicePixelRatio = 1.0);

} // namespace korvel
