#pragma once
// Reads a values-only file of several cycles, skips K leading cycles, averages the next
// C cycles point by point and reports their mean and amplitude with 95% intervals
// (Interval95 of the population standard deviations of the per-cycle figures, for
// C > 1).
//
// The file is streamed: only one cycle's sums are kept, however many cycles it holds.
// Does not write CycleMode, TimeMarks or HasTimeMarks; clears SameParameters when the
// file runs short. The caller starts the analysis on Completed when SameParameters is
// set.
//
// P (hours), S (minutes), C and K are the typed numbers of their boxes (ParseTypedNumber):
// the cycle loops run k = 1, 2, ... while k <= C (or K), so floor(C) cycles are averaged
// after floor(K) skipped, and every average and spread divides by floor(C) (a fraction
// of a cycle is never read, so it must not weigh in a division). A cycle holds
// SeriesLength(PointCount) values, PointCount = P / (S / 60) keeping its fraction.
//
// Outcomes: InvalidCycleCounts (C < 1 or K < 0; no message, nothing changed: the window
// beeps and focuses the cycles box); TooManyPoints (PointCount > MaxPoints; the limit
// notice; only PointCount written, the file not opened); TooFewPoints (the file ends
// in a skipped or averaged cycle; its message; Values hold the partial sums);
// Completed (summary with intervals when floor(C) > 1, summaryTexts, and the averaged
// cycle as the recording: raw, evenly spaced from firstPointHours, named fileName, its
// metadata the cycles averaged and skipped); FatalDataError (error set: the path, the
// line and field of the last field read, and the reason, e.g. "spacing must not be 0",
// or the field reader's own reason). The values handed to valueSink are those of every
// averaged cycle, so the cosinor is fitted to the file, not to the average.
// When the file was read to its end (TooFewPoints, or countRest), twoFieldsOnEveryLine
// tells whether every line held two fields. Page changes are the window's.

#include "input/FieldSource.h"
#include "input/ReadingResult.h"
#include "recording/ValueSink.h"
#include "state/AnalysisState.h"

#include <string>

namespace korvel {

struct MultiCycleInput
{
    double periodHours = 0; // period of the cycle (P)
    double spacingMinutes = 0; // spacing of the values (S)
    double cycles = 0; // cycles to average (C)
    double skipped = 0; // leading cycles to skip (K)
    std::string fileName; // the name alone, for the report header
    // After the averaged cycles, go on to the end of the file counting the fields not
    // read (result.unreadFields), as for the single-cycle reader.
    bool countRest = false;
    // Also hand every value read on (skipped cycles left out), raw, with its time in
    // hours after clock midnight: the time mark, 24 h added from the midnight pass on, or
    // firstPointHours + position in the file times the spacing. The cosinor's running
    // sums take them, so that a file of any length is fitted in flat memory.
    TimedValueSink* valueSink = nullptr;
    double firstPointHours = 0;
};

// Reads state.DataFilePath.
ReadingResult MultiCycleReader(AnalysisState& state, const MultiCycleInput& input);
// The same reading of the fields that open gives; state.DataFilePath only names them
// in a reason.
ReadingResult MultiCycleReader(AnalysisState& state, const MultiCycleInput& input, const FieldOpener& open);

} // namespace korvel
