#include "output/ReportWriter.h"

#include "state/TextLines.h"

namespace korvel {

void ReportWriter::write(std::string_view report)
{
    if (!m_first)
        m_out << '\n';
    m_first = false;
    m_out << ReplaceLineBreaks(report, "\n") << '\n';
}

} // namespace korvel
