#include "pipeline/StudyRequest.h"

#include "state/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace korvel {

std::span<const double> RestActivityBins()
{
    static constexpr double Bins[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60};
    return Bins;
}

std::string StudyRequestFault(const StudyRequest& request)
{
    if (request.harmonics != 0 && (request.harmonics < 2 || request.harmonics > 99))
        return "harmonics must be a whole number from 2 to 99, not " + std::to_string(request.harmonics);
    if (std::any_of(request.components.begin(), request.components.end(),
                    [](double p) { return !(p > 0) || !std::isfinite(p); }))
        return "components must be periods in hours above 0";
    if (request.harmonics > 0 && !request.components.empty())
        return "harmonics and components cannot be used together";
    const PeriodRange& range = request.range;
    if (!(range.minHours > 0) || !(range.minHours < range.maxHours) || !std::isfinite(range.maxHours))
        return "period_range must be (min, max) in hours with 0 < min < max, not ("
            + RoundTripText(range.minHours) + ", " + RoundTripText(range.maxHours) + ")";
    const auto bins = RestActivityBins();
    if (std::find(bins.begin(), bins.end(), request.binMinutes) == bins.end())
        return "bin must be minutes that divide 5 hours and a day (1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30 or "
               "60), "
               "not "
            + RoundTripText(request.binMinutes);
    return {};
}

bool StudyNeedsCosinor(const StudyRequest& request)
{
    return request.multiComponent() || request.perCycle || request.autoPeriod;
}

} // namespace korvel
