#pragma once
// Reads a values-only file of several cycles, skips K leading cycles, averages the next
// C cycles point by point and reports their mean and amplitude with 95% intervals
// (1.96 population standard deviations of the per-cycle figures, for C > 1).
//
// The file is streamed: only one cycle's sums are kept, however many cycles it holds.
// Does not write CycleMode, TimeMarks or HasTimeMarks; writes SameParameters = 0 when
// the file runs short. The caller starts the analysis on Completed when SameParameters
// is 1.

#include <string>

#include "data/ReadingResult.h"
#include "state/AnalysisState.h"

namespace korvel {

struct MultiCycleInput
{
    std::string periodText;  // Text1, hours
    std::string spacingText; // Text4, minutes
    std::string cyclesText;  // Text6, cycles to average (C)
    std::string skipText;    // Text7, cycles to skip (K)
    std::string fileName;    // Text3
};

ReadingResult MultiCycleReader(AnalysisState& state, const MultiCycleInput& input);

} // namespace korvel
