#include "output/SeriesComparisonOutput.h"

#include <cmath>
#include <cstdio>

namespace korvel {

namespace {

using Kind = ResultCell::Kind;

std::string format(const char* pattern, double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NA" : (value > 0 ? "inf" : "-inf");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string figure(double value)
{
    return format("%.4g", value);
}

std::string hours(double value)
{
    return format("%.2f", value);
}

std::string pValue(double p)
{
    return p < 0.0001 ? "p < 0.0001" : "p = " + format("%.4f", p);
}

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

std::string SeriesComparisonBlock(const SeriesComparison& comparison, const std::string& first,
                                  const std::string& second)
{
    std::string block = "Two series compared (" + second + " minus " + first + ", period "
        + figure(comparison.periodHours) + " h, " + std::to_string(comparison.n1) + " and "
        + std::to_string(comparison.n2) + " values):";
    if (!comparison.determined())
        return block + "\nundetermined: " + comparison.undeterminedReason;
    const auto line
        = [](const char* name, const WaldEstimate& e, std::string (*show)(double), const char* unit) {
              return std::string("\n") + name + ": " + show(e.value) + unit + " (95% CI "
                  + show(e.interval.first) + " to " + show(e.interval.second) + unit + "), " + pValue(e.p);
          };
    block += "\n" + first + ": MESOR " + figure(comparison.mesor1.value) + ", amplitude "
        + figure(comparison.amplitude1.value) + ", acrophase " + hours(comparison.acrophase1Hours.value)
        + " h";
    block += line("MESOR difference", comparison.diffMesor, figure, "")
        + line("Amplitude difference", comparison.diffAmplitude, figure, "")
        + line("Acrophase difference", comparison.diffAcrophaseHours, hours, " h");
    block
        += "\nResidual SD: " + figure(comparison.residualSd) + " (" + figure(comparison.dfResidual) + " df)";
    return block;
}

} // namespace korvel
