#pragma once
// Passes a streamed table on to another sink and keeps, for each value column, a
// bounded sample (SeriesSample) of the values the cosinor takes when the phase search
// does not run: every non-missing value, or with cycles given (--skip or --average)
// those whose elapsed time lies in [K, K + C) periods, as TableSeriesCollector chooses
// them. Memory: one sample of at most its capacity per column, whatever the rows.

#include "input/TableReader.h"
#include "pipeline/SeriesSample.h"
#include "pipeline/TableSeries.h"

#include <optional>
#include <vector>

namespace korvel {

class TableSampler : public TableSink
{
public:
    TableSampler(TableSink& next, const TableSeriesPlan& plan);

    void begin(const TableLayout& layout) override;
    void row(double elapsedHours, const double* values) override;

    // After ReadTable succeeded: the samples of the value columns, in the order of
    // TableSeriesCollector::finish.
    std::vector<SeriesSample> finish(const TableSummary& summary);

private:
    TableSink& m_next;
    double m_fromHours = 0;
    std::optional<double> m_toHours; // none: no end
    double m_firstClockHours = 0;
    std::vector<SeriesSample> m_samples; // per value candidate
};

} // namespace korvel
