#include "analysis/ClockDays.h"

#include <algorithm>
#include <vector>

namespace korvel {

double MedianSpacing(std::span<const double> hours)
{
    std::vector<double> steps;
    steps.reserve(hours.size());
    for (std::size_t i = 1; i < hours.size(); ++i)
        if (const double step = hours[i] - hours[i - 1]; step > 0)
            steps.push_back(step);
    if (steps.empty())
        return 0;
    const auto middle = steps.begin() + static_cast<long>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    if (steps.size() % 2 == 1)
        return *middle;
    const double below = *std::max_element(steps.begin(), middle);
    return 0.5 * (below + *middle);
}

std::chrono::year_month_day AddDays(std::chrono::year_month_day date, long days)
{
    return std::chrono::year_month_day{std::chrono::sys_days{date} + std::chrono::days{days}};
}

} // namespace korvel
