#include "analysis/RiseThreshold.h"

#include "state/Errors.h"

#include <cmath>

namespace korvel {

namespace {

// The walk's height at one grid position.
double heightAt(const PhaseFit& fit, double p)
{
    return (WaveValue(fit, p, fit.BestShift) - fit.MeanValue) + fit.FitAmplitude;
}

// The level the walk's height must rise to.
double riseLevel(const PhaseFit& fit, double criterion)
{
    return criterion * (fit.FitAmplitude * 2);
}

} // namespace

void RequireWalkableGrid(const PhaseFit& fit)
{
    // A step that does not advance would never leave the grid; StartFit never sets one.
    if (!(fit.ShiftStep > 0))
        throw AnalysisError("the step of the curve grid must be above 0", RefusedFigure::SamplesPerPeriod);
    if (std::fabs(fit.SamplesPerPeriod) > MaxGridSamplesPerPeriod)
        throw AnalysisError("one cycle spans more than 100000 samples; check the period and the interval",
                            RefusedFigure::SamplesPerPeriod);
}

RiseThreshold FindThreshold(const PhaseFit& fit, double criterion)
{
    RequireWalkableGrid(fit);
    RiseThreshold threshold;
    threshold.Criterion = criterion;
    const double level = riseLevel(fit, criterion);
    double previousHeight = 0;
    bool first = true;
    // Repeated addition, so that the positions are the doubles the curve's grid has; one
    // whole period, so that a rise in the last sample interval is found.
    for (double p = 0; p < fit.SamplesPerPeriod; p += fit.ShiftStep) {
        const double height = heightAt(fit, p);
        if (!first && previousHeight < level && height >= level) {
            threshold.Found = true;
            threshold.Position = p;
            break; // only the first rise counts
        }
        previousHeight = height;
        first = false;
    }
    return threshold;
}

double ThresholdClockTime(const PhaseFit& fit, double position)
{
    return ClockTimeOfDay(fit.FirstPointClock + fit.IntervalHours * position);
}

} // namespace korvel
