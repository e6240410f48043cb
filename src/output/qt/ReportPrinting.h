#pragma once
// Printing of the results text. Each line break of the text's line rule (state/TextLines.h)
// starts a new printed line; nothing else is added (no title, header or page layout of our own;
// a page that fills up continues on the next).

#include <QString>

class QPagedPaintDevice;

namespace korvel {

// Paints text on device, which must be ready to paint (a QPrinter set up by the caller,
// to a real printer or to a PDF file). Returns an empty string on success, else what
// went wrong.
QString PrintReportText(QPagedPaintDevice& device, const QString& text);

// The report's lines, split by the text's line rule.
QStringList ReportLines(const QString& text);

} // namespace korvel
