#pragma once
// The raw values an analysis uses, in file order, and where each stands in time: what a
// fit to the measured values (the cosinor) needs beside the standardised series. A reader
// keeps them only when asked.

#include <vector>

namespace korvel {

struct UsedValues
{
    std::vector<double> values; // as read, not standardised; skipped cycles left out
    // Values only: the position in the file of values[0], counting values from 0 (the
    // skipped cycles stand before it); values[i] stands at firstPosition + i.
    long firstPosition = 0;
    // Time marks: the mark of each value as read (24 taken as 0), with 24 h added to
    // every mark from the midnight pass on: elapsed clock hours. Empty for values only.
    std::vector<double> elapsedHours;
};

// The time of each value in hours after clock midnight of the first day: the elapsed
// marks, or firstPointHours + position * spacingHours for values only.
std::vector<double> UsedValueHours(const UsedValues& used, double firstPointHours, double spacingHours);

} // namespace korvel
