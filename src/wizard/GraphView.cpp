#include "wizard/GraphView.h"

#include "wizard/PageBuilder.h"

#include <QLabel>
#include <QPixmap>

namespace korvel {

GraphView::GraphView(const BuiltControls& controls, QObject* parent)
    : QObject(parent)
    , m_picture1(controls.get<QLabel>(QStringLiteral("Picture1")))
{
}

void GraphView::setImage(const QImage& image)
{
    m_image = image;
    m_picture1->setPixmap(QPixmap::fromImage(image));
}

} // namespace korvel
