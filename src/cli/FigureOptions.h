#pragma once
// The command line's figure and study options: which figures --svg writes, their size,
// the grouping of the series, and the study report and table.
//
//   --actogram           with --svg, also NAME.actogram.svg (double-plotted) of each table series
//   --single-plotted     the actogram one day a row
//   --actogram-band C    a value column drawn as a band under the other series' actograms
//   --periodogram        with --svg, also NAME.periodogram.svg (Lomb–Scargle, 16 to 32 h)
//   --figure-size S      column (85 mm, the default) or page (180 mm)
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
    std::string band; // --actogram-band C: the column drawn as a band under the actograms
    FigureSize size = FigureSize::Column85mm;
    bool grouped = false; // --groups was given (the analyses read it; each outcome holds its group)
    std::optional<std::string> html;
    std::optional<std::string> summary;

    // The series' raw values are needed (any figure or study output).
    bool needSeries(bool svg) const { return svg || html || summary; }
    // The study's subjects are gathered.
    bool study() const { return html || summary || grouped; }
};

bool IsFigureFlag(std::string_view name);
bool IsFigureValueOption(std::string_view name);
void ApplyFigureFlag(FigureOptions& options, std::string_view name);
// Returns the fault, empty when accepted.
std::string ApplyFigureOption(FigureOptions& options, std::string_view name, const std::string& value);
// After every option: the check of the figure options together; the fault or empty.
std::string FinishFigureOptions(FigureOptions& options, bool svg);

std::string_view FigureUsageText();

} // namespace korvel::cli
