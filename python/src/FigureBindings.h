#pragma once
// korvel.figure and Result._repr_svg_: the figures korvel-cli --svg draws, as SVG text.

#include "pipeline/AnalysisOptions.h"
#include "pipeline/FileAnalysis.h"
#include "Result.h"

#include <memory>
#include <string>
#include <vector>

namespace korvel::python {

// What each outcome's figures draw (none where an outcome has none); the options need drawGraph.
std::vector<std::shared_ptr<const FigureHeld>> HeldFigures(const AnalysisOptions& options, bool isTable,
                                                           const std::string& path,
                                                           const std::vector<FileOutcome>& outcomes);

void DefineFigures(py::module_& m, py::class_<Result>& result);

} // namespace korvel::python
