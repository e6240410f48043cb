/*
 * Turns the line breaks of each report into newlines and puts an empty line before every report
 * but the first.
 */
#include "cli/ReportWriter.h"

namespace korvel::cli {

std::string WithNewlines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        const char partner = c == '\r' ? '\n' : '\r';
        // The bounds test comes first, so a break that is the last character stands alone.
        if (i + 1 < text.size() && text[i + 1] == partner)
            ++i;
        out += '\n';
    }
    return out;
}

void ReportWriter::write(std::string_view report)
{
    if (!m_first)
        m_out << '\n';
    m_first = false;
    m_out << WithNewlines(report) << '\n';
}

} // namespace korvel::cli
