#pragma once
// The worked example: 24 hourly values of an exact cosine that peaks at value 6,
// standardised as a reader leaves them. Shared by the analysis and graph tests.

#include "state/AnalysisState.h"

#include <cmath>
#include <numbers>

namespace korvel::testing {

inline AnalysisState HourlyCosine(long count = 24, long peakIndex = 6)
{
    AnalysisState state;
    state.PointCount = static_cast<double>(count);
    for (long j = 0; j < count; ++j)
        state.Values.at(j) = std::cos(2 * std::numbers::pi * static_cast<double>(j - peakIndex) / 24.0);
    state.StandardiseValues();
    return state;
}

// The grid position after `steps` repeated additions of step to 0, as the search walks it.
inline double RepeatedSum(double step, int steps)
{
    double p = 0;
    for (int i = 0; i < steps; ++i)
        p += step;
    return p;
}

} // namespace korvel::testing
