#include "cli/FigureOptions.h"

#include "output/FigureDrawing.h"
#include "output/SummaryTable.h"

namespace korvel::cli {

bool IsFigureFlag(std::string_view name)
{
    return name == "--actogram" || name == "--single-plotted" || name == "--periodogram";
}

bool IsFigureValueOption(std::string_view name)
{
    return name == "--figure-size" || name == "--html" || name == "--summary" || name == "--actogram-band";
}

void ApplyFigureFlag(FigureOptions& options, std::string_view name)
{
    options.actogram = options.actogram || name == "--actogram" || name == "--single-plotted";
    options.singlePlotted = options.singlePlotted || name == "--single-plotted";
    options.periodogram = options.periodogram || name == "--periodogram";
}

std::string ApplyFigureOption(FigureOptions& options, std::string_view name, const std::string& value)
{
    if (name == "--figure-size") {
        const auto size = FigureSizeFromText(value);
        if (!size)
            return "--figure-size must be column or page, not '" + value + "'";
        options.size = *size;
    } else if (name == "--actogram-band") {
        if (value.empty())
            return "--actogram-band needs a column name";
        options.band = value;
        options.actogram = true;
    } else if (value.empty() || value == "-") {
        return std::string(name) + " needs a file name";
    } else if (name == "--html") {
        options.html = value;
    } else if (name == "--summary") {
        if (!SummaryFormOf(value))
            return "--summary: '" + value + "' must end in .csv, .md or .tex";
        options.summary = value;
    }
    return {};
}

std::string FinishFigureOptions(FigureOptions& options, bool svg)
{
    // --periodogram alone is an analysis (its figure is drawn only with --svg); an actogram
    // is a figure only.
    if (options.actogram && !svg)
        return "--actogram needs --svg DIR";
    return {};
}

std::string_view FigureUsageText()
{
    return "  --actogram        with --svg, also DIR/NAME.actogram.svg: the double-plotted\n"
           "                    actogram of each evenly spaced table series\n"
           "  --single-plotted  the actogram one day a row (implies --actogram)\n"
           "  --actogram-band C a value column (light, or a second variable) drawn as a band\n"
           "                    under the other series' actograms (implies --actogram)\n"
           "                    (--periodogram with --svg also draws DIR/NAME.periodogram.svg:\n"
           "                    the Lomb-Scargle periodogram with its peak and FAP = 0.05 line)\n"
           "  --figure-size S   column (85 mm wide, the default) or page (180 mm)\n"
           "  --html FILE       also write the study report: one self-contained HTML file\n"
           "                    with the inputs' checksums, methods, tables and figures\n"
           "  --summary FILE    also write the paper's table of estimates (95% CI), one row\n"
           "                    per series and group, as FILE.csv, FILE.md or FILE.tex\n"
           "                    (--groups, --html and --summary imply --cosinor; with --svg\n"
           "                    and several series, DIR/study.profiles.svg, study.clock.svg\n"
           "                    and study.acrophases.svg)\n";
}

} // namespace korvel::cli
