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

double ClockHoursOf(const Recording& recording, std::size_t i)
{
    const double hours = std::fmod(HourOf(recording, i), 24.0);
    return hours < 0 ? hours + 24 : hours;
}

long MissingCount(const Recording& recording)
{
    return static_cast<long>(std::count_if(recording.values.begin(), recording.values.end(),
                                           [](double v) { return std::isnan(v); }));
}

} // namespace korvel
