#pragma once
// The figure of a series in its own units, for a series the phase search did not run on:
// its values against the clock time within one period (the time of day for a period of
// 24 h), the least-squares cosinor's curve and its acrophase with the 95% interval, or,
// when even the cosinor is undetermined, a line that says why there is no curve. Valid
// SVG 1.1 on the page of the analysis figure (SvgPlot.h); the same input gives the same
// text.

#include "analysis/CosinorFit.h"
#include "pipeline/SeriesSample.h"

#include <string>
#include <vector>

namespace korvel {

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
