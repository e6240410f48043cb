#pragma once
// What korvel-cli compare and the bindings write of two series compared on their
// observations (SeriesComparison.h): one row of these columns, and a report block.
//   series1, series2 (the names), period_h, n1, n2, missing1, missing2;
//   series1_mesor, series1_amplitude, series1_acrophase_h, each with _se (the acrophase's
//     series1_acrophase_se_h);
//   diff_mesor, diff_amplitude, diff_acrophase_h (second minus first), each with _se,
//     _ci_low, _ci_high and _p (the acrophase's in hours: diff_acrophase_se_h,
//     diff_acrophase_ci_low_h, diff_acrophase_ci_high_h, diff_acrophase_p);
//   residual_sd, df_residual, iterations.
// An undetermined comparison has its names, period, counts and NA elsewhere.

#include "analysis/SeriesComparison.h"
#include "output/CsvWriter.h"

#include <string>
#include <vector>

namespace korvel {

std::vector<ResultColumn> SeriesComparisonColumns();
std::vector<ResultCell> SeriesComparisonCells(const SeriesComparison& comparison, const std::string& first,
                                              const std::string& second);

// "Two series compared (NAME2 minus NAME1, period P h, n1 and n2 values):" and the
// estimates with their 95% intervals and p; for an undetermined comparison its reason.
// (In StudyReport.cpp, with the other study blocks' number formats.)
std::string SeriesComparisonBlock(const SeriesComparison& comparison, const std::string& first,
                                  const std::string& second);

} // namespace korvel
