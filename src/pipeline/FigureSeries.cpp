#include "pipeline/FigureSeries.h"

#include "analysis/AnalysisRun.h"
#include "input/TableReader.h"

#include <cmath>
#include <exception>
#include <limits>

namespace korvel {

namespace {

// Every row of every value candidate, one record per subject of a long table (one for
// any other table).
class WholeTable : public TableSink
{
public:
    struct Record
    {
        TableLayout layout; // firstClockHours and firstDay of the record's first row
        std::vector<double> hours;
        std::vector<std::vector<double>> columns;
    };

    void begin(const TableLayout& layout) override
    {
        m_layout = layout;
        m_records.assign(1,
                         Record{layout, {}, std::vector<std::vector<double>>(layout.valueCandidates.size())});
        m_current = &m_records[0];
    }
    void subject(std::size_t index, const TableLayout& layout) override
    {
        if (index >= m_records.size())
            m_records.resize(index + 1);
        Record& record = m_records[index];
        if (record.columns.empty())
            record = Record{layout, {}, std::vector<std::vector<double>>(layout.valueCandidates.size())};
        m_current = &record;
    }
    void row(double elapsedHours, const double* values) override
    {
        m_current->hours.push_back(m_current->layout.firstClockHours + elapsedHours);
        for (std::size_t k = 0; k < m_current->columns.size(); ++k)
            m_current->columns[k].push_back(values[k]);
    }
    const TableLayout& layout() const { return m_layout; }
    const std::vector<Record>& records() const { return m_records; }

private:
    TableLayout m_layout;
    std::vector<Record> m_records;
    Record* m_current = nullptr;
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
    std::optional<std::size_t> band;
    for (std::size_t k = 0; k < table.layout().valueCandidates.size(); ++k)
        if (!options.actogramBand.empty() && summary.isValueColumn[k]
            && columnName(table.layout(), table.layout().valueCandidates[k]) == options.actogramBand)
            band = k;
    const bool bySubject = !summary.subjects.empty();
    for (std::size_t r = 0; r < table.records().size(); ++r) {
        const WholeTable::Record& record = table.records()[r];
        if (record.columns.empty())
            continue;
        // A long table's series are SUBJECT:COLUMN.
        const std::string prefix
            = bySubject && r < summary.subjects.size() ? summary.subjects[r].name + ":" : "";
        const double step = evenStepMinutes(record.hours);
        for (std::size_t k = 0; k < table.layout().valueCandidates.size(); ++k) {
            if (!summary.isValueColumn[k])
                continue;
            const std::string column = columnName(table.layout(), table.layout().valueCandidates[k]);
            const std::string name = prefix + column;
            for (std::size_t i = 0; i < outcomes.size(); ++i) {
                if (outcomes[i].error || outcomes[i].parameters.series != name)
                    continue;
                FigureSeries series;
                series.name = BaseName(path) + ":" + name;
                series.valueName = column;
                series.hours = record.hours;
                series.values = record.columns[k];
                series.epochMinutes = step;
                series.wholeRecord = true;
                series.firstDay = record.layout.firstDay;
                if (band && *band != k) {
                    series.bandName = options.actogramBand;
                    series.band = record.columns[*band];
                }
                result[i] = std::move(series);
            }
        }
    }
    return result;
}

} // namespace korvel
