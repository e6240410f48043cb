#pragma once
// The system's texts break their lines with the two characters CR and LF, in either
// order (CR LF or LF CR), and keep them as part of the text. Qt's widgets show a line
// break as one '\n'. These two conversions sit between the two forms.

#include <QString>

namespace korvel {

// For display: each line break of the text's line rule (state/TextLines.h) becomes one
// '\n'.
QString DisplayBreaks(const QString& raw);

// What a multi-line box's text holds: each '\n' becomes CR LF.
QString CrLfBreaks(const QString& display);

} // namespace korvel
