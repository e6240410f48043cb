#include "output/qt/GraphRenderer.h"

#include "output/Twips.h"

#include <QPainter>
#include <QtMath>

namespace korvel {

namespace {

// Colours are 0xBBGGRR numbers: red in the low byte.
QColor toColour(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// A pen of one device pixel whatever the scale, as the surface drew its outlines,
// lines and points.
QPen thinPen(const QColor& colour)
{
    QPen pen(colour, 0);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

} // namespace

QImage RenderGraph(const Graph& graph, qreal devicePixelRatio)
{
    const QSize logical(qCeil(GraphWidthTwips / TwipsPerPixel), qCeil(GraphHeightTwips / TwipsPerPixel));
    QImage image(qCeil(logical.width() * devicePixelRatio), qCeil(logical.height() * devicePixelRatio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);

    // The painter already maps logical pixels to device pixels; one more scale makes
    // the coordinates twips.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(1.0 / TwipsPerPixel, 1.0 / TwipsPerPixel);
    for (const GraphPrimitive& p : graph) {
        if (!IsDrawable(p))
            continue;
        const QColor colour = toColour(p.colour);
        switch (p.kind) {
        case GraphPrimitive::Kind::Circle:
            // Filled with the fill colour, which is always black; outlined in its own.
            painter.setPen(thinPen(colour));
            painter.setBrush(Qt::black);
            painter.drawEllipse(QPointF(p.x1, p.y1), p.radius, p.radius);
            break;
        case GraphPrimitive::Kind::Line:
            painter.setPen(thinPen(colour));
            painter.drawLine(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2));
            break;
        case GraphPrimitive::Kind::Point:
            painter.setPen(thinPen(colour));
            painter.drawPoint(QPointF(p.x1, p.y1));
            break;
        }
    }
    return image;
}

} // namespace korvel
