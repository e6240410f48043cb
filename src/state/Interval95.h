#pragma once
// A 95% interval by the normal approximation: the centre less and plus 1.96 standard
// deviations (the 97.5% point of the standard normal, to three digits). The interval of
// the acrophase and those of the averaged mean and amplitude are all of this form.

#include <utility>

namespace korvel {

inline constexpr double Interval95Factor = 1.96;

// (centre - 1.96 sd, centre + 1.96 sd), each rounded once after the product.
inline std::pair<double, double> Interval95(double centre, double sd)
{
    return {centre - Interval95Factor * sd, centre + Interval95Factor * sd};
}

} // namespace korvel
