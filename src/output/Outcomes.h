#pragma once
// The report text and the graph of one file's (or one table series') outcome, as the
// command line and the language bindings write them.

#include "pipeline/FileAnalysis.h"

#include <string>

namespace korvel {

// The report of an analysed file: the method's (or, for a table's series it could not
// run on, the line that says why), then with the cosinor its block after an empty line
// (line breaks as composed; ReportWriter writes them as newlines).
std::string FileReport(const FileOutcome& outcome);

// The report of a series whose phase search did not run: its File: line and the reason.
std::string NotRunReport(const std::string& seriesName, const std::string& reason);

// The outcome under another name: its path, and the File: line of its report (a table
// read from a file of its own, reported as the data it was written from).
void RenameOutcome(FileOutcome& outcome, const std::string& name);

// The graph as SVG text: the method's figure, or for a table's series the method did not
// run on its values with the cosinor; empty when the outcome holds nothing to draw (no
// drawGraph, or not analysed).
std::string OutcomeFigureSvg(const FileOutcome& outcome);

} // namespace korvel
