#pragma once
// The figure of a series in its own units, for a series the phase search did not run on:
// its values against the clock time within one period (the time of day for a period of
// 24 h), the least-squares cosinor's curve and its acrophase with the 95% interval, or,
// when even the cosinor is undetermined, a line that says why there is no curve. Valid
// SVG 1.1 on the page of the analysis figure (SvgPlot.h); the same input gives the same
// text.

#include "analysis/CosinorFit.h"

#include <cstddef>
#include <string>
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

struct SeriesFigureInput
{
    std::string title; // FILE:COLUMN
    std::string valueName; // the column's name, the value axis' title
    double periodHours = 24;
    SeriesSample sample; // the values the cosinor was fitted to
    CosinorFit cosinor; // determined or not
    std::string note; // one line below the legend, e.g. why the phase search did not run
};

std::string SeriesFigureSvg(const SeriesFigureInput& input);

} // namespace korvel
