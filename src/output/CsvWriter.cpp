#include "output/CsvWriter.h"

#include "state/NumberFormat.h"

#include <vector>

namespace korvel {

namespace {

constexpr std::string_view MethodColumns
    = "file,points,mean,mean_ci_low,mean_ci_high,amplitude,amplitude_ci_low,amplitude_ci_high,"
      "acrophase_h,acrophase_ci_low_h,acrophase_ci_high_h,fit_index,p_class,significant,threshold_h,"
      "error";
constexpr std::string_view ParameterColumns
    = "period_h,spacing_min,first_point_h,cycles,skip,values_used,series";
constexpr std::string_view CosinorColumns
    = "cosinor_n,cosinor_mesor,cosinor_mesor_ci_low,cosinor_mesor_ci_high,cosinor_amplitude,"
      "cosinor_amplitude_ci_low,cosinor_amplitude_ci_high,cosinor_acrophase_h,cosinor_acrophase_deg,"
      "cosinor_acrophase_ci_low_h,cosinor_acrophase_ci_high_h,cosinor_f,cosinor_df_residual,cosinor_p,"
      "cosinor_percent_rhythm,cosinor_residual_sd";
constexpr std::size_t MethodCount = 16;
constexpr std::size_t ParameterCount = 7;
constexpr std::size_t CosinorCount = 16;

using Fields = std::vector<std::string>;

std::string number(double value)
{
    return RoundTripText(value);
}

void setInterval(Fields& row, std::size_t low, const std::optional<std::pair<double, double>>& interval)
{
    if (!interval)
        return;
    row[low] = number(interval->first);
    row[low + 1] = number(interval->second);
}

std::string join(const Fields& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvField(fields[i]);
    }
    return line;
}

Fields emptyRow(const CsvColumns& columns)
{
    return Fields(MethodCount + ParameterCount + (columns.cosinor ? CosinorCount : 0));
}

void setParameters(Fields& row, const AnalysisParameters& used)
{
    std::size_t at = MethodCount;
    row[at] = number(used.periodHours);
    row[at + 1] = number(used.spacingMinutes);
    if (used.firstPointHours)
        row[at + 2] = number(*used.firstPointHours);
    row[at + 3] = number(used.cycles);
    row[at + 4] = number(used.skip);
    row[at + 5] = std::to_string(used.valuesUsed);
    row[at + 6] = used.series;
}

std::string optionalNumber(const std::optional<double>& value)
{
    return value ? number(*value) : "NA";
}

void setCosinor(Fields& row, const CosinorFit& fit)
{
    std::size_t at = MethodCount + ParameterCount;
    row[at] = std::to_string(fit.n);
    const auto put = [&](std::size_t column, const std::string& text) {
        row[at + column] = fit.determined() ? text : "NA";
    };
    put(1, number(fit.coefficients.mesor));
    put(2, number(fit.mesorInterval.first));
    put(3, number(fit.mesorInterval.second));
    put(4, number(fit.amplitude));
    put(5, number(fit.amplitudeInterval.first));
    put(6, number(fit.amplitudeInterval.second));
    put(7, number(fit.acrophaseHours));
    put(8, number(fit.acrophaseDegrees));
    put(9, fit.acrophaseInterval ? number(fit.acrophaseInterval->first) : "NA");
    put(10, fit.acrophaseInterval ? number(fit.acrophaseInterval->second) : "NA");
    put(11, number(fit.f));
    put(12, number(fit.dfResidual));
    put(13, number(fit.p));
    put(14, optionalNumber(fit.percentRhythm));
    put(15, optionalNumber(fit.residualSd));
}

} // namespace

std::string CsvHeader(const CsvColumns& columns)
{
    std::string header = std::string(MethodColumns) + "," + std::string(ParameterColumns);
    if (columns.cosinor)
        header += "," + std::string(CosinorColumns);
    return header;
}

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

std::string CsvRow(const FileOutcome& outcome, const CsvColumns& columns)
{
    Fields row = emptyRow(columns);
    row[0] = outcome.path;
    if (outcome.methodNotRun && !outcome.error) {
        // A table's series without the phase search: its columns stay empty, the cosinor's
        // are filled.
        row[MethodCount] = number(outcome.parameters.periodHours);
        row[MethodCount + 6] = outcome.parameters.series;
        if (columns.cosinor && outcome.cosinor)
            setCosinor(row, *outcome.cosinor);
        return join(row);
    }
    if (outcome.error || !outcome.analysis) {
        row[15] = outcome.error.value_or("not analysed");
        return join(row);
    }
    const AnalysisResult& result = *outcome.analysis;
    row[1] = number(outcome.points);
    row[2] = number(outcome.summary.mean);
    setInterval(row, 3, outcome.summary.meanInterval);
    row[5] = number(outcome.summary.amplitude);
    setInterval(row, 6, outcome.summary.amplitudeInterval);
    row[8] = number(result.fit.AcrophaseClock);
    row[9] = number(result.fit.CiLow);
    row[10] = number(result.fit.CiHigh);
    row[11] = number(result.fit.FitIndex);
    row[12] = result.grade.ClassText;
    row[13] = result.grade.Significant ? "TRUE" : "FALSE";
    if (columns.thresholdTicked)
        row[14] = result.threshold.Found ? number(result.threshold.ClockTime) : "NA";
    setParameters(row, outcome.parameters);
    if (columns.cosinor && outcome.cosinor)
        setCosinor(row, *outcome.cosinor);
    return join(row);
}

std::string CsvPopulationRow(const CosinorFit& population, const CsvColumns& columns)
{
    Fields row = emptyRow(columns);
    row[0] = "population";
    row[1] = std::to_string(population.n);
    row[MethodCount] = number(population.periodHours);
    if (columns.cosinor)
        setCosinor(row, population);
    return join(row);
}

CsvWriter::CsvWriter(std::ostream& out, const CsvColumns& columns)
    : m_out(out)
    , m_columns(columns)
{
    m_out << CsvHeader(m_columns) << '\n';
}

void CsvWriter::write(const FileOutcome& outcome)
{
    m_out << CsvRow(outcome, m_columns) << '\n';
}

void CsvWriter::writePopulation(const CosinorFit& population)
{
    m_out << CsvPopulationRow(population, m_columns) << '\n';
}

} // namespace korvel
