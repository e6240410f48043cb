#include "analysis/MethodSeries.h"

#include "state/Errors.h"

#include <string>

namespace korvel {

void PrepareMethodSeries(const Recording& recording, AnalysisState& state)
{
    if (const long missing = MissingCount(recording); missing > 0)
        throw AnalysisError(std::to_string(missing) + (missing == 1 ? " missing value" : " missing values"));
    if (recording.values.size() > Series::Size)
        state.Values.at(static_cast<long>(Series::Size)); // throws, as the first index beyond would
    state.Values.write(0, recording.values);
    state.StandardiseValues();
}

} // namespace korvel
