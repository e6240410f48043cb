#pragma once
// The threshold of rise: the first grid position at which the fitted wave, climbing,
// reaches Criterion of its range above the trough. The grid is one whole period:
// p = 0, 0 + ShiftStep, ... while p < SamplesPerPeriod (the graph draws the same
// positions up to SamplesPerPeriod - 1).

#include "analysis/PhaseFit.h"

namespace korvel {

struct RiseThreshold
{
    double Criterion = 0; // fraction of the range (the typed percentage / 100)
    bool Found = false;
    double Position = 0; // grid position, sample units
    double ClockTime = 0; // hours; set by ThresholdClockTime
};

// The longest cycle, in samples, whose curve grid is walked (up to ten positions per
// sample); beyond it a mistyped period would walk billions of positions.
inline constexpr double MaxGridSamplesPerPeriod = 100000;

// Throws AnalysisError when |SamplesPerPeriod| exceeds MaxGridSamplesPerPeriod (or when
// ShiftStep is not above 0, which StartFit never leaves).
void RequireWalkableGrid(const PhaseFit& fit);

// Walks the grid; fills Criterion, Found and Position. The height above the trough is
// h(p) = (WaveValue(p, BestShift) - MeanValue) + FitAmplitude and the level
// L = criterion * (FitAmplitude * 2); the first position p after the first with
// h(previous) < L <= h(p) is the rise. One cosine per position, up to the rise. Throws
// AnalysisError as RequireWalkableGrid.
RiseThreshold FindThreshold(const PhaseFit& fit, double criterion);

// The ClockTimeOfDay of FirstPointClock + IntervalHours * position.
double ThresholdClockTime(const PhaseFit& fit, double position);

} // namespace korvel
