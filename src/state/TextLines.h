#pragma once
// The line rule of the system's texts: a line ends at a CR LF or LF CR pair, or at a
// lone CR or LF. Pairs are taken from the left, so LF CR LF CR is two breaks (an empty
// line between) and CR CR is two breaks too. Every reader of a composed text (the
// window's label and message boxes, the printer, the command line's report) uses it.

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The lines of text, without their breaks; a text without a break is one line, an empty
// text one empty line, and a break at the end is followed by an empty line.
std::vector<std::string> SplitLines(std::string_view text);

// The lines of text joined by separator: each break becomes one separator.
std::string ReplaceLineBreaks(std::string_view text, std::string_view separator);

// Each CR and each LF character becomes one blank, so that a message fits on one line
// with the same width of gaps; everything else is kept.
std::string BlankLineBreaks(std::string_view text);

} // namespace korvel
