#include "wizard/PageFrame.h"

#include <QPainter>

namespace korvel {

PageFrame::PageFrame(const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
{
    // Pages lie over one another; a shown page must hide what lies below it.
    setAutoFillBackground(true);
}

void PageFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The border runs through the middle of the caption line, as a group frame does.
    const int top = metrics.height() / 2;
    const QRect box = rect().adjusted(0, top, -2, -2);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(box);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(box.translated(1, 1));
    if (m_caption.isEmpty())
        return;
    const int left = 8;
    const QRect text(left, 0, metrics.horizontalAdvance(m_caption) + 4, metrics.height());
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawText(text, Qt::AlignCenter, m_caption);
}

} // namespace korvel
