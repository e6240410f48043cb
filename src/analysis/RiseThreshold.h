#pragma once
// The threshold of rise: the first grid position at which the fitted wave, climbing,
// reaches Criterion of its range above the trough. The grid is the fitted-curve grid:
// p = 0, 0 + ShiftStep, ... while p <= SamplesPerPeriod - 1.

#include "analysis/PhaseFit.h"

namespace korvel {

struct RiseThreshold
{
    double Criterion = 0; // fraction of the range (the typed percentage / 100)
    bool Found = false;
    double Position = 0;  // grid position, sample units
    double ClockTime = 0; // hours; set by ThresholdClockTime
};

// Walks the grid; fills Criterion, Found and Position.
RiseThreshold FindThreshold(const PhaseFit& fit, double criterion);

// FirstPointClock + IntervalHours * Position, less 24 once when above 24.
double ThresholdClockTime(const PhaseFit& fit, double position);

} // namespace korvel
