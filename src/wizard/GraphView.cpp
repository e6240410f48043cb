/*
 * Keeps the image beside the label's pixmap, so image() returns the original without converting
 * back from screen form.
 */
#include "wizard/GraphView.h"

#include <QLabel>
#include <QPixmap>

namespace korvel {

GraphView::GraphView(QLabel* picture1, QObject* parent)
    : QObject(parent)
    , m_picture1(picture1)
{
}

void GraphView::setImage(const QImage& image)
{
    m_image = image;
    m_picture1->setPixmap(QPixmap::fromImage(image));
}

} // namespace korvel
