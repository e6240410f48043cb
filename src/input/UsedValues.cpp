#include "input/UsedValues.h"

namespace korvel {

std::vector<double> UsedValueHours(const UsedValues& used, double firstPointHours, double spacingHours)
{
    if (!used.elapsedHours.empty())
        return used.elapsedHours;
    std::vector<double> hours;
    hours.reserve(used.values.size());
    for (std::size_t i = 0; i < used.values.size(); ++i)
        hours.push_back(firstPointHours
                        + static_cast<double>(used.firstPosition + static_cast<long>(i)) * spacingHours);
    return hours;
}

} // namespace korvel
