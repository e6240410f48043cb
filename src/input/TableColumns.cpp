#include "input/TableColumns.h"

#include <cstdint>
#include <set>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace korvel {

namespace {

// Asks for large pages under the room a column keeps for its rows: filling hundreds of
// megabytes page by page costs a fault for every 4 KiB, most of the time of keeping them.
void adviseLargePages(std::vector<double>& numbers)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t Large = std::uintptr_t{2} << 20;
    const auto first = reinterpret_cast<std::uintptr_t>(numbers.data());
    const std::uintptr_t last = first + numbers.capacity() * sizeof(double);
    const std::uintptr_t from = (first + Large - 1) & ~(Large - 1);
    const std::uintptr_t to = last & ~(Large - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE); // a hint: its failure is harmless
#else
    (void)numbers;
#endif
}

// The rows of the table, or of one subject of a long table.
struct RowsRead
{
    double firstClockHours = 0;
    std::shared_ptr<std::vector<double>> hours = std::make_shared<std::vector<double>>();
    std::vector<std::vector<double>> values; // per value candidate
};

class Collector : public TableSink
{
public:
    void begin(const TableLayout& layout) override
    {
        m_layout = layout;
        m_subjects.assign(1, fresh(layout.firstClockHours));
        m_rows = &m_subjects[0];
    }

    // A long table's subjects: a set of columns each, timed from the subject's first row.
    void subject(std::size_t index, const TableLayout& layout) override
    {
        if (index >= m_subjects.size())
            m_subjects.resize(index + 1);
        if (m_started.insert(index).second)
            m_subjects[index] = fresh(layout.firstClockHours);
        m_rows = &m_subjects[index];
    }

    void row(double elapsedHours, const double* values) override
    {
        m_rows->hours->push_back(m_rows->firstClockHours + elapsedHours);
        for (std::size_t k = 0; k < m_rows->values.size(); ++k)
            m_rows->values[k].push_back(values[k]);
    }

    // Room for every row, so that the columns are not moved as they grow.
    void expectRows(std::size_t rows) override
    {
        if (m_subjects.size() != 1)
            return;
        m_rows->hours->reserve(rows);
        adviseLargePages(*m_rows->hours);
        for (std::vector<double>& values : m_rows->values) {
            values.reserve(rows);
            adviseLargePages(values);
        }
    }

    void rows(const TableRows& rows) override
    {
        std::vector<double>& hours = *m_rows->hours;
        for (std::size_t i = 0; i < rows.count; ++i)
            hours.push_back(m_rows->firstClockHours + rows.elapsedHours[i]);
        for (std::size_t k = 0; k < m_rows->values.size(); ++k)
            m_rows->values[k].insert(m_rows->values[k].end(), rows.columns[k], rows.columns[k] + rows.count);
    }

    std::vector<TableColumnValues> finish(const TableSummary& summary)
    {
        std::vector<TableColumnValues> kept;
        const bool subjects = !summary.subjects.empty();
        for (std::size_t s = 0; s < m_subjects.size(); ++s) {
            RowsRead& read = m_subjects[s];
            for (std::size_t k = 0; k < read.values.size(); ++k) {
                if (k >= summary.isValueColumn.size() || !summary.isValueColumn[k])
                    continue;
                TableColumnValues column;
                column.column
                    = m_layout.columns.at(static_cast<std::size_t>(m_layout.valueCandidates[k] - 1));
                if (subjects) {
                    column.column.name = summary.subjects[s].name + ":" + column.column.name;
                    column.missing = summary.subjects[s].missing.at(k);
                } else {
                    column.missing = summary.missing.at(k);
                }
                column.hours = read.hours;
                column.values = std::move(read.values[k]);
                kept.push_back(std::move(column));
            }
        }
        return kept;
    }

private:
    RowsRead fresh(double firstClockHours) const
    {
        RowsRead read;
        read.firstClockHours = firstClockHours;
        read.values.resize(m_layout.valueCandidates.size());
        return read;
    }

    TableLayout m_layout;
    std::vector<RowsRead> m_subjects; // one without subjects
    std::set<std::size_t> m_started;
    RowsRead* m_rows = nullptr;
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
