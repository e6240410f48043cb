#pragma once
// The paper's table of a study: one row per series and one per group (its
// population-mean cosinor), each figure an "estimate (95% CI)" string rounded as the
// report rounds it (CosinorEstimateTexts), written as CSV, Markdown or LaTeX (the form
// chosen by the file's extension: .csv, .md, .tex).

#include "analysis/CosinorFit.h"

#include <optional>
#include <string>
#include <vector>

namespace korvel {

struct SummaryRow
{
    std::string group; // empty when the study has one group
    std::string name; // the series, or "Population mean"
    CosinorFit fit;
};

enum class SummaryForm
{
    Csv,
    Markdown,
    Latex
};

// The form of a file name's extension; none for another.
std::optional<SummaryForm> SummaryFormOf(const std::string& path);

// The header, then a row each: group, series, n, MESOR, amplitude, acrophase (h), p,
// percent rhythm; an undetermined fit's row says why.
std::string SummaryTableText(const std::vector<SummaryRow>& rows, SummaryForm form);

} // namespace korvel
