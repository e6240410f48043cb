#pragma once
// Reads one cycle from a data file into the analysis state, checks it, summarises the
// raw data, and hands the series on as a Recording (raw: the method standardises it).
//
// Values only: reads ceil(P / (S / 60)) values (P the period in hours, S the spacing in
// minutes, as typed numbers: ParseTypedNumber of their boxes). Time marks: reads at most
// MaxPoints pairs of (clock time in hours, value). Writes CycleMode OneCycle first;
// clears SameParameters on TooFewPoints. It does not start the analysis: the caller
// does, on Completed, when SameParameters is set.
//
// Left to the window: writing "1" into its cycles-to-average box on every
// outcome but FatalDataError, and the page changes each outcome calls for.
//
// Outcomes: Completed (summary, summaryTexts and recording set: named fileName, the
// path DataFilePath, values only evenly spaced from firstPointHours, time marks at their
// elapsed hours, 24 added from the midnight pass on, from the first mark); TimeOutOfRange, SecondClockWrap,
// TooFewPoints (with their message); FatalDataError (error set: the path, the line and
// field of the last field read, and the reason, e.g. "spacing must not be 0", "more than 4801 values needed:
// index 4801 beyond the limit of 4800 data points", or the field reader's own reason). The limit notice comes
// first among the messages when a value was stored at index 4800. When a values-only file was read to its end
// (TooFewPoints, or countRest), twoFieldsOnEveryLine tells whether every line held two fields, as a file of
// time marks and values does.

#include "input/FieldSource.h"
#include "input/ReadingResult.h"
#include "recording/ValueSink.h"
#include "state/AnalysisState.h"

#include <string>

namespace korvel {

struct SingleCycleInput
{
    double periodHours = 0; // period of the cycle
    double spacingMinutes = 0; // spacing of the values (ignored with time marks)
    std::string fileName; // the name alone, for the report header
    // After the cycle, go on to the end of the file counting the fields not read
    // (result.unreadFields), so that a caller can say what was left out. The window
    // reads no further than the cycle.
    bool countRest = false;
    // Also hand every value read on (skipped cycles left out), raw, with its time in
    // hours after clock midnight: the time mark, 24 h added from the midnight pass on, or
    // firstPointHours + position in the file times the spacing. The cosinor's running
    // sums take them, so that a file of any length is fitted in flat memory.
    TimedValueSink* valueSink = nullptr;
    double firstPointHours = 0;
};

// Reads state.DataFilePath; uses state.HasTimeMarks and state.DataSource.
ReadingResult SingleCycleReader(AnalysisState& state, const SingleCycleInput& input);
// The same reading of the fields that open gives (e.g. HeldFields); state.DataFilePath
// only names them in a reason.
ReadingResult SingleCycleReader(AnalysisState& state, const SingleCycleInput& input, const FieldOpener& open);

// Data points in one cycle: P / (S / 60) from the period (hours) and spacing (minutes),
// S / 60 computed first, unrounded; may be fractional, negative or infinite. Throws
// AnalysisError "spacing must not be 0" when S is 0.
double CyclePointCount(double periodHours, double spacingMinutes);

} // namespace korvel
