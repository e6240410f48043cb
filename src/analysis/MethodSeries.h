#pragma once
// The method's first step on a recording: its raw values become the series the phase
// search works on, turned into z-scores (AnalysisState::StandardiseValues). Readers hand
// on a Recording and the raw figures of their summary; standardising is the method's.

#include "recording/Recording.h"
#include "state/AnalysisState.h"

namespace korvel {

// Writes recording.values into state.Values from index 0, then standardises them with
// state.PointCount as the number of points (the reader's count, fractional for a cycle
// of P / (S / 60) points). The clock marks of time-marked data stay as the reader put
// them into state.TimeMarks: they are the marks as read, which elapsed hours past
// midnight give back only to rounding. Throws AnalysisError "N missing values" when a
// value is missing (the phase search needs every one), PointLimitError when the values
// do not fit the series, and StandardiseValues' errors.
void PrepareMethodSeries(const Recording& recording, AnalysisState& state);

} // namespace korvel
