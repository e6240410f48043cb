#pragma once
// The csv columns of the study analyses, after the cosinor's, each block only when asked
// for (CsvColumns):
//   cosinor: cosinor_beta, cosinor_beta_se, cosinor_gamma, cosinor_gamma_se;
//   --period auto: cosinor_period_h (the Lomb-Scargle peak the cosinor was fitted at);
//   groups: group, then on the row whose file is "comparison" the tests across groups
//     (compare_*) and for two groups the differences, second minus first (diff_*);
//   components: component_period_h (set on each component's own row, whose cosinor_*
//     columns hold that component), components_mesor ... global_amplitude on the file's row;
//   per cycle: cycle, cycle_date, cycle_coverage (on each cycle's row, whose cosinor_*
//     columns hold that cycle's fit), cycles_* and residual_lag1 (the summary, on the file's row);
//   periodogram: ls_period_h, ls_power, ls_fap, chisq_period_h, chisq_qp, chisq_critical,
//     chisq_significant;
//   rest-activity: is, iv, ra, l5, l5_onset_h, m10, m10_onset_h, ra_days;
//   table: group too (a long table's group column, else the --groups file's), and last
//     clock and missing (the values left out of the series).
// A file's rows: its own, then one per component, then one per cycle (the file and series
// repeated, the method's columns empty).

#include "analysis/PopulationComparison.h"
#include "output/CsvWriter.h"
#include "pipeline/AnalysisOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace korvel {

// The csv columns an analysis with options writes; groups: the run compares groups.
CsvColumns ColumnsFor(const AnalysisOptions& options, bool groups = false);

std::vector<ResultColumn> StudyColumns(const CsvColumns& columns);

// Fills the study cells of a file's row, from column at on.
void SetStudyCells(std::vector<ResultCell>& row, std::size_t at, const FileOutcome& outcome,
                   const CsvColumns& columns);
void SetPopulationStudyCells(std::vector<ResultCell>& row, std::size_t at, const CosinorFit& population,
                             const std::string& group, const std::optional<CoefficientErrors>& errors,
                             const CsvColumns& columns);

// The rows of a file's components and cycles.
std::vector<std::vector<ResultCell>> StudyRows(const FileOutcome& outcome, const CsvColumns& columns);

// The comparison's row: file "comparison", points the subjects compared, series the
// variable compared (empty: the only one).
std::vector<ResultCell> ComparisonCells(const PopulationComparison& comparison, const CsvColumns& columns,
                                        const std::string& series = {});

} // namespace korvel
