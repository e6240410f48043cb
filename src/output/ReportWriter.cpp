/*
 * Prints reports that each end in one newline, so one more newline before any but the first makes
 * the empty line between them, in a joined string or on the stream.
 */
#include "output/ReportWriter.h"

#include "state/TextLines.h"

namespace korvel {

std::string PrintedReport(std::string_view report)
{
    return ReplaceLineBreaks(report, "\n") + '\n';
}

void AppendPrintedReport(std::string& printed, std::string_view report)
{
    if (!printed.empty())
        printed += '\n';
    printed += PrintedReport(report);
}

void ReportWriter::write(std::string_view report)
{
    writePrinted(PrintedReport(report));
}

void ReportWriter::writePrinted(std::string_view printed)
{
    if (!m_first)
        m_out << '\n';
    m_first = false;
    m_out << printed;
}

} // namespace korvel
