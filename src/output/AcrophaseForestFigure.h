#pragma once
// Acrophases by group as a forest plot: a row per subject, its acrophase as a dot with its
// 95% interval as a bar, the subjects under their group's name, then the group's
// population-mean acrophase as a diamond with its interval. The clock-time axis is one
// period wide, centred on the circular mean of every acrophase drawn and starting on a
// whole hour, so the marks sit together; an interval that runs past the window's edge goes
// on from the other edge, its cut ends drawn open with an arrow. Tick labels are times of
// day (0 to 24 h).

#include "output/FigureKit.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvel {

struct AcrophaseEstimate
{
    std::string name; // the row's label
    double hours = 0; // clock time of the peak
    // low, high in clock hours; high < low (22 to 2) or high past the period (22 to 26)
    // for an interval that passes midnight. None: undetermined, the row says so.
    std::optional<std::pair<double, double>> interval;
};

struct AcrophaseGroup
{
    std::string name;
    std::vector<AcrophaseEstimate> subjects;
    std::optional<AcrophaseEstimate> mean; // its name is the row's label, e.g. "Mean"
};

struct AcrophaseForestInput
{
    std::string title; // the document's <title>; not drawn
    double periodHours = 24;
    std::vector<AcrophaseGroup> groups;
    FigureSize size = FigureSize::Column85mm;
};

// Throws std::invalid_argument for a period that is not positive or a non-finite acrophase.
std::string AcrophaseForestSvg(const AcrophaseForestInput& input);

} // namespace korvel
