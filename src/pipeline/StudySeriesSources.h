#pragma once
// Where the study analyses get a series' own times and values: the raw values a reader
// kept for a plain file, and for a table every row of each value column, kept while the
// table streams only when a study analysis asks for them (rows x columns doubles).

#include "input/TableReader.h"
#include "input/UsedValues.h"
#include "pipeline/StudyAnalyses.h"

#include <vector>

namespace korvel {

// The values the method used, at the times they stand at (UsedValueHours).
StudySeries SeriesOfUsedValues(const UsedValues& used, double firstPointHours, double spacingHours);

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
    std::vector<double> m_hours;
    std::vector<std::vector<double>> m_values; // per value candidate
};

} // namespace korvel
