#pragma once
// The report format: the results text of each file as the window's report holds it,
// with its line breaks written as newlines; the reports of several files are
// separated by one empty line.

#include <ostream>
#include <string>
#include <string_view>

namespace korvel::cli {

// Each CR LF or LF CR pair, and each lone CR or LF, becomes one "\n"; pairs are taken
// from the left, so LF CR LF CR gives two newlines.
std::string WithNewlines(std::string_view text);

class ReportWriter
{
public:
    explicit ReportWriter(std::ostream& out)
        : m_out(out)
    {
    }

    // Writes one report (header and block as composed) followed by a newline.
    void write(std::string_view report);

private:
    std::ostream& m_out;
    bool m_first = true;
};

} // namespace korvel::cli
