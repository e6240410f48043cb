#include "wizard/LineBreaks.h"

#include "output/qt/ReportPrinting.h"

#include <QStringList>

namespace korvel {

QString DisplayBreaks(const QString& raw)
{
    return ReportLines(raw).join(u'\n');
}

QString CrLfBreaks(const QString& display)
{
    QString out = display;
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out;
}

} // namespace korvel
