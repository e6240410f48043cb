#pragma once
// What each value column of a table gives the two analyses, gathered while the table
// streams (a TableSink): the least-squares cosinor's running sums, and for the phase
// search the column read as the averaging reader reads a values-only file.
//
// Times: t = the clock time of the first row + the elapsed hours since it.
//
// Phase search. It can run when the rows are evenly spaced (every step equal to the
// first within one second) over the span the averaging reads, no value is missing in
// the cycles it averages, and at least one whole cycle is there (or C with --average
// C). Spacing = the first step, first point = the clock time of the first row; a cycle
// is SeriesLength(period / spacing) rows counted from the first row; K cycles are
// skipped (K = 0 unless given) and C cycles averaged (unless given, every whole cycle
// after the skipped ones). The figures are those of the averaging reader on a file of
// the same values with those figures typed, to the last bit: the same arithmetic
// (CycleAverage), and the spacing and first point as NumberText shows them, read back.
//
// Cosinor values: every non-missing value of the column; with cycles given (--skip or
// --average), those of the cycles the phase search averages when it runs, and else
// those whose elapsed time lies in [K, K + C) periods (C unbounded when not given).
//
// Memory: per column a few running sums (their block of points grows to at most
// CosinorAccumulator::BlockSize) and, while the phase search may run, the cycle being
// read and, from its second whole cycle without a gap, the cycle sums (a cycle's
// length each; dropped at the first gap). The averaging arithmetic runs on one
// analysis state shared by the columns, and each series' own state is made when it is
// finished: nothing grows with the number of rows, and a column holds little more
// than a cycle of values.

#include "analysis/CosinorMoments.h"
#include "analysis/PeriodAngles.h"
#include "input/CycleAverage.h"
#include "input/TableReader.h"
#include "recording/Recording.h"
#include "state/AnalysisState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

struct TableSeriesPlan
{
    double periodHours = 24;
    bool cyclesGiven = false; // --average or --skip given
    std::optional<double> cycles; // C; none: every whole cycle after the skipped ones
    double skipped = 0; // K
};

// The phase search's input for one column, ready for RunAnalysis.
struct TableMethodInput
{
    std::unique_ptr<AnalysisState> state; // standardised average cycle, header built
    // The averaged cycle, raw, named FILE:COLUMN, evenly spaced from the first row's clock
    // time (its path is the caller's to set).
    std::optional<Recording> recording;
    ReadingSummary summary;
    SummaryTexts texts;
    double spacingMinutes = 0;
    double firstPointHours = 0;
    double cycles = 0; // C as used
    double skipped = 0; // K as used
    long valuesUsed = 0; // the values of the averaged cycles
};

struct TableSeries
{
    TableColumn column;
    long values = 0; // non-missing values in the column
    long missing = 0;
    CosinorMoments cosinor; // of the values the cosinor uses
    std::optional<TableMethodInput> method; // set when the phase search can run
    std::string methodNotRun; // else why: "not evenly spaced", "3 missing values", ...
};

class TableSeriesCollector : public TableSink
{
public:
    explicit TableSeriesCollector(TableSeriesPlan plan);
    ~TableSeriesCollector() override;

    void begin(const TableLayout& layout) override;
    // The value candidates of the table, once begun (0 before).
    std::size_t columnCount() const { return m_columnCount; }
    void row(double elapsedHours, const double* values) override;
    // Column by column, each in row order (the same sums and cycles as row by row); the
    // cos and sin of the rows' times come from prepare.
    void rows(const TableRows& rows) override;
    void prepare(const double* elapsedHours, std::size_t count, std::vector<double>& prepared) const override;
    // As prepare, for rows timed from a first row at firstClockHours (needs no begin).
    void prepareFrom(double firstClockHours, const double* elapsedHours, std::size_t count,
                     std::vector<double>& prepared) const;

    // After ReadTable succeeded: one entry per value column, in the layout's order.
    // The report header of a column names it fileName:COLUMN.
    std::vector<TableSeries> finish(const TableSummary& summary, const std::string& fileName);
    // The same, handing each series to use in turn and dropping it after: the phase
    // search's cycles of one column at a time are then held, however wide the table.
    void finish(const TableSummary& summary, const std::string& fileName,
                const std::function<void(TableSeries&)>& use);

private:
    struct Column;
    void startCycles(double stepHours);
    // The values at positions j, j + 1, ... of the cycle (counted from the first row,
    // skipped ones included), up to its end at most.
    void place(Column& column, long cycle, long j, const double* values, std::size_t count);
    // The column's average, made (with its first cycle) when first needed.
    CycleAverage& averageOf(Column& column);
    // A whole cycle into the column's average, through the one state.
    void addCycle(Column& column, const std::vector<double>& cycle);
    bool inPeriods(double elapsedHours) const
    {
        return elapsedHours >= static_cast<double>(m_skipCycles) * m_periodHours
            && (!m_averagedCycles
                || elapsedHours < static_cast<double>(m_skipCycles + *m_averagedCycles) * m_periodHours);
    }
    void resetState();
    void loadState(const Column& column);

    TableSeriesPlan m_plan;
    double m_periodHours = 24;
    PeriodAngles m_angles{24}; // of the period
    long m_skipCycles = 0; // whole cycles skipped
    std::optional<long> m_averagedCycles; // whole cycles averaged, when C is given
    double m_firstClockHours = 0;
    long m_rows = 0;
    // Positions of the phase search, once the first step is known.
    double m_spacingMinutes = 0;
    double m_pointCount = 0;
    long m_cycleLength = 0;
    std::string m_notRun; // why no column can run (set once the step is known)
    bool m_cyclesOpen = false; // the step allows the phase search's cycles
    double m_firstC = 0;
    double m_firstS = 0;
    // With cycles given: the cos and sin of the positions of the cycle being read, the
    // same for every column, and the sums of one column's cycle once it is whole.
    std::vector<double> m_cycleC;
    std::vector<double> m_cycleS;
    CosinorAccumulator m_cycleSums;
    // The one state the columns' averages work on (a state holds two whole series, too
    // much for each of thousands of columns); each column's sums are loaded into it.
    AnalysisState m_state;
    std::size_t m_columnCount = 0;
    std::vector<Column> m_columns;
};

} // namespace korvel
