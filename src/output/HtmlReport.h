#pragma once
// The study report: one self-contained HTML file (inline CSS and SVG, one small inline
// script that sorts the tables; nothing fetched) holding what was run (version, command,
// each input's size and SHA-256), a methods paragraph with its literature, the group
// table and comparisons, a row per series, the figures and every warning. Printable
// (@media print: no script controls, figures kept whole on a page).

#include "analysis/PopulationComparison.h"
#include "output/Sha256.h"
#include "output/SummaryTable.h"

#include <optional>
#include <string>
#include <vector>

namespace korvel {

struct ReportInput
{
    std::string path; // as given
    std::optional<FileDigest> digest; // none: could not be read again
};

struct ReportFigure
{
    std::string caption;
    std::string svg; // a whole SVG document; its XML declaration is dropped when inlined
};

// The groups of one variable compared.
struct GroupComparison
{
    std::string variable; // empty when the study has one
    std::vector<std::string> groupNames; // in the order of comparison.groups
    PopulationComparison comparison;
};

struct HtmlReportInput
{
    std::string version;
    std::string command; // the command line, quoted as a shell would need it
    std::vector<ReportInput> inputs;
    double periodHours = 24;
    bool phaseSearch = true; // the phase search ran on some series
    bool periodogram = false; // periodograms computed or drawn
    bool multiComponent = false; // the cosinor of several components
    bool perCycle = false; // each cycle fitted alone
    bool restActivity = false; // the non-parametric rest-activity measures
    std::vector<SummaryRow> series; // one per series
    std::vector<SummaryRow> groups; // the population-mean cosinor of each group (of each variable)
    std::vector<GroupComparison> comparisons; // with two groups or more, one per variable
    std::vector<ReportFigure> figures;
    std::vector<std::string> warnings; // the diagnostic lines, as written on standard error
};

std::string HtmlReportText(const HtmlReportInput& input);

// Text for element content or an attribute: &, <, >, " written as entities, and
// ill-formed UTF-8 and control characters replaced or left out as in SVG (svg::Escaped).
std::string HtmlEscape(const std::string& text);

} // namespace korvel
