#pragma once
// The report format: the results text of each file as the window's report holds it,
// each line break (state/TextLines.h) written as one newline; the reports of several
// files are separated by one empty line.

#include <ostream>
#include <string>
#include <string_view>

namespace korvel {

// One report as korvel-cli prints it for a file: each line break one newline, and a
// final newline.
std::string PrintedReport(std::string_view report);

// Adds a report to printed, reports printed before it, separated as ReportWriter
// separates them: one writePrinted of the whole writes what one for each would.
void AppendPrintedReport(std::string& printed, std::string_view report);

class ReportWriter
{
public:
    explicit ReportWriter(std::ostream& out)
        : m_out(out)
    {
    }

    // Writes one report (header and block as composed) followed by a newline.
    void write(std::string_view report);
    // The same for a report made into PrintedReport already, or several joined by
    // AppendPrintedReport (which may run on another thread).
    void writePrinted(std::string_view printed);

private:
    std::ostream& m_out;
    bool m_first = true;
};

} // namespace korvel
