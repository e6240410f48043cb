#include "pipeline/TableSeries.h"

#include "analysis/MethodSeries.h"
#include "input/SingleCycleReader.h"
#include "state/Errors.h"
#include "state/NumberFormat.h"
#include "state/TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvel {

// Only as much as the column needs: nothing for the phase search before its first
// whole cycle without a gap, and nothing more once a gap rules it out.
struct TableSeriesCollector::Column
{
    double firstValue = 0; // of row 0, placed once the step is known
    CosinorAccumulator whole;
    CosinorAccumulator timed; // within the periods of the cycles given
    CosinorMoments averaged; // the cycles averaged for the phase search
    // The phase search's cycles, while it may run: the average works on the collector's
    // one state, into which the column's sums are loaded for each cycle.
    std::unique_ptr<CycleAverage> average;
    std::vector<double> sums; // the cycle sums, Values of the state
    double valueSum = 0; // ValueSum of the state
    std::vector<double> cycle; // the cycle being read, as far as it is read
    std::vector<double> pending; // the first whole cycle, before the average is made
    long cycleMissing = 0;
    long averagedMissing = 0;
    long completed = 0; // whole cycles read after the skipped ones
};

namespace {

// A figure as a user would type it for the values-only file: as NumberText shows it
// (15 significant digits), read back.
double typedAsShown(double value)
{
    return ParseTypedNumber(NumberText(value));
}

// Whole cycles a loop k = 1, 2, ... while k <= count runs over (0 for a count below 1).
long wholeCycles(double count)
{
    return count >= 1 ? static_cast<long>(std::floor(count)) : 0;
}

std::string cyclesShort(long needed, long skipped)
{
    std::string reason
        = needed == 1 ? "less than one cycle" : "less than " + std::to_string(needed) + " cycles";
    if (skipped > 0)
        reason += " after " + std::to_string(skipped) + " skipped";
    return reason;
}

} // namespace

TableSeriesCollector::TableSeriesCollector(TableSeriesPlan plan)
    : m_plan(std::move(plan))
{
    m_periodHours = m_plan.periodHours;
    m_angles = PeriodAngles(m_periodHours);
    if (m_plan.cyclesGiven) {
        m_skipCycles = wholeCycles(m_plan.skipped);
        if (m_plan.cycles) {
            m_averagedCycles = wholeCycles(*m_plan.cycles);
        }
    }
}

TableSeriesCollector::~TableSeriesCollector() = default;

void TableSeriesCollector::begin(const TableLayout& layout)
{
    m_firstClockHours = layout.firstClockHours;
    m_columnCount = layout.valueCandidates.size();
    m_columns.clear();
    m_columns.resize(m_columnCount);
}

void TableSeriesCollector::startCycles(double stepHours)
{
    m_spacingMinutes = typedAsShown(stepHours * 60);
    try {
        m_pointCount = CyclePointCount(m_periodHours, m_spacingMinutes);
    } catch (const AnalysisError& e) {
        m_notRun = e.what();
        return;
    }
    if (m_pointCount > MaxPoints) {
        m_notRun = "more than " + std::to_string(MaxPoints) + " values a cycle";
        return;
    }
    m_cycleLength = SeriesLength(m_pointCount);
    if (m_cycleLength == 0) {
        m_notRun = "a cycle holds no data points";
        return;
    }
    m_cyclesOpen = true;
    resetState();
    if (m_plan.cyclesGiven) {
        m_cycleC.assign(static_cast<std::size_t>(m_cycleLength), 0);
        m_cycleS.assign(static_cast<std::size_t>(m_cycleLength), 0);
        m_cycleC[0] = m_firstC;
        m_cycleS[0] = m_firstS;
    }
    for (Column& column : m_columns)
        place(column, 0, 0, &column.firstValue, 1);
}

void TableSeriesCollector::place(Column& column, long cycle, long j, const double* values, std::size_t count)
{
    if (!m_cyclesOpen)
        return;
    if (cycle < m_skipCycles || (m_averagedCycles && cycle >= m_skipCycles + *m_averagedCycles))
        return;
    if (column.averagedMissing == 0) {
        if (j == 0)
            column.cycle.clear();
        column.cycle.insert(column.cycle.end(), values, values + count);
    }
    for (std::size_t i = 0; i < count; ++i)
        if (std::isnan(values[i]))
            ++column.cycleMissing;
    if (j + static_cast<long>(count) < m_cycleLength)
        return;
    // Only whole cycles without a gap reach the average, as the averaging reader reads them.
    if (column.cycleMissing == 0 && column.averagedMissing == 0) {
        // The first is kept as it is until a second comes: a column of one cycle needs
        // no cycle sums before its analysis.
        if (!column.average && column.pending.empty())
            column.pending = column.cycle;
        else
            addCycle(column, column.cycle);
        if (m_plan.cyclesGiven) {
            // The cosinor of the cycles averaged, added as the values came.
            m_cycleSums.reset();
            for (std::size_t i = 0; i < column.cycle.size(); ++i)
                m_cycleSums.add(m_cycleC[i], m_cycleS[i], column.cycle[i]);
            column.averaged.merge(m_cycleSums.moments());
        }
    }
    column.averagedMissing += column.cycleMissing;
    column.cycleMissing = 0;
    if (column.averagedMissing > 0 && (column.cycle.capacity() > 0 || column.average)) {
        // A gap rules the phase search out for good: its cycles are not needed.
        column.average.reset();
        column.sums = std::vector<double>{};
        column.cycle = std::vector<double>{};
        column.pending = std::vector<double>{};
    }
    ++column.completed;
}

void TableSeriesCollector::resetState()
{
    m_state = AnalysisState{};
    m_state.DataSource = DataSource::Disk;
    m_state.PointCount = m_pointCount;
}

void TableSeriesCollector::loadState(const Column& column)
{
    std::copy(column.sums.begin(), column.sums.end(), m_state.Values.data());
    m_state.ValueSum = column.valueSum;
}

void TableSeriesCollector::addCycle(Column& column, const std::vector<double>& cycle)
{
    CycleAverage& average = averageOf(column);
    loadState(column);
    average.beginCycle();
    average.add(cycle.data(), cycle.size());
    average.endCycle();
    std::copy(m_state.Values.data(), m_state.Values.data() + column.sums.size(), column.sums.begin());
    column.valueSum = m_state.ValueSum;
}

CycleAverage& TableSeriesCollector::averageOf(Column& column)
{
    if (!column.average) {
        column.average = std::make_unique<CycleAverage>(m_state);
        column.sums.assign(static_cast<std::size_t>(m_cycleLength), 0);
        if (!column.pending.empty())
            addCycle(column, column.pending);
        column.pending = std::vector<double>{};
    }
    return *column.average;
}

void TableSeriesCollector::row(double elapsedHours, const double* values)
{
    // The phase as the cosinor takes it: of the time within its period.
    double c, s;
    CosineAndSine(m_angles, m_firstClockHours + elapsedHours, c, s);
    const bool inPeriods = this->inPeriods(elapsedHours);
    if (m_rows == 1)
        startCycles(elapsedHours); // the first step sets the cycles; row 0 is placed there
    const long cycle = m_cycleLength > 0 ? m_rows / m_cycleLength : 0;
    const long j = m_cycleLength > 0 ? m_rows % m_cycleLength : 0;
    if (m_rows > 0 && !m_cycleC.empty()) {
        m_cycleC[static_cast<std::size_t>(j)] = c;
        m_cycleS[static_cast<std::size_t>(j)] = s;
    }
    for (std::size_t k = 0; k < m_columns.size(); ++k) {
        Column& column = m_columns[k];
        const double value = values[k];
        if (!std::isnan(value)) {
            if (!m_plan.cyclesGiven)
                column.whole.add(c, s, value);
            else if (inPeriods)
                column.timed.add(c, s, value);
        }
        if (m_rows == 0)
            column.firstValue = value;
        else
            place(column, cycle, j, &value, 1);
    }
    if (m_rows == 0) {
        m_firstC = c;
        m_firstS = s;
    }
    ++m_rows;
}

void TableSeriesCollector::prepare(const double* elapsedHours, std::size_t count,
                                   std::vector<double>& prepared) const
{
    prepareFrom(m_firstClockHours, elapsedHours, count, prepared);
}

void TableSeriesCollector::prepareFrom(double firstClockHours, const double* elapsedHours, std::size_t count,
                                       std::vector<double>& prepared) const
{
    // cos, then sin, of each row's time; the times themselves after them.
    prepared.resize(3 * count);
    double* const hours = prepared.data() + 2 * count;
    for (std::size_t i = 0; i < count; ++i)
        hours[i] = firstClockHours + elapsedHours[i];
    CosinesAndSines(m_angles, hours, count, prepared.data(), prepared.data() + count);
}

void TableSeriesCollector::rows(const TableRows& rows)
{
    std::size_t i = 0;
    // The first two rows set the cycles, as row() does.
    if (m_rows < 2) {
        std::vector<double> values(m_columns.size());
        for (; i < rows.count && m_rows < 2; ++i) {
            for (std::size_t k = 0; k < values.size(); ++k)
                values[k] = rows.columns[k][i];
            row(rows.elapsedHours[i], values.data());
        }
    }
    if (i == rows.count)
        return;
    std::vector<double> own;
    const std::vector<double>* prepared = rows.prepared;
    if (prepared == nullptr || prepared->size() < 2 * rows.count) {
        prepare(rows.elapsedHours, rows.count, own);
        prepared = &own;
    }
    const double* const c = prepared->data();
    const double* const s = prepared->data() + rows.count;
    // In runs that end where a cycle ends, so that a cycle's positions are all set when
    // the columns come to its end.
    while (i < rows.count) {
        const long length = m_cycleLength;
        const long cycle = length > 0 ? m_rows / length : 0;
        const long j = length > 0 ? m_rows % length : 0;
        const std::size_t end
            = length > 0 ? std::min(rows.count, i + static_cast<std::size_t>(length - j)) : rows.count;
        if (!m_cycleC.empty()) {
            std::copy(c + i, c + end, m_cycleC.begin() + j);
            std::copy(s + i, s + end, m_cycleS.begin() + j);
        }
        for (std::size_t k = 0; k < m_columns.size(); ++k) {
            Column& column = m_columns[k];
            const double* const values = rows.columns[k];
            if (!m_plan.cyclesGiven) {
                for (std::size_t r = i; r < end; ++r)
                    if (!std::isnan(values[r]))
                        column.whole.add(c[r], s[r], values[r]);
            } else {
                for (std::size_t r = i; r < end; ++r)
                    if (!std::isnan(values[r]) && inPeriods(rows.elapsedHours[r]))
                        column.timed.add(c[r], s[r], values[r]);
            }
            place(column, cycle, j, values + i, end - i);
        }
        m_rows += static_cast<long>(end - i);
        i = end;
    }
}

std::vector<TableSeries> TableSeriesCollector::finish(const TableSummary& summary,
                                                      const std::string& fileName)
{
    std::vector<TableSeries> series;
    finish(summary, fileName, [&](TableSeries& one) { series.push_back(std::move(one)); });
    return series;
}

void TableSeriesCollector::finish(const TableSummary& summary, const std::string& fileName,
                                  const std::function<void(TableSeries&)>& use)
{
    const long averagedCycles = m_averagedCycles.value_or(1);
    for (std::size_t k = 0; k < m_columns.size(); ++k) {
        if (!summary.isValueColumn[k])
            continue;
        Column& column = m_columns[k];
        TableSeries out;
        out.column = summary.layout.columns[static_cast<std::size_t>(summary.layout.valueCandidates[k] - 1)];
        out.missing = summary.missing[k];
        out.values = summary.rows - out.missing;

        const long spanEnd = (m_skipCycles + column.completed) * m_cycleLength - 1; // last row read
        const bool enoughCycles = column.completed >= averagedCycles && column.completed > 0;
        if (!m_notRun.empty())
            out.methodNotRun = m_notRun;
        else if (summary.firstUnevenRow >= 0 && (!enoughCycles || summary.firstUnevenRow <= spanEnd))
            out.methodNotRun = "not evenly spaced";
        else if (!m_cyclesOpen || !enoughCycles)
            out.methodNotRun = cyclesShort(averagedCycles, m_skipCycles);
        else if (column.averagedMissing > 0)
            out.methodNotRun = std::to_string(column.averagedMissing)
                + (column.averagedMissing == 1 ? " missing value" : " missing values");
        if (out.methodNotRun.empty()) {
            const auto cycles = static_cast<double>(m_averagedCycles ? *m_averagedCycles : column.completed);
            TableMethodInput method;
            try {
                // The state as fresh as a column's own, holding only what its cycles gave.
                resetState();
                CycleAverage& average = averageOf(column);
                loadState(column);
                const std::string name = fileName + ":" + out.column.name;
                method.summary = average.finish(name, method.texts);
                method.spacingMinutes = m_spacingMinutes;
                method.firstPointHours = typedAsShown(m_firstClockHours);
                Recording cycle = average.averagedCycle(m_spacingMinutes / 60, method.firstPointHours);
                cycle.name = name;
                cycle.metadata.emplace_back("cycles skipped", std::to_string(m_skipCycles));
                PrepareMethodSeries(cycle, m_state);
                method.recording = std::move(cycle);
                method.state = std::make_unique<AnalysisState>(m_state);
                method.cycles = cycles;
                method.skipped = static_cast<double>(m_skipCycles);
                method.valuesUsed = column.completed * m_cycleLength;
                out.method = std::move(method);
            } catch (const AnalysisError& e) {
                out.methodNotRun = e.what();
            }
        }
        out.cosinor = !m_plan.cyclesGiven ? column.whole.moments()
            : out.method                  ? column.averaged
                                          : column.timed.moments();
        column = Column{}; // what a wide table holds is freed as it goes
        use(out);
    }
}

} // namespace korvel
