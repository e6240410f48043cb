#include "pipeline/SeriesSample.h"

#include <algorithm>

namespace korvel {

SeriesSample::SeriesSample(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(capacity, 2))
{
}

void SeriesSample::add(double clockHours, double value)
{
    m_lowest = m_offered == 0 ? value : std::min(m_lowest, value);
    m_highest = m_offered == 0 ? value : std::max(m_highest, value);
    if (m_offered++ % m_stride != 0)
        return;
    m_points.push_back({clockHours, value});
    if (m_points.size() < m_capacity)
        return;
    // Keep every second point: those at multiples of the doubled stride.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_points.size(); i += 2)
        m_points[kept++] = m_points[i];
    m_points.resize(kept);
    m_stride *= 2;
}

} // namespace korvel
