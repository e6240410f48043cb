#pragma once
// The raw series the figures of an analysed file draw (actogram, periodogram, profile):
// its values in their own units with the time of each, taken from what the analysis
// kept or, for a table, from the table read once more. A stand-in for the recording each
// reader will hand on; the functions here are the only place that knows where the
// values come from.

#include "pipeline/AnalysisOptions.h"
#include "pipeline/FileAnalysis.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

struct FigureSeries
{
    std::string name; // FILE, or FILE:COLUMN
    std::string valueName; // the column's name, or "Value"
    std::vector<double> hours; // after midnight before the first value
    std::vector<double> values; // in the data's units; NaN where missing
    double epochMinutes = 0; // the step between values when evenly spaced; 0 otherwise
    bool wholeRecord = false; // every value of the record (a table); false: one (averaged) cycle
    // The calendar date of the day hours count from (days from 1970-01-01), when the times
    // carry dates.
    std::optional<std::int64_t> firstDay;
    // The values of the band column asked for (AnalysisOptions::actogramBand), one per value,
    // NaN missing; empty without one.
    std::string bandName;
    std::vector<double> band;
};

// The series of each outcome of one file, in their order (none for an outcome without
// one): a table's columns re-read whole (every value, missing ones NaN); a plain file's
// cycle as its analysis held it, back in the data's units (the averaged cycle when cycles
// were averaged). isTable: the file is a date-time table. Needs the outcomes of AnalyseFile or AnalyseTable
// with drawGraph set. Never throws: a table that cannot be read again gives none.
std::vector<std::optional<FigureSeries>> FigureSeriesOf(const AnalysisOptions& options, bool isTable,
                                                        const std::string& path,
                                                        const std::vector<FileOutcome>& outcomes);

} // namespace korvel
