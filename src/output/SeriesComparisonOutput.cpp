#include "output/SeriesComparisonOutput.h"

namespace korvel {

namespace {
using Kind = ResultCell::Kind;
} // namespace

std::vector<ResultColumn> SeriesComparisonColumns()
{
    return {
        {"series1", Kind::Text},
        {"series2", Kind::Text},
        {"period_h", Kind::Number},
        {"n1", Kind::Number},
        {"n2", Kind::Number},
        {"missing1", Kind::Number},
        {"missing2", Kind::Number},
        {"series1_mesor", Kind::Number},
        {"series1_mesor_se", Kind::Number},
        {"series1_amplitude", Kind::Number},
        {"series1_amplitude_se", Kind::Number},
        {"series1_acrophase_h", Kind::Number},
        {"series1_acrophase_se_h", Kind::Number},
        {"diff_mesor", Kind::Number},
        {"diff_mesor_se", Kind::Number},
        {"diff_mesor_ci_low", Kind::Number},
        {"diff_mesor_ci_high", Kind::Number},
        {"diff_mesor_p", Kind::Number},
        {"diff_amplitude", Kind::Number},
        {"diff_amplitude_se", Kind::Number},
        {"diff_amplitude_ci_low", Kind::Number},
        {"diff_amplitude_ci_high", Kind::Number},
        {"diff_amplitude_p", Kind::Number},
        {"diff_acrophase_h", Kind::Number},
        {"diff_acrophase_se_h", Kind::Number},
        {"diff_acrophase_ci_low_h", Kind::Number},
        {"diff_acrophase_ci_high_h", Kind::Number},
        {"diff_acrophase_p", Kind::Number},
        {"residual_sd", Kind::Number},
        {"df_residual", Kind::Number},
        {"iterations", Kind::Number},
    };
}

std::vector<ResultCell> SeriesComparisonCells(const SeriesComparison& comparison, const std::string& first,
                                              const std::string& second)
{
    std::vector<ResultCell> cells{TextCell(first),
                                  TextCell(second),
                                  NumberCell(comparison.periodHours),
                                  NumberCell(static_cast<double>(comparison.n1)),
                                  NumberCell(static_cast<double>(comparison.n2)),
                                  NumberCell(static_cast<double>(comparison.missing1)),
                                  NumberCell(static_cast<double>(comparison.missing2))};
    const bool determined = comparison.determined();
    const auto add = [&cells, determined](double value) {
        cells.push_back(determined ? NumberCell(value) : MissingCell());
    };
    for (const WaldEstimate* e : {&comparison.mesor1, &comparison.amplitude1, &comparison.acrophase1Hours}) {
        add(e->value);
        add(e->se);
    }
    for (const WaldEstimate* e :
         {&comparison.diffMesor, &comparison.diffAmplitude, &comparison.diffAcrophaseHours}) {
        add(e->value);
        add(e->se);
        add(e->interval.first);
        add(e->interval.second);
        add(e->p);
    }
    add(comparison.residualSd);
    add(comparison.dfResidual);
    add(comparison.iterations);
    return cells;
}

} // namespace korvel
