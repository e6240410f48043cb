#pragma once
// Printing of the results text. Every CR LF or LF CR pair, and a lone CR or LF, starts a
// new printed line; nothing else is added (no title, header or page layout of our own;
// a page that fills up continues on the next).

#include <QString>

class QPagedPaintDevice;

namespace korvel {

// Paints text on device, which must be ready to paint (a QPrinter set up by the caller,
// to a real printer or to a PDF file). Returns an empty string on success, else what
// went wrong.
QString PrintReportText(QPagedPaintDevice& device, const QString& text);

// The report's lines, split at each CR LF / LF CR pair or lone CR / LF.
QStringList ReportLines(const QString& text);

} // namespace korvel
