#include "pipeline/MethodReading.h"

#include "analysis/MethodSeries.h"

namespace korvel {

void PrepareMethodFromReading(ReadingResult& reading, AnalysisState& state)
{
    ContinueReading(reading, [&] { PrepareMethodSeries(*reading.recording, state); });
}

} // namespace korvel
