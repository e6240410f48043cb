#pragma once
// What the phase search (FitPhase) computes alike for every series of one cycle: taken
// once for the files of a run, read with the same period and spacing and no time marks,
// instead of once per file. Every figure is the very double the search would compute
// itself, so the results are the same to the bit with the table or without:
// - the candidate shifts (CandidateShifts);
// - the cos and sin of the positions' angles that the closed form's sums take
//   (CosinesAndSinesOfAngles, in the chunks the search uses), with their largest
//   position part;
// - the library cos and sin of each candidate's shift angle, for the closed form;
// - for candidates 0, 1, 2, ... (a shift step of 1), the library cosines of the direct
//   sums: the angle of position x and candidate c is DegreeFactor * (p_x + w_c), whose sum
//   p_x + w_c is mostly the same double for one x + c (exactly so where the doubles
//   p and w are multiples of a common power of 2, as with 1440 values a day, 1 % apart
//   otherwise, a quarter of them at worst). The table keeps one such sum and its cosine
//   for every x + c; a direct sum takes the cosine where its own sum is that double, the
//   library's afresh elsewhere.
// Read-only once made, so any number of threads may share it.

#include "analysis/PhaseFit.h"
#include "state/AnalysisState.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace korvel {

class PhaseSearchTable
{
public:
    // A cycle of periodHours at intervalMinutes (as RunAnalysis takes them), with length
    // values in the series searched.
    PhaseSearchTable(double periodHours, double intervalMinutes, std::size_t length);

    // Whether a search of this series with this fit (StartFit done) may use the table:
    // the same cycle and length, no time marks.
    bool serves(const AnalysisState& state, const PhaseFit& fit) const;

    const std::vector<double>& candidates() const { return m_candidates; }
    // cos and sin of DegreeFactor * PositionDegrees(x) for x = 0 .. length - 1, and the
    // largest |PositionDegrees(x)|.
    const double* positionCosines() const { return m_positionCosines.data(); }
    const double* positionSines() const { return m_positionSines.data(); }
    double maxPosition() const { return m_maxPosition; }
    // std::cos and std::sin of DegreeFactor * ShiftDegrees(candidates()[i]).
    double shiftCosine(std::size_t i) const { return m_shiftCosines[i]; }
    double shiftSine(std::size_t i) const { return m_shiftSines[i]; }

    // Whether the direct sums' cosines are held (a shift step of 1).
    bool holdsDirectCosines() const { return !m_directDegrees.empty(); }
    // std::cos(DegreeFactor * degrees) for degrees = PositionDegrees(x) +
    // ShiftDegrees(candidates()[candidate]), held or taken afresh.
    double directCosine(std::size_t x, std::size_t candidate, double degrees) const
    {
        const std::size_t place = x + candidate;
        return m_directDegrees[place] == degrees ? m_directCosines[place] : std::cos(DegreeFactor * degrees);
    }

private:
    PhaseFit m_grid; // the cycle's figures of StartFit
    std::size_t m_length;
    std::vector<double> m_candidates;
    std::vector<double> m_positionCosines;
    std::vector<double> m_positionSines;
    double m_maxPosition = 0;
    std::vector<double> m_shiftCosines;
    std::vector<double> m_shiftSines;
    std::vector<double> m_directDegrees; // by x + c: one position part plus shift part
    std::vector<double> m_directCosines;
};

// SquaredDeviations of two of the table's candidates, with its cosines where it holds
// them: the same doubles.
std::pair<double, double> SquaredDeviationsOfTwo(const AnalysisState& state, const PhaseFit& fit,
                                                 const PhaseSearchTable& table, std::size_t a, std::size_t b);

} // namespace korvel
