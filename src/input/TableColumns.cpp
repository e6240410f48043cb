#include "input/TableColumns.h"

#include <cmath>
#include <set>

namespace korvel {

namespace {

class Collector : public TableSink
{
public:
    void begin(const TableLayout& layout) override
    {
        m_layout = layout;
        m_firstClockHours = layout.firstClockHours;
        m_subjects.assign(1, {});
        for (const long number : layout.valueCandidates)
            m_subjects[0].push_back({layout.columns.at(static_cast<std::size_t>(number - 1)), {}, {}, 0});
        m_columns = &m_subjects[0];
    }

    // A long table's subjects: a set of columns each, timed from the subject's first row.
    void subject(std::size_t index, const TableLayout& layout) override
    {
        const double firstClockHours = layout.firstClockHours;
        if (index >= m_subjects.size())
            m_subjects.resize(index + 1, m_subjects[0]);
        if (m_clocks.size() <= index)
            m_clocks.resize(index + 1, 0);
        if (!m_started.count(index)) {
            m_started.insert(index);
            m_clocks[index] = firstClockHours;
            for (TableColumnValues& column : m_subjects[index]) {
                column.hours.clear();
                column.values.clear();
            }
        }
        m_columns = &m_subjects[index];
        m_firstClockHours = m_clocks[index];
    }

    void row(double elapsedHours, const double* values) override
    {
        std::vector<TableColumnValues>& columns = *m_columns;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (std::isnan(values[i]))
                continue;
            columns[i].hours.push_back(m_firstClockHours + elapsedHours);
            columns[i].values.push_back(values[i]);
        }
    }

    std::vector<TableColumnValues> finish(const TableSummary& summary)
    {
        std::vector<TableColumnValues> kept;
        const bool subjects = !summary.subjects.empty();
        for (std::size_t s = 0; s < m_subjects.size(); ++s) {
            std::vector<TableColumnValues>& columns = m_subjects[s];
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (i >= summary.isValueColumn.size() || !summary.isValueColumn[i])
                    continue;
                if (subjects) {
                    columns[i].column.name = summary.subjects[s].name + ":" + columns[i].column.name;
                    columns[i].missing = summary.subjects[s].missing.at(i);
                } else {
                    columns[i].missing = summary.missing.at(i);
                }
                kept.push_back(std::move(columns[i]));
            }
        }
        return kept;
    }

private:
    TableLayout m_layout;
    double m_firstClockHours = 0;
    std::vector<std::vector<TableColumnValues>> m_subjects; // one set without subjects
    std::vector<double> m_clocks;
    std::set<std::size_t> m_started;
    std::vector<TableColumnValues>* m_columns = nullptr;
};

} // namespace

TableColumnsRead ReadTableColumns(const std::string& path, const TableOptions& options)
{
    Collector collector;
    TableSummary summary = ReadTable(path, options, collector);
    return {collector.finish(summary), std::move(summary.leftOut), summary.device,
            std::move(summary.metadata)};
}

} // namespace korvel
