#pragma once
// The cosinor's block of the report: a heading with the period and the count, then one
// line each for the MESOR, the amplitude, the acrophase (clock time and degrees) with
// their 95% intervals, the zero-amplitude test and, for one series, the percent rhythm.
// Lines end with "\n" except the last.
//
// The MESOR, the amplitude and their intervals are written with the decimals that show
// the interval's half-width to two significant digits, at most six significant digits
// of the larger of the two estimates (so an exact fit does not show rounding noise); clock times with two
// decimals, degrees with one, p with four (below 0.0001 as "p < 0.0001").

#include "analysis/CosinorFit.h"

#include <string>

namespace korvel {

enum class CosinorKind
{
    OneSeries,
    Population, // of files
    PopulationOfSeries // of the series of tables
};

// series: for a population of series, the column name it pools when a run pools
// several ("Population-mean cosinor of activity (...)"); else empty.
std::string CosinorBlock(const CosinorFit& fit, CosinorKind kind, const std::string& series = {});

// The block's figures for a paper's table, rounded as the block rounds them: "estimate
// (low to high)" for the MESOR, the amplitude and the acrophase (clock hours; "(undetermined)"
// when the amplitude may be 0), p as "0.0123" or "< 0.0001", the percent rhythm; all
// empty for an undetermined fit.
struct CosinorTexts
{
    std::string mesor;
    std::string amplitude;
    std::string acrophase;
    std::string p;
    std::string percentRhythm;
};
CosinorTexts CosinorEstimateTexts(const CosinorFit& fit);

} // namespace korvel
