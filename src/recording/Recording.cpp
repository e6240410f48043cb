#include "recording/Recording.h"

#include <algorithm>
#include <cmath>

namespace korvel {

double HourOf(const Recording& recording, std::size_t i)
{
    if (recording.spacingHours)
        return recording.origin.firstClockHours + static_cast<double>(i) * *recording.spacingHours;
    return recording.hours.at(i);
}

std::vector<double> HoursOf(const Recording& recording)
{
    if (!recording.spacingHours)
        return recording.hours;
    std::vector<double> hours;
    hours.reserve(recording.values.size());
    for (std::size_t i = 0; i < recording.values.size(); ++i)
        hours.push_back(HourOf(recording, i));
    return hours;
}

double ClockTimeOfDay(double hours)
{
    double clock = std::fmod(hours, 24.0); // exact, with the sign of hours
    if (clock < 0)
        clock += 24; // rounds to 24.0 itself for a clock just below 0, such as -1e-17
    return clock >= 24 ? 0.0 : clock; // not a number stays so
}

double ClockHoursOf(const Recording& recording, std::size_t i)
{
    return ClockTimeOfDay(HourOf(recording, i));
}

long MissingCount(const Recording& recording)
{
    return static_cast<long>(std::count_if(recording.values.begin(), recording.values.end(),
                                           [](double v) { return std::isnan(v); }));
}

} // namespace korvel
