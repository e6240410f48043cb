#pragma once
// Reads one cycle from a data file into the analysis state, checks it, summarises the
// raw data, and standardises the series.
//
// Values only: reads ceil(P / (S / 60)) values (P the period in hours, S the spacing in
// minutes, read from the box texts as typed numbers). Time marks: reads at most
// MaxPoints pairs of (clock time in hours, value). Writes CycleMode = 1 first; writes
// SameParameters = 0 on TooFewPoints. It does not start the analysis: the caller does,
// on Completed, when SameParameters is 1.

#include <string>

#include "data/ReadingResult.h"
#include "state/AnalysisState.h"

namespace korvel {

struct SingleCycleInput
{
    std::string periodText;  // Text1, hours
    std::string spacingText; // Text4, minutes (ignored with time marks)
    std::string fileName;    // Text3: the name alone, for the report header
};

// Reads state.DataFilePath; uses state.HasTimeMarks and state.DataSource.
ReadingResult SingleCycleReader(AnalysisState& state, const SingleCycleInput& input);

} // namespace korvel
