#pragma once
// Runs one date-time table through the table reader and analyses each value column as
// a series of its own, as korvel-cli --table does.

#include "output/AnalysisOptions.h"
#include "output/FileAnalysis.h"

#include <string>
#include <vector>

namespace korvel {

// One outcome per value column (its series set to the column's name), or a single
// outcome with the error when the table is refused. Never throws for a faulty file.
std::vector<FileOutcome> AnalyseTable(const AnalysisOptions& options, const std::string& path);

// The report of a series whose phase search did not run: its File: line and the reason.
std::string NotRunReport(const std::string& seriesName, const std::string& reason);

} // namespace korvel
