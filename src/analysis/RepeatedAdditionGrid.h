#pragma once
// The grid 0, 0 + step, (0 + step) + step, ... while it does not exceed last, as the loop
// `for (double p = 0; p <= last; p += step)` makes it: the very doubles, each found by its
// index without the additions before it.
//
// Method: the doubles of a binade [2^e, 2^(e+1)) are the multiples of one spacing q, so
// p + step rounds to p + r q, r the whole number nearest to step / q, for every p of the
// binade whose exact sum with step stays below 2^(e+1), unless step / q is a half (a tie,
// which rounds to the even neighbour and so depends on p). The grid is therefore a few
// arithmetic runs, about one per binade, each element of a run start + i r q exactly
// (every such value is a double of the binade), joined by single additions where a run's
// rule does not hold: below the smallest normal double, at the end of a binade, on ties.

#include <cstddef>
#include <vector>

namespace korvel {

class RepeatedAdditionGrid
{
public:
    // step > 0 and finite; a last that is not finite makes an empty grid (the loop would
    // not end, or not start). The grid must be walkable: step not below half a spacing of
    // the doubles it passes (RequireWalkableGrid keeps the fit's grids so).
    RepeatedAdditionGrid(double step, double last);

    std::size_t size() const { return m_size; }
    // Element index < size(). The runs are few and the last ones the longest: they are
    // searched from the end.
    double operator[](std::size_t index) const
    {
        const Run* run = &m_runs.back();
        while (run->first > index)
            --run;
        return run->start + static_cast<double>(index - run->first) * run->spacing;
    }

private:
    struct Run
    {
        std::size_t first; // index of its first element
        double start; // its first element
        double spacing; // element first + i is start + i * spacing (exact)
    };

    std::vector<Run> m_runs; // in index order
    std::size_t m_size = 0;
};

} // namespace korvel
