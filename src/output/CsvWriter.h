#pragma once
// The csv format: a header row, then one row per file. Fields are quoted as RFC 4180
// asks (a field holding a comma, a double quote, CR or LF is put in double quotes,
// with each double quote doubled); rows end with "\n". Numbers are written unformatted,
// in the shortest text that reads back to the same double; `significant` is TRUE or
// FALSE (logical in R's read.csv, bool in pandas).
//
// Columns: the method's (file ... error), then what the analysis used (period_h ...
// series), then with --cosinor the cosinor's (cosinor_n ... cosinor_residual_sd: NA where
// the cosinor is undetermined, the p-value as a number).

#include "analysis/CosinorFit.h"
#include "output/FileAnalysis.h"

#include <ostream>
#include <string>
#include <string_view>

namespace korvel {

struct CsvColumns
{
    bool thresholdTicked = false; // threshold_h filled
    bool cosinor = false; // the cosinor columns written
};

// The header row, without its line break.
std::string CsvHeader(const CsvColumns& columns);

std::string CsvField(std::string_view text);

// The row of one file, without its line break. A file that was not analysed has only
// its name and the error; threshold_h is empty without a threshold and "NA" when it
// was not found.
std::string CsvRow(const FileOutcome& outcome, const CsvColumns& columns);

// The population-mean cosinor's row: file "population", points k, period_h, the cosinor
// columns; the other method and parameter columns empty.
std::string CsvPopulationRow(const CosinorFit& population, const CsvColumns& columns);

class CsvWriter
{
public:
    // Writes the header at once.
    CsvWriter(std::ostream& out, const CsvColumns& columns);

    void write(const FileOutcome& outcome);
    void writePopulation(const CosinorFit& population);

private:
    std::ostream& m_out;
    CsvColumns m_columns;
};

} // namespace korvel
