#pragma once
// Cycles of values averaged point by point into the analysis state, with the spread
// of the per-cycle means and half ranges: the averaging reader's arithmetic, kept in
// one place so that every source of cycles (a values-only file, a table column) gives
// the same figures to the last bit.
//
// Per cycle only its sum and its extremes are kept; Values[j] sums the j-th values of
// the cycles; the streamed sums of the per-cycle figures and of their squares give the
// spread between cycles at the end (population standard deviations, divisor C;
// StreamingSquareSum: constant memory however many cycles are averaged).

#include "input/CycleFigures.h"
#include "input/FieldSource.h"
#include "recording/Recording.h"
#include "state/AnalysisState.h"
#include "state/SquareSums.h"

#include <cstddef>
#include <string>

namespace korvel {

class CycleAverage
{
public:
    // Clears state.Values (ValueSum is reset by the first cycle); state.PointCount holds the (possibly
    // fractional) points of a cycle, whose SeriesLength is the number of values a cycle takes.
    explicit CycleAverage(AnalysisState& state);

    // Throws std::out_of_range when a cycle would not fit the series.
    void beginCycle();
    // The next count values of the cycle, at the positions after those added since
    // beginCycle (no more than a cycle holds).
    void add(const double* values, std::size_t count);
    // Reads up to count further values of the cycle from file into out and adds them as
    // add does, each one as soon as it is read; returns how many, fewer only at the end.
    // When reading throws, nothing of this call has been added.
    std::size_t read(FieldSource& file, double* out, std::size_t count);
    void endCycle();

    // After finish: the averaged cycle as a Recording, evenly spaced, not yet named.
    Recording averagedCycle(double spacingHours, double firstPointHours) const;

    // Cycles ended so far.
    long cycles() const { return m_cycles; }

    // After the cycles (at least one): the mean of the per-cycle means and half ranges
    // with their 95% intervals (1.96 SD, only for more than one cycle), the summary
    // boxes, the report header, and Values averaged (raw: the method standardises them).
    // Every average and spread divides by the number of cycles ended, the whole cycles a
    // fractional count asked for. Throws AnalysisError when a figure is not finite.
    ReadingSummary finish(const std::string& fileName, SummaryTexts& texts);

private:
    AnalysisState& m_state;
    bool m_started = false;
    long m_cycles = 0; // ended
    double* m_sums = nullptr; // Values, at the position of the next value

    // The values' own sums, once their extremes and cycle sum are in m_figures.
    void addToPositions(const double* values, std::size_t count);

    CycleFigures m_figures; // of the current cycle
    StreamingSquareSum m_means; // of the per-cycle means
    StreamingSquareSum m_amplitudes; // of the per-cycle half ranges
};

} // namespace korvel
