#pragma once
// The command line's figure and study options: which figures --svg writes, their size,
// the grouping of the series, and the study report and table.
//
//   --actogram           with --svg, also NAME.actogram.svg (double-plotted) of each table series
//   --single-plotted     the actogram one day a row
//   --periodogram        with --svg, also NAME.periodogram.svg (Lomb–Scargle, 16 to 32 h)
//   --figure-size S      column (85 mm, the default) or page (180 mm)
//   --groups FILE        CSV of series,group: the study's groups
//   --html FILE          the study report, one self-contained HTML file
//   --summary FILE       the paper's table: FILE.csv, FILE.md or FILE.tex

#include "output/FigureKit.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::cli {

struct FigureOptions
{
    bool actogram = false;
    bool singlePlotted = false;
    bool periodogram = false;
    FigureSize size = FigureSize::Column85mm;
    std::optional<std::string> groupsFile;
    std::map<std::string, std::string> groups; // series (as the groups file names it) -> group
    std::optional<std::string> html;
    std::optional<std::string> summary;

    // The series' raw values are needed (any figure or study output).
    bool needSeries(bool svg) const { return svg || html || summary; }
    // The study's subjects are gathered.
    bool study() const { return html || summary || groupsFile; }
};

bool IsFigureFlag(std::string_view name);
bool IsFigureValueOption(std::string_view name);
void ApplyFigureFlag(FigureOptions& options, std::string_view name);
// Returns the fault, empty when accepted.
std::string ApplyFigureOption(FigureOptions& options, std::string_view name, const std::string& value);
// After every option: reads the groups file; the fault or empty.
std::string FinishFigureOptions(FigureOptions& options, bool svg);

// The group of a series: the groups file's entry for FILE:COLUMN, COLUMN, the file as
// given, its name, or its name without the extension, the first found; empty for none.
std::string GroupOf(const FigureOptions& options, const std::string& path, const std::string& series);

std::string_view FigureUsageText();

} // namespace korvel::cli
