#pragma once
// The report's blocks of the study analyses: after a file's cosinor, one block each (after
// an empty line) for the periodograms, the components, the cycles and the rest-activity
// measures; after the files, each group's population cosinor and the groups' comparison.
// Clock times and periods with two decimals, statistics with four significant digits, p
// with four decimals (below 0.0001 as "p < 0.0001").

#include "analysis/CosinorErrors.h"
#include "analysis/PopulationComparison.h"
#include "pipeline/StudyAnalyses.h"

#include <optional>
#include <string>
#include <vector>

namespace korvel {

// The blocks of a file's study analyses, each led by an empty line ("\n\n"); cosinor is
// the one the report shows (refitted with --period auto).
std::string StudyReport(const StudyResults& study, const CosinorFit* cosinor);

// "\nbeta: ... (SE ...), gamma: ... (SE ...)", or empty without errors.
std::string PopulationErrorsLine(const CosinorFit& population,
                                 const std::optional<CoefficientErrors>& errors);

// The comparison of the groups named (in order).
std::string ComparisonBlock(const PopulationComparison& comparison, const std::vector<std::string>& names);

} // namespace korvel
