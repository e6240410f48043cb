#pragma once
// Runs one date-time table through the table reader and analyses each value column as
// a series of its own, as korvel-cli --table does.

#include "pipeline/AnalysisOptions.h"
#include "pipeline/FileAnalysis.h"

#include <string>
#include <vector>

namespace korvel {

// One outcome per value column (its series set to the column's name), or a single
// outcome with the error when the table is refused. Never throws for a faulty file.
std::vector<FileOutcome> AnalyseTable(const AnalysisOptions& options, const std::string& path);

} // namespace korvel
