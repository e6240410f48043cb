#pragma once
// A periodogram: power against trial period in hours, the significance threshold as a
// dashed line (one level, or one per period), the peak marked, a dotted drop to the period
// axis and its label placed inside the plot. Periods are drawn in the order given (sorted
// ascending by the caller); non-finite powers break the line. Throws
// std::invalid_argument when the lengths disagree or fewer than two periods are given.

#include "output/FigureKit.h"

#include <optional>
#include <string>
#include <vector>

namespace korvel {

struct PeriodogramPeak
{
    double periodHours = 24;
    double power = 0;
    std::string label; // e.g. "24.1 h"; empty: the period written in hours
};

struct PeriodogramFigureInput
{
    std::string title; // the document's <title>; not drawn
    std::string method; // the legend's name of the curve, e.g. "Chi-square periodogram"
    std::string powerName = "Power"; // the y axis title with its unit, e.g. "Qp (variance ratio)"
    std::vector<double> periodsHours; // ascending
    std::vector<double> powers; // one per period
    std::vector<double> significance; // empty: none; one level; or one per period
    std::string significanceLabel = "p = 0.05";
    std::optional<PeriodogramPeak> peak;
    FigureSize size = FigureSize::Column85mm;
};

std::string PeriodogramSvg(const PeriodogramFigureInput& input);

} // namespace korvel
