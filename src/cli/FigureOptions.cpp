#include "cli/FigureOptions.h"

#include "output/FigureDrawing.h"
#include "output/SummaryTable.h"
#include "pipeline/FileAnalysis.h"

#include <fstream>

namespace korvel::cli {

namespace {

std::string trimmed(std::string text)
{
    const auto first = text.find_first_not_of(" \t\r\"");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\"");
    return text.substr(first, last - first + 1);
}

// CSV lines of series,group; a first line whose second field is "group" is the header.
std::string readGroups(const std::string& path, std::map<std::string, std::string>& groups)
{
    std::ifstream in(path);
    if (!in)
        return "--groups: cannot read '" + path + "'";
    std::string line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (trimmed(line).empty() || trimmed(line)[0] == '#')
            continue;
        const auto comma = line.find(',');
        if (comma == std::string::npos)
            return "--groups: " + path + ", line " + std::to_string(number) + ": expected series,group";
        const std::string series = trimmed(line.substr(0, comma));
        const std::string group = trimmed(line.substr(comma + 1));
        if (number == 1 && group == "group")
            continue;
        if (series.empty() || group.empty())
            return "--groups: " + path + ", line " + std::to_string(number) + ": empty series or group";
        if (!groups.emplace(series, group).second)
            return "--groups: " + path + ", line " + std::to_string(number) + ": '" + series
                + "' is named twice";
    }
    if (groups.empty())
        return "--groups: " + path + " names no series";
    return {};
}

} // namespace

bool IsFigureFlag(std::string_view name)
{
    return name == "--actogram" || name == "--single-plotted" || name == "--periodogram";
}

bool IsFigureValueOption(std::string_view name)
{
    return name == "--figure-size" || name == "--groups" || name == "--html" || name == "--summary";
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
    } else if (value.empty() || value == "-") {
        return std::string(name) + " needs a file name";
    } else if (name == "--groups") {
        options.groupsFile = value;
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
    if ((options.actogram || options.periodogram) && !svg)
        return std::string(options.actogram ? "--actogram" : "--periodogram") + " needs --svg DIR";
    if (options.groupsFile)
        return readGroups(*options.groupsFile, options.groups);
    return {};
}

std::string GroupOf(const FigureOptions& options, const std::string& path, const std::string& series)
{
    return GroupOfSeries(options.groups, path, series);
}

std::string_view FigureUsageText()
{
    return "  --actogram        with --svg, also DIR/NAME.actogram.svg: the double-plotted\n"
           "                    actogram of each evenly spaced table series\n"
           "  --single-plotted  the actogram one day a row (implies --actogram)\n"
           "  --periodogram     with --svg, also DIR/NAME.periodogram.svg: the Lomb-Scargle\n"
           "                    periodogram from 16 to 32 h with its peak and FAP = 0.05 line\n"
           "  --figure-size S   column (85 mm wide, the default) or page (180 mm)\n"
           "  --groups FILE     the study's groups: CSV lines of series,group (a series as\n"
           "                    FILE, FILE without extension, FILE:COLUMN or COLUMN)\n"
           "  --html FILE       also write the study report: one self-contained HTML file\n"
           "                    with the inputs' checksums, methods, tables and figures\n"
           "  --summary FILE    also write the paper's table of estimates (95% CI), one row\n"
           "                    per series and group, as FILE.csv, FILE.md or FILE.tex\n"
           "                    (--groups, --html and --summary imply --cosinor; with --svg\n"
           "                    and several series, DIR/study.profiles.svg, study.clock.svg\n"
           "                    and study.acrophases.svg)\n";
}

} // namespace korvel::cli
