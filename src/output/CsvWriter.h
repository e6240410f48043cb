#pragma once
// The csv format: a header row, then one row per file. Fields are quoted as RFC 4180
// asks (a field holding a comma, a double quote, CR or LF is put in double quotes,
// with each double quote doubled); rows end with "\n". Numbers are written unformatted,
// in the shortest text that reads back to the same double; `significant` is TRUE or
// FALSE (logical in R's read.csv, bool in pandas).
//
// Columns: the method's (file ... error), then what the analysis used (period_h ...
// series), then with --cosinor the cosinor's (cosinor_n ... cosinor_residual_sd: NA where
// the cosinor is undetermined, the p-value as a number), then the study columns
// (StudyColumns.h; for tables group, and last clock and missing).
//
// A row is first composed as typed cells, which the language bindings hand over as
// they are, so that they and the CSV hold the same figures.

#include "analysis/CosinorErrors.h"
#include "analysis/CosinorFit.h"
#include "pipeline/FileAnalysis.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct CsvColumns
{
    bool thresholdTicked = false; // threshold_h filled
    bool cosinor
        = false; // the cosinor columns written (with cosinor_beta ... cosinor_gamma_se after the rest)
    // The study columns (StudyColumns.h), each block after the cosinor's.
    bool groups = false; // group, and the comparison's columns
    bool components = false;
    bool perCycle = false;
    bool periodogram = false;
    bool autoPeriod = false; // cosinor_period_h
    bool restActivity = false;
    bool table = false; // a table's series: group, and last clock ("local" or "elapsed") and missing
};

// One figure of a result row: Empty ("": not asked for, or does not apply), Number
// (shortest round-trip text), Text, Flag ("TRUE"/"FALSE"), Missing ("NA": asked for but
// undetermined).
struct ResultCell
{
    enum class Kind
    {
        Empty,
        Number,
        Text,
        Flag,
        Missing
    };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;
    bool flag = false;
};

// A Number, Missing or Text cell (Empty for empty text).
ResultCell NumberCell(double value);
ResultCell MissingCell();
ResultCell TextCell(std::string value);

// A column of the result rows: its name and the kind of its filled cells (Number, Text
// or Flag), so that a binding can give every column one type.
struct ResultColumn
{
    std::string_view name;
    ResultCell::Kind kind;
};

// The columns of a result row, in order.
std::vector<ResultColumn> ResultColumns(const CsvColumns& columns);

// The cells of one file's row, one for each column. A file that was not analysed has
// only its name and the error; threshold_h is Empty without a threshold and Missing
// when it was not found.
std::vector<ResultCell> ResultCells(const FileOutcome& outcome, const CsvColumns& columns);

// The population-mean cosinor's cells: file "population", points k, period_h, the cosinor
// columns; the other method and parameter columns empty.
// With groups, group is the group's name; errors the SE of its beta and gamma; series the
// column name the population pools, when the run pools several (else empty).
std::vector<ResultCell> PopulationCells(const CosinorFit& population, const CsvColumns& columns,
                                        const std::string& group = {},
                                        const std::optional<CoefficientErrors>& errors = std::nullopt,
                                        const std::string& series = {});

// A row of a study analysis' fit (a component, a cycle): file, period_h and series, the
// cosinor columns of fit; the study cells are the caller's.
std::vector<ResultCell> StudyRowCells(const std::string& file, const std::string& series,
                                      const CosinorFit& fit, const CsvColumns& columns);

// The cosinor columns alone (cosinor_n ... cosinor_residual_sd, then cosinor_beta ...
// cosinor_gamma_se) and the cells of a fit.
std::vector<ResultColumn> CosinorColumns();
std::vector<ResultCell> CosinorCells(const CosinorFit& fit, const std::optional<CoefficientErrors>& errors);

// The CSV text of one cell, before quoting.
std::string CellText(const ResultCell& cell);

// The header row, without its line break.
std::string CsvHeader(const CsvColumns& columns);

std::string CsvField(std::string_view text);

// The row of one file (its ResultCells), without its line break.
std::string CsvRow(const FileOutcome& outcome, const CsvColumns& columns);

// Adds the row of one file and its line break to rows, then the rows of its components
// and cycles (StudyRows).
void AppendCsvRow(std::string& rows, const FileOutcome& outcome, const CsvColumns& columns);

// The csv row of cells, without its line break.
std::string CsvCellsRow(const std::vector<ResultCell>& cells);

// The population-mean cosinor's row (its PopulationCells).
std::string CsvPopulationRow(const CosinorFit& population, const CsvColumns& columns,
                             const std::string& series = {});

class CsvWriter
{
public:
    // Writes the header at once.
    CsvWriter(std::ostream& out, const CsvColumns& columns);

    void write(const FileOutcome& outcome);
    // Rows made by AppendCsvRow with the same columns (which may run on another thread).
    void writeRows(std::string_view rows);
    void writePopulation(const CosinorFit& population);

private:
    std::ostream& m_out;
    CsvColumns m_columns;
};

} // namespace korvel
