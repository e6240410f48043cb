#pragma once
// The csv format: a header row, then one row per file. Fields are quoted as RFC 4180
// asks (a field holding a comma, a double quote, CR or LF is put in double quotes,
// with each double quote doubled); rows end with "\n". Numbers are written unformatted,
// in the shortest text that reads back to the same double.

#include "cli/FileAnalysis.h"

#include <ostream>
#include <string>
#include <string_view>

namespace korvel::cli {

// The header row, without its line break.
std::string_view CsvHeader();

std::string CsvField(std::string_view text);

// The row of one file, without its line break. A file that was not analysed has only
// its name and the error; threshold_h is empty without a threshold and "NA" when it
// was not found.
std::string CsvRow(const FileOutcome& outcome, bool thresholdTicked);

class CsvWriter
{
public:
    // Writes the header at once.
    CsvWriter(std::ostream& out, bool thresholdTicked);

    void write(const FileOutcome& outcome);

private:
    std::ostream& m_out;
    bool m_thresholdTicked;
};

} // namespace korvel::cli
