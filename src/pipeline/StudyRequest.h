#pragma once
// The analyses of a study beside the phase search and the single cosinor, as one analysis
// asks for them: several components, each cycle alone, the periodograms, the
// rest-activity measures. Each needs the series' own times and values, which the readers
// keep only when one of these is asked for.

#include "analysis/Periodogram.h"

#include <vector>

namespace korvel {

struct StudyRequest
{
    int harmonics = 0; // --harmonics K: periods tau, tau/2 ... tau/K (0: not asked; 1 is the single cosinor)
    std::vector<double> components; // --components 24,12: the periods, in hours
    bool perCycle = false; // --per-cycle
    bool periodogram = false; // --periodogram
    PeriodRange range{}; // --period-range MIN,MAX: the trial periods of both periodograms
    bool autoPeriod = false; // --period auto: the cosinor at the Lomb-Scargle peak (implies periodogram)
    bool restActivity = false; // --rest-activity
    double binMinutes = 60; // --bin MIN: the bins of the rest-activity measures

    bool multiComponent() const { return harmonics > 1 || !components.empty(); }
    bool needsSeries() const
    {
        return multiComponent() || perCycle || periodogram || autoPeriod || restActivity;
    }
};

} // namespace korvel
