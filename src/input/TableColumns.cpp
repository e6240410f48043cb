#include "input/TableColumns.h"

#include <cmath>

namespace korvel {

namespace {

class Collector : public TableSink
{
public:
    void begin(const TableLayout& layout) override
    {
        m_firstClockHours = layout.firstClockHours;
        m_columns.clear();
        for (const long number : layout.valueCandidates)
            m_columns.push_back({layout.columns.at(static_cast<std::size_t>(number - 1)), {}, {}, 0});
    }

    void row(double elapsedHours, const double* values) override
    {
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (std::isnan(values[i]))
                continue;
            m_columns[i].hours.push_back(m_firstClockHours + elapsedHours);
            m_columns[i].values.push_back(values[i]);
        }
    }

    std::vector<TableColumnValues> finish(const TableSummary& summary)
    {
        std::vector<TableColumnValues> kept;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (i >= summary.isValueColumn.size() || !summary.isValueColumn[i])
                continue;
            m_columns[i].missing = summary.missing.at(i);
            kept.push_back(std::move(m_columns[i]));
        }
        return kept;
    }

private:
    double m_firstClockHours = 0;
    std::vector<TableColumnValues> m_columns;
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
