#pragma once
// What --svg, --html and --summary write beside the report: each series' figures, drawn
// on the worker that analysed it, and at the end the study's figures, report and table.

#include "cli/CliOptions.h"
#include "output/StudyFigures.h"
#include "pipeline/FileAnalysis.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::cli {

struct SeriesFigures
{
    std::string profile; // empty when there is nothing to draw
    std::string actogram; // with --actogram
    std::string periodogram; // with --periodogram
    std::vector<std::string> notes; // why a figure asked for is not drawn
    std::optional<StudySubject> subject; // when the study is gathered
};

// One per outcome of the file, in their order.
std::vector<SeriesFigures> DrawSeriesFigures(const CliOptions& options, const std::string& path,
                                             const std::vector<FileOutcome>& outcomes);

// The command line as a shell takes it: each argument quoted when it needs to be.
std::string CommandText(const std::vector<std::string>& arguments);

// The study's figures (with --svg, a set per variable with two subjects or more),
// --html and --summary, pooled as the population rows are (PopulationPools.h; the groups
// in groupOrder's order first). Writes each file atomically; a failure is written on err.
// Returns false when a file was not written.
bool WriteStudyOutputs(const CliOptions& options, const std::vector<StudySubject>& subjects,
                       const std::vector<std::string>& groupOrder, const std::vector<std::string>& warnings,
                       const std::string& command, std::string_view version, std::ostream& err);

} // namespace korvel::cli
