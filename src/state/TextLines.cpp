/*
 * Applies one rule for line breaks to whole texts. SplitLines does the pairing and
 * ReplaceLineBreaks joins its result, while BlankLineBreaks works character by character, so a CR
 * LF pair becomes two blanks there.
 */
#include "state/TextLines.h"

namespace korvel {

namespace {
bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}
} // namespace

std::vector<std::string> SplitLines(std::string_view text)
{
    // Starts with one empty line, so back() is valid from the first character and an empty text
    // still gives one line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!isBreak(c)) {
            lines.back() += c;
            continue;
        }
        lines.emplace_back();
        // CR LF and LF CR are one break; CR CR and LF LF are two.
        if (i + 1 < text.size() && isBreak(text[i + 1]) && text[i + 1] != c)
            ++i;
    }
    return lines;
}

std::string ReplaceLineBreaks(std::string_view text, std::string_view separator)
{
    std::string joined;
    joined.reserve(text.size());
    bool first = true;
    for (const std::string& line : SplitLines(text)) {
        if (!first)
            joined += separator;
        joined += line;
        first = false;
    }
    return joined;
}

std::string BlankLineBreaks(std::string_view text)
{
    std::string line(text);
    for (char& c : line)
        if (isBreak(c))
            c = ' ';
    return line;
}

} // namespace korvel
