#pragma once
// A bounded sample of a series of any length, for its figure: the values a series'
// cosinor was fitted to when the phase search did not draw it.

#include <cstddef>
#include <vector>

namespace korvel {

struct SeriesPoint
{
    double clockHours = 0; // from midnight before the first row
    double value = 0; // in the series' units
};

// At most `capacity` points of a series of any length: every stride-th point offered,
// the stride doubling whenever the kept points fill the capacity, so that what is kept is
// spread evenly over the series, in its order. The extremes are of every point offered.
class SeriesSample
{
public:
    explicit SeriesSample(std::size_t capacity = 4000);
    void add(double clockHours, double value);

    const std::vector<SeriesPoint>& points() const { return m_points; }
    long offered() const { return m_offered; }
    long stride() const { return m_stride; }
    double lowest() const { return m_lowest; }
    double highest() const { return m_highest; }

private:
    std::size_t m_capacity;
    std::vector<SeriesPoint> m_points;
    long m_offered = 0;
    long m_stride = 1;
    double m_lowest = 0;
    double m_highest = 0;
};

} // namespace korvel
