#pragma once
// The phase search at O(n + candidates): the very BestShift, MinSse and MaxSse of
// FitPhaseDirect, bit for bit, ties included.
//
// Method: with A = FitAmplitude, y_j = Values[j] - MeanValue (the fit's),
// alpha_j = 0.0174533 * ((360 / SamplesPerPeriod) * (x_j + 1)) and
// beta_c = 0.0174533 * (360 * (c / SamplesPerPeriod)), expanding the cosine of a sum
// gives, for the N terms of the series,
//   S(c) = sum y^2 + A^2 N / 2 - 2 A (cos beta sum y cos alpha - sin beta sum y sin alpha)
//          + A^2 / 2 (cos 2beta sum cos 2alpha - sin 2beta sum sin 2alpha):
// five sums over the data, then one sine and cosine per candidate. The closed form and
// the direct sum round differently (the direct sum rounds alpha + beta before the factor,
// among others), so a bound B on |closed - direct|, valid for every candidate, is derived
// from the data's magnitudes (FastSearchBound). The candidates whose closed-form sum lies
// within 2 B of the smallest closed-form sum hold every direct minimiser, likewise near
// the largest for MaxSse; those alone (usually two) are summed directly, in candidate
// order, with the direct search's own rules.
//
// The five data sums need the cosine and sine of every alpha_j. Without time marks the
// alpha_j step evenly, and their cosines and sines come from one library pair every 64
// indices turned by the pairs of k times the step (a complex product each), whose error,
// below 3 TrigError + 2 gamma_2 + 7 u max |alpha|, enters B in place of TrigError
// (FastPhaseSearch.cpp, sumData); with time marks each has its library pair.
//
// Most candidates need not even have their closed form evaluated: the candidates are
// taken in blocks of 1024, and over a block the closed form (a trigonometric polynomial
// of degree 2 in the shift angle) moves from the value at its middle candidate by at
// most a reach given by its slope there and a bound of its curvature (ClosedFormBlocks).
// Blocks whose reach comes within 4 B of the smallest (or largest) closed-form sum met
// so far are halved, level by level, down to stretches of 4, whose candidates alone get
// a sine and cosine each; for the longest series about 220 closed forms of 48 001 candidates. The
// candidates are taken by index, the grid of repeated additions without the additions
// (RepeatedAdditionGrid), so that the 48 001 candidates of the longest series are never
// walked one by one.
//
// Falls back to FitPhaseDirect when an input or the bound is not finite, when the series
// is longer than Series::Size (which then throws PointLimitError, as the direct search
// does), or when the bands hold more than half the candidates.

#include "analysis/PhaseFit.h"
#include "analysis/RoundingBounds.h"
#include "state/AnalysisState.h"

#include <cstddef>
#include <vector>

namespace korvel {

// How a search went, for tests and benchmarks.
struct FastSearchStats
{
    std::size_t candidates = 0;
    std::size_t closedForms = 0; // candidates whose closed form was evaluated one by one
    std::size_t directSums = 0; // candidates summed directly (all of them on a fallback)
    double bound = 0; // B: |closed - direct| <= B for every candidate; 0 on a fallback
    bool fellBack = false; // the direct search ran instead
};

// Fills BestShift, MinSse and MaxSse of fit exactly as FitPhaseDirect would, starting
// from the values fit holds.
FastSearchStats FitPhaseFast(const AnalysisState& state, PhaseFit& fit);

// The closed-form sum of every candidate, in candidate order, and the bound B of its
// distance from the direct sum. valid is false (and nothing may be concluded) when an
// input, a sum or the bound is not finite, or the series is longer than Series::Size.
struct ClosedFormSums
{
    std::vector<double> candidates; // as CandidateShifts gives them
    std::vector<double> sums;
    double bound = 0;
    bool valid = false;
};

ClosedFormSums ClosedFormSearch(const AnalysisState& state, const PhaseFit& fit);

// The candidates in consecutive blocks, each with the closed-form sum of its middle
// candidate and its reach: for every candidate c of the block, the closed form of c taken
// in exact arithmetic lies within reach of middleSum, so that
// |direct(c) - middleSum| <= reach + 2 bound. valid as for ClosedFormSums.
struct CandidateBlock
{
    std::size_t first = 0; // index of its first candidate
    std::size_t count = 0;
    double firstCandidate = 0;
    double middleSum = 0; // closed-form sum of candidate first + count / 2
    double reach = 0;
};

struct BlockedClosedForm
{
    std::vector<CandidateBlock> blocks;
    std::size_t candidates = 0;
    double bound = 0; // B, as for ClosedFormSums
    bool valid = false;
};

BlockedClosedForm ClosedFormBlocks(const AnalysisState& state, const PhaseFit& fit);

// The magnitudes of one data set that the bound is made of (all absolute values).
struct BoundInputs
{
    double terms = 0; // N, the number of terms of each sum
    double maxValue = 0; // max |Values[j]|
    double maxDeviation = 0; // max |Values[j] - MeanValue|, as computed
    double mean = 0; // |MeanValue|
    double amplitude = 0; // |FitAmplitude|
    double maxAngle = 0; // upper bound of |alpha_j| + |beta_c| over data and candidates
    double dataTrigError = TrigError; // of each cosine and sine of alpha_j in the sums
};

// B for those magnitudes; not finite when they are not.
double FastSearchBound(const BoundInputs& in);

} // namespace korvel
