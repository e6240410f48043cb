#include "output/CsvWriter.h"

#include "output/StudyColumns.h"
#include "state/NumberFormat.h"

namespace korvel {

ResultCell NumberCell(double value)
{
    ResultCell cell;
    cell.kind = ResultCell::Kind::Number;
    cell.number = value;
    return cell;
}

ResultCell MissingCell()
{
    ResultCell cell;
    cell.kind = ResultCell::Kind::Missing;
    return cell;
}

ResultCell TextCell(std::string value)
{
    ResultCell cell;
    if (value.empty())
        return cell;
    cell.kind = ResultCell::Kind::Text;
    cell.text = std::move(value);
    return cell;
}

namespace {

using Kind = ResultCell::Kind;
using Cells = std::vector<ResultCell>;

enum MethodColumn : std::size_t
{
    File,
    Points,
    Mean,
    MeanCiLow,
    MeanCiHigh,
    Amplitude,
    AmplitudeCiLow,
    AmplitudeCiHigh,
    AcrophaseH,
    AcrophaseCiLowH,
    AcrophaseCiHighH,
    FitIndex,
    PClass,
    Significant,
    ThresholdH,
    Error,
    MethodCount
};

const ResultColumn MethodColumns[] = {
    {"file", Kind::Text},
    {"points", Kind::Number},
    {"mean", Kind::Number},
    {"mean_ci_low", Kind::Number},
    {"mean_ci_high", Kind::Number},
    {"amplitude", Kind::Number},
    {"amplitude_ci_low", Kind::Number},
    {"amplitude_ci_high", Kind::Number},
    {"acrophase_h", Kind::Number},
    {"acrophase_ci_low_h", Kind::Number},
    {"acrophase_ci_high_h", Kind::Number},
    {"fit_index", Kind::Number},
    {"p_class", Kind::Text},
    {"significant", Kind::Flag},
    {"threshold_h", Kind::Number},
    {"error", Kind::Text},
};

const ResultColumn ParameterColumns[] = {
    {"period_h", Kind::Number}, {"spacing_min", Kind::Number}, {"first_point_h", Kind::Number},
    {"cycles", Kind::Number},   {"skip", Kind::Number},        {"values_used", Kind::Number},
    {"series", Kind::Text},
};
constexpr std::size_t ParameterCount = std::size(ParameterColumns);

const ResultColumn CosinorColumnList[] = {
    {"cosinor_n", Kind::Number},
    {"cosinor_mesor", Kind::Number},
    {"cosinor_mesor_ci_low", Kind::Number},
    {"cosinor_mesor_ci_high", Kind::Number},
    {"cosinor_amplitude", Kind::Number},
    {"cosinor_amplitude_ci_low", Kind::Number},
    {"cosinor_amplitude_ci_high", Kind::Number},
    {"cosinor_acrophase_h", Kind::Number},
    {"cosinor_acrophase_deg", Kind::Number},
    {"cosinor_acrophase_ci_low_h", Kind::Number},
    {"cosinor_acrophase_ci_high_h", Kind::Number},
    {"cosinor_f", Kind::Number},
    {"cosinor_df_residual", Kind::Number},
    {"cosinor_p", Kind::Number},
    {"cosinor_percent_rhythm", Kind::Number},
    {"cosinor_residual_sd", Kind::Number},
};
constexpr std::size_t CosinorCount = std::size(CosinorColumnList);

ResultCell number(double value)
{
    ResultCell cell;
    cell.kind = Kind::Number;
    cell.number = value;
    return cell;
}

ResultCell text(std::string value)
{
    ResultCell cell;
    if (value.empty())
        return cell;
    cell.kind = Kind::Text;
    cell.text = std::move(value);
    return cell;
}

ResultCell flag(bool value)
{
    ResultCell cell;
    cell.kind = Kind::Flag;
    cell.flag = value;
    return cell;
}

ResultCell missing()
{
    ResultCell cell;
    cell.kind = Kind::Missing;
    return cell;
}

ResultCell optionalNumber(const std::optional<double>& value)
{
    return value ? number(*value) : missing();
}

Cells emptyRow(const CsvColumns& columns)
{
    return Cells(MethodCount + ParameterCount + (columns.cosinor ? CosinorCount : 0)
                 + StudyColumns(columns).size());
}

void setInterval(Cells& row, std::size_t low, const std::optional<std::pair<double, double>>& interval)
{
    if (!interval)
        return;
    row[low] = number(interval->first);
    row[low + 1] = number(interval->second);
}

void setParameters(Cells& row, const AnalysisParameters& used)
{
    const std::size_t at = MethodCount;
    row[at] = number(used.periodHours);
    row[at + 1] = number(used.spacingMinutes);
    if (used.firstPointHours)
        row[at + 2] = number(*used.firstPointHours);
    row[at + 3] = number(used.cycles);
    row[at + 4] = number(used.skip);
    row[at + 5] = number(static_cast<double>(used.valuesUsed));
    row[at + 6] = text(used.series);
}

void setCosinor(Cells& row, std::size_t at, const CosinorFit& fit)
{
    row[at] = number(static_cast<double>(fit.n));
    const auto put = [&](std::size_t column, const ResultCell& cell) {
        row[at + column] = fit.determined() ? cell : missing();
    };
    put(1, number(fit.coefficients.mesor));
    put(2, number(fit.mesorInterval.first));
    put(3, number(fit.mesorInterval.second));
    put(4, number(fit.amplitude));
    put(5, number(fit.amplitudeInterval.first));
    put(6, number(fit.amplitudeInterval.second));
    put(7, number(fit.acrophaseHours));
    put(8, number(fit.acrophaseDegrees));
    put(9, fit.acrophaseInterval ? number(fit.acrophaseInterval->first) : missing());
    put(10, fit.acrophaseInterval ? number(fit.acrophaseInterval->second) : missing());
    put(11, number(fit.f));
    put(12, number(fit.dfResidual));
    put(13, number(fit.p));
    put(14, optionalNumber(fit.percentRhythm));
    put(15, optionalNumber(fit.residualSd));
}

template <class Items, class Text>
std::string join(const Items& items, Text textOf)
{
    std::string line;
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            line += ',';
        first = false;
        line += CsvField(textOf(item));
    }
    return line;
}

} // namespace

std::vector<ResultColumn> ResultColumns(const CsvColumns& columns)
{
    std::vector<ResultColumn> all(std::begin(MethodColumns), std::end(MethodColumns));
    all.insert(all.end(), std::begin(ParameterColumns), std::end(ParameterColumns));
    if (columns.cosinor)
        all.insert(all.end(), std::begin(CosinorColumnList), std::end(CosinorColumnList));
    const std::vector<ResultColumn> study = StudyColumns(columns);
    all.insert(all.end(), study.begin(), study.end());
    return all;
}

namespace {

std::size_t studyAt(const CsvColumns& columns)
{
    return MethodCount + ParameterCount + (columns.cosinor ? CosinorCount : 0);
}

Cells fileCells(const FileOutcome& outcome, const CsvColumns& columns)
{
    Cells row = emptyRow(columns);
    row[File] = text(outcome.path);
    if (outcome.methodNotRun && !outcome.error) {
        // A table's series without the phase search: its columns stay empty, the cosinor's
        // are filled.
        row[MethodCount] = number(outcome.parameters.periodHours);
        row[MethodCount + 6] = text(outcome.parameters.series);
        if (columns.cosinor && outcome.cosinor)
            setCosinor(row, MethodCount + ParameterCount, *outcome.cosinor);
        return row;
    }
    if (outcome.error || !outcome.analysis) {
        row[Error] = text(outcome.error.value_or("not analysed"));
        return row;
    }
    const AnalysisResult& result = *outcome.analysis;
    row[Points] = number(outcome.points);
    row[Mean] = number(outcome.summary.mean);
    setInterval(row, MeanCiLow, outcome.summary.meanInterval);
    row[Amplitude] = number(outcome.summary.amplitude);
    setInterval(row, AmplitudeCiLow, outcome.summary.amplitudeInterval);
    row[AcrophaseH] = number(result.fit.AcrophaseClock);
    row[AcrophaseCiLowH] = number(result.fit.CiLow);
    row[AcrophaseCiHighH] = number(result.fit.CiHigh);
    row[FitIndex] = number(result.fit.FitIndex);
    row[PClass] = text(result.grade.ClassText);
    row[Significant] = flag(result.grade.Significant);
    if (columns.thresholdTicked)
        row[ThresholdH] = result.threshold.Found ? number(result.threshold.ClockTime) : missing();
    setParameters(row, outcome.parameters);
    if (columns.cosinor && outcome.cosinor)
        setCosinor(row, MethodCount + ParameterCount, *outcome.cosinor);
    return row;
}

} // namespace

std::vector<ResultCell> ResultCells(const FileOutcome& outcome, const CsvColumns& columns)
{
    Cells row = fileCells(outcome, columns);
    SetStudyCells(row, studyAt(columns), outcome, columns);
    return row;
}

std::vector<ResultCell> StudyRowCells(const std::string& file, const std::string& series,
                                      const CosinorFit& fit, const CsvColumns& columns)
{
    Cells row = emptyRow(columns);
    row[File] = text(file);
    row[MethodCount] = number(fit.periodHours);
    row[MethodCount + 6] = text(series);
    if (columns.cosinor)
        setCosinor(row, MethodCount + ParameterCount, fit);
    return row;
}

std::vector<ResultCell> PopulationCells(const CosinorFit& population, const CsvColumns& columns,
                                        const std::string& group,
                                        const std::optional<CoefficientErrors>& errors,
                                        const std::string& series)
{
    Cells row = emptyRow(columns);
    SetPopulationStudyCells(row, studyAt(columns), population, group, errors, columns);
    row[File] = text("population");
    if (!series.empty())
        row[MethodCount + 6] = text(series);
    row[Points] = number(static_cast<double>(population.n));
    row[MethodCount] = number(population.periodHours);
    if (columns.cosinor)
        setCosinor(row, MethodCount + ParameterCount, population);
    return row;
}

std::vector<ResultColumn> CosinorColumns()
{
    std::vector<ResultColumn> all(std::begin(CosinorColumnList), std::end(CosinorColumnList));
    CsvColumns errorsOnly;
    errorsOnly.cosinor = true;
    const std::vector<ResultColumn> errors = StudyColumns(errorsOnly);
    all.insert(all.end(), errors.begin(), errors.end());
    return all;
}

std::vector<ResultCell> CosinorCells(const CosinorFit& fit, const std::optional<CoefficientErrors>& errors)
{
    Cells cells(CosinorColumns().size());
    setCosinor(cells, 0, fit);
    CsvColumns errorsOnly;
    errorsOnly.cosinor = true;
    SetPopulationStudyCells(cells, CosinorCount, fit, {}, errors, errorsOnly);
    return cells;
}

std::string CellText(const ResultCell& cell)
{
    switch (cell.kind) {
    case Kind::Empty:
        return {};
    case Kind::Number:
        return RoundTripText(cell.number);
    case Kind::Text:
        return cell.text;
    case Kind::Flag:
        return cell.flag ? "TRUE" : "FALSE";
    case Kind::Missing:
        return "NA";
    }
    return {};
}

std::string CsvHeader(const CsvColumns& columns)
{
    return join(ResultColumns(columns), [](const ResultColumn& column) { return column.name; });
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
    return join(ResultCells(outcome, columns), CellText);
}

std::string CsvCellsRow(const std::vector<ResultCell>& cells)
{
    return join(cells, CellText);
}

std::string CsvPopulationRow(const CosinorFit& population, const CsvColumns& columns,
                             const std::string& series)
{
    return join(PopulationCells(population, columns, {}, std::nullopt, series), CellText);
}

CsvWriter::CsvWriter(std::ostream& out, const CsvColumns& columns)
    : m_out(out)
    , m_columns(columns)
{
    m_out << CsvHeader(m_columns) << '\n';
}

void AppendCsvRow(std::string& rows, const FileOutcome& outcome, const CsvColumns& columns)
{
    rows += CsvRow(outcome, columns);
    rows += '\n';
    for (const std::vector<ResultCell>& row : StudyRows(outcome, columns)) {
        rows += join(row, CellText);
        rows += '\n';
    }
}

void CsvWriter::write(const FileOutcome& outcome)
{
    std::string row;
    AppendCsvRow(row, outcome, m_columns);
    writeRows(row);
}

void CsvWriter::writeRows(std::string_view rows)
{
    m_out << rows;
}

void CsvWriter::writePopulation(const CosinorFit& population)
{
    m_out << CsvPopulationRow(population, m_columns) << '\n';
}

} // namespace korvel
