#pragma once
// The single cosinor (Cosinor.h) of each whole cycle of a record, and a summary across the
// cycles that treats them as replicates.
//
// Cycles: cycle k covers [m + k tau, m + (k + 1) tau) in elapsed hours, m the clock midnight
// that begins the first value's date and tau the period, so with tau = 24 the cycles are the
// calendar days of the record. A cycle is fitted when its values (NaN left out) cover at
// least minCoverage of it, at the record's sample spacing (the median step between
// successive times); otherwise, or when its cosinor is undetermined, its row carries the
// reason and it stays out of the summary. Each cycle is fitted at its clock times (hours
// after midnight of the origin's date), so the acrophases of all cycles share one origin.
//
// Summary over the K fitted cycles (K >= 2): the MESOR and the amplitude as the means of the
// cycles' figures with 95% intervals mean +/- t(0.975; K - 1) sd / sqrt(K) (the amplitude's
// low end kept at 0 or above); the acrophase as the direction of the mean of the cycles'
// unit phase vectors (each cycle weighs the same, whatever its amplitude), with the mean
// resultant length R, and the interval mean +/- t(0.975; K - 1) sd / sqrt(K) of the cycles'
// deviations d_k = wrap(phi_k - phi) in (-pi, pi], sd = sqrt(sum d_k^2 / (K - 1)): an interval
// from the spread between cycles, which stays honest when the residuals within a cycle are
// serially correlated (the single cosinor's own interval assumes they are independent). No
// acrophase interval when R is below 1e-12 (no mean direction) or the half-width reaches
// half the period. The lag-1 autocorrelation of the whole record's cosinor residuals,
// sum (r_i - r)(r_i+1 - r) / sum (r_i - r)^2 over successive values both present, shows how
// far the independence assumption fails. Figures exact to rounding (about 1e-12 relative, as
// the single cosinor); the t quantiles from Boost.Math. Linear in the record's length.

#include "analysis/CosinorFit.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvel {

struct CycleFit
{
    long cycle = 0; // 0 for the cycle that holds the first value
    std::chrono::year_month_day date{}; // the date of the cycle's start
    double startHours = 0; // elapsed hours of the cycle's start, from the time origin
    long missing = 0; // NaN values in the cycle
    double coverage = 0; // present values x spacing / period (may pass 1 with irregular times)
    CosinorFit fit; // its reason set when the cycle is left out, e.g. "covers 42% of the cycle"
};

struct CycleSummary
{
    std::string undeterminedReason; // e.g. "fewer than 2 cycles fitted"
    long cycles = 0; // K, the cycles fitted
    double mesor = 0;
    Interval mesorInterval{};
    double amplitude = 0;
    Interval amplitudeInterval{};
    double acrophaseHours = 0; // circular mean, in [0, period)
    // Clock times low <= acrophaseHours <= high, not brought into [0, period).
    std::optional<Interval> acrophaseInterval;
    double resultantLength = 0; // R in [0, 1]: 1 when every cycle peaks at the same time
    double acrophaseSdHours = 0; // sd of the deviations from the mean, in hours

    bool determined() const { return undeterminedReason.empty(); }
};

struct PerCycleCosinor
{
    std::string undeterminedReason; // bad inputs; the rows and summary are then empty
    double periodHours = 0;
    double spacingHours = 0; // the median step between successive times
    std::vector<CycleFit> cycles; // every cycle from the first value's to the last value's
    CycleSummary summary;
    CosinorFit whole; // the single cosinor of the whole record, for comparison
    std::optional<double> residualLag1; // none when whole is undetermined

    bool determined() const { return undeterminedReason.empty(); }
};

// hours: elapsed hours from the time origin (finite, ascending); values: NaN = missing;
// originClockHour: the clock time of the origin in [0, 24); originDate its date. Throws
// std::invalid_argument when the lengths differ. Undetermined: a period that is not positive
// finite; an origin clock hour outside [0, 24); minCoverage outside (0, 1]; a time not finite;
// no value present.
PerCycleCosinor FitPerCycle(std::span<const double> hours, std::span<const double> values, double periodHours,
                            double originClockHour, std::chrono::year_month_day originDate,
                            double minCoverage = 0.75);

} // namespace korvel
