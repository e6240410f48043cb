#pragma once
// The actogram of a recording: a row per day, each epoch's value as a bar rising from the
// row's baseline, every row on the same scale; missing epochs as grey blocks and masked
// epochs as pale blue blocks with their bars in grey, so neither reads as rest. Double
// plotted (the default), a row spans 48 h from the midnight of its date, its second day
// repeated as the first of the next row; single plotted, 24 h. Dates down the left side,
// clock hours across. An optional second variable (light) is a band under each day, its
// shade from white to orange over [0, its largest value], in eight steps, on a log10(1 + x)
// scale when asked. Height grows with the days. Throws std::invalid_argument with the
// reason when the input is inconsistent.

#include "output/FigureKit.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

struct CivilDate
{
    int year = 2000;
    unsigned month = 1; // 1 to 12
    unsigned day = 1; // 1 to 31
};

struct ActogramBand
{
    std::string name; // e.g. "Light"
    std::string unit; // e.g. "lx"
    std::vector<double> values; // one per epoch, NaN missing
    bool logScale = false; // shade by log10(1 + value)
};

struct ActogramInput
{
    std::string title; // the document's <title>; not drawn
    CivilDate firstDate; // the date of the first epoch
    bool datesKnown = true; // false: the rows are numbered from day 1 instead of dated
    double firstClockHours = 0; // its start, hours after that date's midnight, in [0, 24)
    double epochMinutes = 1; // > 0
    std::vector<double> values; // one per epoch, NaN missing
    std::vector<bool> masked; // empty, or one per epoch: true for an epoch masked out
    std::string valueName = "Activity"; // with its unit, e.g. "Activity (counts/min)"
    double scaleMax = std::numeric_limits<double>::quiet_NaN(); // full bar height; NaN: the largest value
    std::optional<ActogramBand> band;
    bool doublePlotted = true;
    FigureSize size = FigureSize::Column85mm;
};

std::string ActogramSvg(const ActogramInput& input);

} // namespace korvel
