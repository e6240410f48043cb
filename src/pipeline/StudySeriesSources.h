#pragma once
// Where the study analyses get a series' own times and values: the raw values a reader
// hands on for a plain file, and for a table every row of each value column, kept while the
// table streams only when a study analysis asks for them (rows x columns doubles).

#include "input/TableReader.h"
#include "pipeline/StudyAnalyses.h"
#include "recording/ValueSink.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvel {

// Keeps the values a reader hands on, at their hours after clock midnight of the time
// origin (the origin of the series), and hands them on to next when there is one.
class StudySeriesSink : public TimedValueSink
{
public:
    explicit StudySeriesSink(TimedValueSink* next)
        : m_next(next)
    {
    }
    void add(double hours, double value) override
    {
        series.elapsedHours.push_back(hours);
        series.values.push_back(value);
        if (m_next)
            m_next->add(hours, value);
    }
    StudySeries series;

private:
    TimedValueSink* m_next;
};

// Passes a streamed table on to another sink and keeps each value candidate's rows.
class TableSeriesKeeper : public TableSink
{
public:
    explicit TableSeriesKeeper(TableSink& next)
        : m_next(next)
    {
    }
    void begin(const TableLayout& layout) override;
    void row(double elapsedHours, const double* values) override;
    // After ReadTable succeeded: the series of the value columns, in the order of
    // TableSeriesCollector::finish.
    std::vector<StudySeries> finish(const TableSummary& summary);

private:
    TableSink& m_next;
    double m_firstClockHours = 0;
    std::optional<std::int64_t> m_firstDay; // the calendar day of the first row, when dated
    std::vector<double> m_hours;
    std::vector<std::vector<double>> m_values; // per value candidate
};

} // namespace korvel
