#pragma once
// Lets GoogleTest show QString and QStringList values as text in its failure messages.

#include <ostream>
#include <QString>
#include <QStringList>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& lines, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < lines.size(); ++i)
        *out << (i ? ", " : "") << '"' << lines[i].toStdString() << '"';
    *out << '}';
}
