#include "analysis/RiseThreshold.h"

#include "analysis/RepeatedAdditionGrid.h"
#include "analysis/RoundingBounds.h"
#include "state/Errors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

// The walk's own test needs, for each position in turn, only whether its height is below
// the level. PrunedWalk answers that for whole stretches of positions at once where the
// wave stays clear of the level, and evaluates the heights one by one elsewhere.
//
// Bound: a height h(p) as computed lies within E = Safety (|A| TrigError + u (5 |A| + |M|))
// of A + A cos(t), t the angle WaveAngle gives for p (the library cosine, then four
// roundings of operands no larger than 2 |A| + |M|). The computed angles of a stretch
// lie between those of its ends (WaveAngle is monotonic), so within radius r of their
// midpoint m, where |cos t - cos m| <= |sin m| r + r^2 / 2. A stretch whose height at m
// is further from the level than |A| (that reach + TrigError) + E, doubled for the
// rounding of the test, is on one side of the level throughout.
class PrunedWalk
{
public:
    PrunedWalk(const PhaseFit& fit, double level)
        : m_fit(fit)
        , m_level(level)
        , m_amplitude(std::fabs(fit.FitAmplitude))
        , m_heightError(Safety
                        * (m_amplitude * TrigError + Unit * (5 * m_amplitude + std::fabs(fit.MeanValue))))
    {
    }

    // Walks the next count positions of the grid from first; true once the rise is found.
    bool walk(const RepeatedAdditionGrid& grid, std::size_t first, std::size_t count)
    {
        m_grid = &grid;
        return stretch(first, count);
    }

    double position() const { return m_position; }

private:
    static constexpr double Safety = 16;
    // Stretches this short are evaluated position by position.
    static constexpr std::size_t ExactStretch = 4;

    bool stretch(std::size_t first, std::size_t count)
    {
        if (count <= ExactStretch)
            return exact(first, count);
        const double start = (*m_grid)[first];
        const double low = WaveAngle(m_fit, start, m_fit.BestShift);
        const double high = WaveAngle(m_fit, (*m_grid)[first + count - 1], m_fit.BestShift);
        const double mid = low + (high - low) / 2;
        const double radius = std::max(high - mid, mid - low) * (1 + 4 * Unit);
        const double c = std::cos(mid);
        const double s = std::sin(mid);
        const double reach = (std::fabs(s) + TrigError) * radius + radius * radius / 2;
        const double centre = m_fit.FitAmplitude * c + m_fit.FitAmplitude;
        const double margin = 2
            * (m_amplitude * (reach + TrigError) + m_heightError
               + 4 * Unit * (m_amplitude + std::fabs(centre) + std::fabs(m_level)));
        if (centre - m_level > margin)
            return side(start, false);
        if (m_level - centre > margin)
            return side(start, true);
        const std::size_t half = count / 2;
        return stretch(first, half) || stretch(first + half, count - half);
    }

    // A stretch wholly below the level, or wholly at or above it, starting at first.
    bool side(double first, bool below)
    {
        if (!below && m_previousBelow) {
            m_position = first;
            return true;
        }
        m_previousBelow = below;
        return false;
    }

    bool exact(std::size_t first, std::size_t count)
    {
        for (std::size_t k = first; k < first + count; ++k) {
            const double p = (*m_grid)[k];
            const double height = heightAt(m_fit, p);
            if (m_previousBelow && height >= m_level) {
                m_position = p;
                return true;
            }
            m_previousBelow = height < m_level;
        }
        return false;
    }

    const PhaseFit& m_fit;
    const RepeatedAdditionGrid* m_grid = nullptr;
    const double m_level;
    const double m_amplitude;
    const double m_heightError;
    bool m_previousBelow = false; // nothing is tested at the first position
    double m_position = 0;
};

// The inputs for which the bound of PrunedWalk holds.
bool prunable(const PhaseFit& fit, double level)
{
    return fit.SamplesPerPeriod > 0 && std::isfinite(fit.SamplesPerPeriod) && std::isfinite(fit.FitAmplitude)
        && std::isfinite(fit.MeanValue) && std::isfinite(fit.BestShift) && std::isfinite(level)
        && std::isfinite(WaveAngle(fit, fit.SamplesPerPeriod, fit.BestShift));
}

} // namespace

void RequireWalkableGrid(const PhaseFit& fit)
{
    // A step that does not advance would never leave the grid; StartFit never sets one.
    if (!(fit.ShiftStep > 0))
        throw AnalysisError("the step of the curve grid must be above 0", RefusedFigure::SamplesPerPeriod);
    if (fit.SamplesPerPeriod > MaxGridSamplesPerPeriod)
        throw AnalysisError("one cycle spans more than 100000 samples; check the period and the interval",
                            RefusedFigure::SamplesPerPeriod);
}

RiseThreshold FindThresholdDirect(const PhaseFit& fit, double criterion)
{
    RequireWalkableGrid(fit);
    RiseThreshold threshold;
    threshold.Criterion = criterion;
    const double level = riseLevel(fit, criterion);
    const double last = fit.SamplesPerPeriod - 1;
    double previousHeight = 0;
    bool first = true;
    // Repeated addition, as the curve is drawn, so that the positions are the same doubles.
    for (double p = 0; p <= last; p += fit.ShiftStep) {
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

RiseThreshold FindThreshold(const PhaseFit& fit, double criterion)
{
    RequireWalkableGrid(fit);
    const double level = riseLevel(fit, criterion);
    if (!prunable(fit, level))
        return FindThresholdDirect(fit, criterion);
    RiseThreshold threshold;
    threshold.Criterion = criterion;
    PrunedWalk walk(fit, level);
    // The positions the walk's additions make, taken by index a block at a time.
    const RepeatedAdditionGrid grid(fit.ShiftStep, fit.SamplesPerPeriod - 1);
    constexpr std::size_t BlockPositions = 512;
    for (std::size_t first = 0; first < grid.size() && !threshold.Found; first += BlockPositions)
        threshold.Found = walk.walk(grid, first, std::min(BlockPositions, grid.size() - first));
    if (threshold.Found)
        threshold.Position = walk.position();
    return threshold;
}

double ThresholdClockTime(const PhaseFit& fit, double position)
{
    double clock = fit.FirstPointClock + fit.IntervalHours * position;
    if (clock > 24)
        clock -= 24;
    return clock;
}

} // namespace korvel
