#include "output/qt/ReportPrinting.h"

#include "state/TextLines.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

namespace korvel {

QStringList ReportLines(const QString& text)
{
    QStringList lines;
    for (const std::string& line : SplitLines(text.toStdString()))
        lines.append(QString::fromStdString(line));
    return lines;
}

QString PrintReportText(QPagedPaintDevice& device, const QString& text)
{
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("The printer could not be started.");

    // The device's own default font and its coordinates: the origin is the top left of
    // the printable area, the height that of the printable area.
    const QFontMetricsF metrics(painter.font(), &device);
    const qreal lineHeight = metrics.lineSpacing();
    const qreal pageHeight = device.height();
    qreal top = 0;
    for (const QString& line : ReportLines(text)) {
        if (top > 0 && top + lineHeight > pageHeight) {
            if (!device.newPage()) {
                painter.end();
                return QStringLiteral("The printer could not start a new page.");
            }
            top = 0;
        }
        if (!line.isEmpty())
            painter.drawText(QPointF(0, top + metrics.ascent()), line);
        top += lineHeight;
    }
    if (!painter.end())
        return QStringLiteral("The printer could not finish the document.");
    return {};
}

} // namespace korvel
