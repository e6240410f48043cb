#pragma once
// The step from a file reader to the method, the same for the window and the command
// line: the Recording a completed reading hands on becomes the method's standardised
// series, at once after the reading, and a failure of it is the reading's failure at
// its end (the reason with the path, line and field where reading stood), as it always
// was for values that cannot be standardised.

#include "input/ReadingResult.h"
#include "state/AnalysisState.h"

namespace korvel {

// Runs PrepareMethodSeries on reading.recording when the reading completed; on failure
// the reading becomes FatalDataError (ContinueReading).
void PrepareMethodFromReading(ReadingResult& reading, AnalysisState& state);

} // namespace korvel
