#include "wizard/LineBreaks.h"

namespace korvel {

QString DisplayBreaks(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != u'\r' && c != u'\n') {
            out += c;
            continue;
        }
        out += u'\n';
        const QChar partner = c == u'\r' ? u'\n' : u'\r';
        if (i + 1 < raw.size() && raw.at(i + 1) == partner)
            ++i;
    }
    return out;
}

QString CrLfBreaks(const QString& display)
{
    QString out = display;
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out;
}

} // namespace korvel
