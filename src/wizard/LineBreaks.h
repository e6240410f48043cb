#pragma once
// The system's texts break their lines with the two characters CR and LF, in either
// order (CR LF or LF CR), and keep them as part of the text. Qt's widgets show a line
// break as one '\n'. These two conversions sit between the two forms.

#include <QString>

namespace korvel {

// For display: every CR LF or LF CR pair, and a lone CR or LF, becomes one '\n'.
// Pairs are taken from left to right, so LF CR LF CR gives two breaks (an empty line).
QString DisplayBreaks(const QString& raw);

// What a multi-line box's text holds: each '\n' becomes CR LF.
QString CrLfBreaks(const QString& display);

} // namespace korvel
