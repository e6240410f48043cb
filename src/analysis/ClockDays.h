#pragma once
// The clock days and the sample spacing of a record whose times are hours elapsed from a
// time origin, shared by the methods that cut a record into days or cycles.

#include <chrono>
#include <span>

namespace korvel {

// The median of the positive differences between successive times (in the order given);
// 0 when there is none. Linear in the length.
double MedianSpacing(std::span<const double> hours);

// The date n days after date.
std::chrono::year_month_day AddDays(std::chrono::year_month_day date, long days);

} // namespace korvel
