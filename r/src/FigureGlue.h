#pragma once
// What korvel_figure draws of a row, kept when the analysis is asked for its figures
// (figures = TRUE): an external pointer per outcome, held by the row's list-column figure.

#include "pipeline/AnalysisOptions.h"
#include "pipeline/FileAnalysis.h"

#include <Rcpp.h>
#include <string>
#include <vector>

namespace korvel::r {

// A list of one external pointer per outcome, NULL where an outcome has no series to draw; the
// options need drawGraph (figures = TRUE). path as the analysis read it.
Rcpp::List HeldFigures(const AnalysisOptions& options, bool isTable, const std::string& path,
                       const std::vector<FileOutcome>& outcomes);

} // namespace korvel::r
