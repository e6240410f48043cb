#pragma once
// The analyses of a study beside the phase search and the single cosinor, as one analysis
// asks for them: several components, each cycle alone, the periodograms, the
// rest-activity measures. Each needs the series' own times and values, which the readers
// keep only when one of these is asked for.

#include "analysis/Periodogram.h"

#include <span>
#include <string>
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

// The bin widths the rest-activity measures accept: minutes that divide 5 hours and a day.
std::span<const double> RestActivityBins();

// The fault of a request a program hands over, by the names the bindings use (harmonics,
// components, period_range, bin); empty when accepted.
std::string StudyRequestFault(const StudyRequest& request);

// The analyses whose rows hold a cosinor (components, each cycle, the period found), so
// that the file's own cosinor is fitted as well, as the command line fits it.
bool StudyNeedsCosinor(const StudyRequest& request);

} // namespace korvel
