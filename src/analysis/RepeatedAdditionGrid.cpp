#include "analysis/RepeatedAdditionGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvel {

namespace {

struct RunRule
{
    std::size_t further = 0; // elements after the run's start that the rule gives
    double spacing = 0;
};

// How far the grid goes on from p as p + i d, not past last.
RunRule runFrom(double p, double step, double last)
{
    RunRule rule;
    if (!(p >= std::numeric_limits<double>::min()))
        return rule; // 0 and the subnormal doubles: single additions
    int exponent = 0;
    std::frexp(p, &exponent); // p in [2^(exponent - 1), 2^exponent)
    const double spacing = std::ldexp(1.0, exponent - std::numeric_limits<double>::digits);
    const double top = std::ldexp(1.0, exponent);
    const double ratio = step / spacing; // exact: the divisor is a power of two
    if (!(ratio < 0x1p52) || ratio - std::floor(ratio) == 0.5)
        return rule;
    const double whole = std::nearbyint(ratio);
    if (whole < 1)
        return rule;
    const double d = whole * spacing; // exact, and |step - d| <= spacing / 2
    // From v, p + step rounds to v + d while v + step stays below top, which
    // v + d + spacing <= top ensures; every v + i d of the binade is exact. The quotients
    // only estimate the count, which the exact tests settle.
    const auto holds = [&](double i) { return p + i * d + spacing <= top && p + i * d <= last; };
    double count = std::floor(std::min((top - spacing - p) / d, (last - p) / d));
    count = std::max(count, 0.0);
    while (count > 0 && !holds(count))
        count -= 1;
    while (holds(count + 1))
        count += 1;
    rule.further = static_cast<std::size_t>(count);
    rule.spacing = d;
    return rule;
}

} // namespace

RepeatedAdditionGrid::RepeatedAdditionGrid(double step, double last)
{
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(last))
        return;
    std::size_t index = 0;
    for (double p = 0; p <= last;) {
        const RunRule rule = runFrom(p, step, last);
        m_runs.push_back({index, p, rule.spacing});
        index += rule.further + 1;
        const double end = p + static_cast<double>(rule.further) * rule.spacing;
        const double next = end + step;
        if (!(next > end))
            break; // additions that no longer advance: a grid that is not walkable
        p = next;
    }
    m_size = index;
}

} // namespace korvel
