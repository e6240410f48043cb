#pragma once
// Fit of a cosine of known period, amplitude and mean to the standardised series by a
// search over a grid of phase shifts (sample units; hours with time marks).
//
// Method: for every candidate shift c the sum of squared deviations
// S(c) = sum_j (Values[j] - WaveValue(x(j), c))^2, summed in index order; the smallest
// sum gives BestShift (ties: the earliest candidate), and FitIndex = MinSse / MaxSse.
// Candidates without time marks are 0, 0 + ShiftStep, ... by repeated double addition
// while they are below SamplesPerPeriod (one whole period of peak times); with time marks
// they are the time marks in index order.
// The angle uses the literal 0.0174533 for pi / 180, not the exact factor: every
// figure of the fit depends on it to the last bit. The direct search costs candidates x n wave
// evaluations; FitPhase gives its very results at O(n + candidates) (FastPhaseSearch.cpp).

#include "recording/Recording.h" // ClockTimeOfDay
#include "state/AnalysisState.h"

#include <vector>

namespace korvel {

// The degree-to-radian factor of the wave, deliberately not pi / 180.
inline constexpr double DegreeFactor = 0.0174533;

struct PhaseFit
{
    double IntervalHours = 0;
    double SamplesPerPeriod = 0;
    double ShiftStep = 0;
    double FitAmplitude = 0;
    double FirstPointClock = 0;
    double BestShift = 0;
    double MinSse = 1e12;
    double MaxSse = -1;
    double AcrophaseClock = 0;
    double RmsResidual = 0;
    double CiLow = 0;
    double CiHigh = 0;
    double FitIndex = 0;
    double MeanValue = 0; // the wave's mean level, taken from the state by StartFit
};

// The wave: FitAmplitude * cos(a) + MeanValue with the angle a of WaveAngle.
double WaveValue(const PhaseFit& fit, double x, double shift);

// a = DegreeFactor * (PositionDegrees(x) + ShiftDegrees(shift)), that is
// 0.0174533 * ((360 / SamplesPerPeriod) * (x + 1) + 360 * (shift / SamplesPerPeriod)),
// radians, evaluated in exactly that order. For SamplesPerPeriod > 0 it never decreases
// as x or shift grows (each rounding is monotonic), which the fast searches rely on.
double WaveAngle(const PhaseFit& fit, double x, double shift);

// The two parts of the angle in degrees, of position x and of a shift, each rounded as
// WaveAngle rounds it; the fast search builds its sums from these very doubles.
inline double PositionDegrees(const PhaseFit& fit, double x)
{
    return (360 / fit.SamplesPerPeriod) * (x + 1);
}
inline double ShiftDegrees(const PhaseFit& fit, double shift)
{
    return 360 * (shift / fit.SamplesPerPeriod);
}

// One candidate's sum taken into the search: below MinSse it becomes MinSse with its
// shift as BestShift, above MaxSse it becomes MaxSse. Both tests are strict, so that of
// equal sums the earliest candidate stays.
void TakeCandidate(PhaseFit& fit, double shift, double sum);

// Starts the fit afresh: amplitude from the standardised extremes, MinSse 1e12, MaxSse -1,
// IntervalHours = intervalMinutes / 60, SamplesPerPeriod = periodHours / IntervalHours,
// ShiftStep 0.1 when IntervalHours > 0.1, else 1, and the wave's mean from the state.
// The divisors are not checked here: RunAnalysis refuses a period or interval of 0.
void StartFit(const AnalysisState& state, double periodHours, double intervalMinutes, PhaseFit& fit);
// The cycle's part of that alone: IntervalHours, SamplesPerPeriod and ShiftStep.
void StartGrid(double periodHours, double intervalMinutes, PhaseFit& fit);

// The candidate shifts in the order they are tried: without time marks 0, 0 + ShiftStep,
// ... (repeated double addition) while they are below |SamplesPerPeriod|, so that every
// sample interval of the cycle holds candidate peaks; with time marks the time marks of
// the series in index order.
std::vector<double> CandidateShifts(const AnalysisState& state, const PhaseFit& fit);
// Those without time marks, of the cycle alone.
std::vector<double> GridShifts(const PhaseFit& fit);

// The direct sum S(shift) over the series, in index order, exactly as FitPhaseDirect
// computes it for each candidate. Throws PointLimitError for a series longer than
// Series::Size.
double SquaredDeviations(const AnalysisState& state, const PhaseFit& fit, double shift);

// The direct search: every candidate's sum evaluated in full, in candidate order. Fills
// BestShift, MinSse and MaxSse. Kept as the reference for any faster search.
void FitPhaseDirect(const AnalysisState& state, PhaseFit& fit);

class PhaseSearchTable;

// The search used by the analysis: the results of FitPhaseDirect, bit for bit, from a
// closed form of every candidate's sum and the direct sums of the few candidates near its
// extremes (FastPhaseSearch.cpp). table: what the search of every series of this cycle
// shares (PhaseSearchTable.h), or null; one that does not serve this series is not used.
void FitPhase(const AnalysisState& state, PhaseFit& fit, const PhaseSearchTable* table = nullptr);

// Stores FirstPointClock and sets AcrophaseClock = the ClockTimeOfDay of
// FirstPointClock + IntervalHours * ((SamplesPerPeriod - BestShift) - 1).
void ToClockTime(PhaseFit& fit, double firstPointClock);

// RmsResidual = sqrt(MinSse / PointCount), CiLow/CiHigh = AcrophaseClock -/+ 1.96 * RmsResidual
// (they keep their distance from the acrophase, so may lie outside 0..24),
// FitIndex = MinSse / MaxSse.
void FinishFit(const AnalysisState& state, PhaseFit& fit);

} // namespace korvel
