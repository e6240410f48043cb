/*
 * Rewrites line breaks for showing and for reading back, each time on a copy.
 */
#include "wizard/LineBreaks.h"

#include "state/TextLines.h"

namespace korvel {

QString DisplayBreaks(const QString& raw)
{
    return QString::fromStdString(ReplaceLineBreaks(raw.toStdString(), "\n"));
}

QString CrLfBreaks(const QString& display)
{
    // Expects display form: an existing CR LF would become CR CR LF.
    QString out = display;
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out;
}

} // namespace korvel
