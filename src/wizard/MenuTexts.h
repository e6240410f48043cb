#pragma once
// The texts of the Help and About boxes, with their own line breaks (LF CR between
// the help paragraphs, CR LF CR LF after each about line).

#include <QString>

namespace korvel {

QString HelpText();
// The version lines are filled from the build's version and release dates.
QString AboutText();

} // namespace korvel
