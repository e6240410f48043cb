#include "pipeline/FigureSeries.h"

#include "analysis/AnalysisRun.h"
#include "input/TableReader.h"

#include <cmath>
#include <exception>
#include <limits>

namespace korvel {

namespace {

// Every row of every value candidate.
class WholeTable : public TableSink
{
public:
    void begin(const TableLayout& layout) override
    {
        m_layout = layout;
        m_columns.assign(layout.valueCandidates.size(), {});
    }
    void row(double elapsedHours, const double* values) override
    {
        m_hours.push_back(m_layout.firstClockHours + elapsedHours);
        for (std::size_t k = 0; k < m_columns.size(); ++k)
            m_columns[k].push_back(values[k]);
    }
    const TableLayout& layout() const { return m_layout; }
    const std::vector<double>& hours() const { return m_hours; }
    const std::vector<double>& column(std::size_t k) const { return m_columns[k]; }

private:
    TableLayout m_layout;
    std::vector<double> m_hours;
    std::vector<std::vector<double>> m_columns;
};

std::string columnName(const TableLayout& layout, long number)
{
    for (const TableColumn& column : layout.columns)
        if (column.number == number)
            return column.name;
    return std::to_string(number);
}

// An even step, within a second, in minutes; 0 when the steps differ.
double evenStepMinutes(const std::vector<double>& hours)
{
    if (hours.size() < 2)
        return 0;
    const double step = hours[1] - hours[0];
    for (std::size_t i = 2; i < hours.size(); ++i)
        if (std::abs(hours[i] - hours[i - 1] - step) > 1.0 / 3600)
            return 0;
    return step * 60;
}

std::optional<FigureSeries> ofState(const FileOutcome& outcome)
{
    if (!outcome.figureState || !outcome.analysis)
        return std::nullopt;
    const AnalysisState& state = *outcome.figureState;
    const PhaseFit& fit = outcome.analysis->fit;
    FigureSeries series;
    series.name = outcome.figureTitle;
    series.valueName = outcome.parameters.series.empty() ? "Value" : outcome.parameters.series;
    const long length = SeriesLength(state.PointCount);
    const double first = FirstPointHoursUsed(state.HasTimeMarks, fit.FirstPointClock);
    for (long j = 0; j < length; ++j) {
        series.hours.push_back(state.HasTimeMarks ? state.TimeMarks.at(j) : first + j * fit.IntervalHours);
        series.values.push_back(state.Values.at(j) * state.StandardisedBy.sd + state.StandardisedBy.mean);
    }
    series.epochMinutes = state.HasTimeMarks ? 0 : fit.IntervalHours * 60;
    return series;
}

} // namespace

std::vector<std::optional<FigureSeries>> FigureSeriesOf(const AnalysisOptions& options, bool isTable,
                                                        const std::string& path,
                                                        const std::vector<FileOutcome>& outcomes)
{
    std::vector<std::optional<FigureSeries>> result(outcomes.size());
    if (!isTable) {
        for (std::size_t i = 0; i < outcomes.size(); ++i)
            result[i] = ofState(outcomes[i]);
        return result;
    }
    WholeTable table;
    TableSummary summary;
    try {
        summary = ReadTable(path, options.table, table);
    } catch (const std::exception&) {
        return result;
    }
    const double step = evenStepMinutes(table.hours());
    std::optional<std::size_t> band;
    for (std::size_t k = 0; k < table.layout().valueCandidates.size(); ++k)
        if (!options.actogramBand.empty() && summary.isValueColumn[k]
            && columnName(table.layout(), table.layout().valueCandidates[k]) == options.actogramBand)
            band = k;
    for (std::size_t k = 0; k < table.layout().valueCandidates.size(); ++k) {
        if (!summary.isValueColumn[k])
            continue;
        const std::string name = columnName(table.layout(), table.layout().valueCandidates[k]);
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            if (outcomes[i].error || outcomes[i].parameters.series != name)
                continue;
            FigureSeries series;
            series.name = BaseName(path) + ":" + name;
            series.valueName = name;
            series.hours = table.hours();
            series.values = table.column(k);
            series.epochMinutes = step;
            series.wholeRecord = true;
            series.firstDay = table.layout().firstDay;
            if (band && *band != k) {
                series.bandName = options.actogramBand;
                series.band = table.column(*band);
            }
            result[i] = std::move(series);
        }
    }
    return result;
}

} // namespace korvel
