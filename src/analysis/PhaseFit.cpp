#include "analysis/PhaseFit.h"

#include "analysis/PhaseSearchTable.h"
#include "analysis/RiseThreshold.h"
#include "state/Interval95.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>

namespace korvel {

namespace {
// Sum of squared deviations of the series from the wave shifted by shift, in index order:
// each term exactly as WaveValue forms it, with the parts that do not change along the
// series computed once (the same doubles). The angles and their cosines are taken a
// chunk at a time, so that the library calls run back to back.
double squaredDeviations(const AnalysisState& state, const PhaseFit& fit, long length, double shift)
{
    if (length > static_cast<long>(Series::Size))
        state.Values.at(static_cast<long>(Series::Size)); // throws, as the first index beyond would
    const std::size_t count = length > 0 ? static_cast<std::size_t>(length) : 0;
    const double shiftDegrees = ShiftDegrees(fit, shift);
    const double amplitude = fit.FitAmplitude;
    const double mean = fit.MeanValue;
    const std::span<const double> values = state.Values.held(); // the rest reads as 0
    const Series& marks = state.TimeMarks;
    constexpr std::size_t Chunk = 256;
    double cosines[Chunk];
    double sum = 0;
    for (std::size_t first = 0; first < count; first += Chunk) {
        const std::size_t size = std::min(Chunk, count - first);
        if (state.HasTimeMarks) {
            for (std::size_t k = 0; k < size; ++k)
                cosines[k] = DegreeFactor * (PositionDegrees(fit, marks[first + k]) + shiftDegrees);
        } else {
            double x = static_cast<double>(first); // whole numbers: every step exact
            for (std::size_t k = 0; k < size; ++k, x += 1)
                cosines[k] = DegreeFactor * (PositionDegrees(fit, x) + shiftDegrees);
        }
        for (std::size_t k = 0; k < size; ++k)
            cosines[k] = std::cos(cosines[k]);
        const std::size_t held = std::min(size, values.size() > first ? values.size() - first : 0);
        for (std::size_t k = 0; k < held; ++k) {
            const double deviation = values[first + k] - (amplitude * cosines[k] + mean);
            sum += deviation * deviation;
        }
        for (std::size_t k = held; k < size; ++k) {
            const double deviation = 0.0 - (amplitude * cosines[k] + mean);
            sum += deviation * deviation;
        }
    }
    return sum;
}
} // namespace

double SquaredDeviations(const AnalysisState& state, const PhaseFit& fit, double shift)
{
    return squaredDeviations(state, fit, SeriesLength(state.PointCount), shift);
}

std::pair<double, double> SquaredDeviationsOfTwo(const AnalysisState& state, const PhaseFit& fit,
                                                 const PhaseSearchTable& table, std::size_t a, std::size_t b)
{
    const std::vector<double>& candidates = table.candidates();
    if (!table.holdsDirectCosines())
        return {SquaredDeviations(state, fit, candidates[a]), SquaredDeviations(state, fit, candidates[b])};
    // Each term as squaredDeviations forms it, the cosine taken from the table where its
    // sum of degrees is the table's; two running sums side by side, each in index order.
    const auto count = static_cast<std::size_t>(std::max(SeriesLength(state.PointCount), 0L));
    const double shiftA = ShiftDegrees(fit, candidates[a]);
    const double shiftB = ShiftDegrees(fit, candidates[b]);
    const double amplitude = fit.FitAmplitude;
    const double mean = fit.MeanValue;
    const std::span<const double> values = state.Values.held(); // the rest reads as 0
    double sumA = 0;
    double sumB = 0;
    double x = 0; // whole numbers: every step exact
    for (std::size_t j = 0; j < count; ++j, x += 1) {
        const double position = PositionDegrees(fit, x);
        const double value = j < values.size() ? values[j] : 0.0;
        const double deviationA = value - (amplitude * table.directCosine(j, a, position + shiftA) + mean);
        const double deviationB = value - (amplitude * table.directCosine(j, b, position + shiftB) + mean);
        sumA += deviationA * deviationA;
        sumB += deviationB * deviationB;
    }
    return {sumA, sumB};
}

double WaveAngle(const PhaseFit& fit, double x, double shift)
{
    return DegreeFactor * (PositionDegrees(fit, x) + ShiftDegrees(fit, shift));
}

double WaveValue(const PhaseFit& fit, double x, double shift)
{
    return fit.FitAmplitude * std::cos(WaveAngle(fit, x, shift)) + fit.MeanValue;
}

void StartFit(const AnalysisState& state, double periodHours, double intervalMinutes, PhaseFit& fit)
{
    fit = PhaseFit{};
    fit.FitAmplitude = (state.MaxValue - state.MinValue) / 2;
    fit.MaxSse = -1;
    fit.MinSse = 1e12;
    StartGrid(periodHours, intervalMinutes, fit);
    fit.MeanValue = state.MeanValue;
}

void StartGrid(double periodHours, double intervalMinutes, PhaseFit& fit)
{
    fit.IntervalHours = intervalMinutes / 60;
    fit.SamplesPerPeriod = periodHours / fit.IntervalHours;
    fit.ShiftStep = intervalMinutes / 60 > 0.1 ? 0.1 : 1;
}

std::vector<double> CandidateShifts(const AnalysisState& state, const PhaseFit& fit)
{
    if (!state.HasTimeMarks)
        return GridShifts(fit);
    std::vector<double> candidates;
    const long length = SeriesLength(state.PointCount);
    candidates.reserve(static_cast<std::size_t>(length));
    for (long j = 0; j < length; ++j)
        candidates.push_back(state.TimeMarks.at(j));
    return candidates;
}

std::vector<double> GridShifts(const PhaseFit& fit)
{
    std::vector<double> candidates;
    // Repeated addition, not c = k * step: the candidates must be the very doubles the
    // sum produces (the fourth is 0.30000000000000004). They cover one whole period, so
    // that a peak in the last sample interval of the cycle is reached.
    const double period = std::fabs(fit.SamplesPerPeriod);
    // Room for the expected count (a guess only; the loop decides), where it is sane.
    const double expected = period / fit.ShiftStep + 2;
    if (expected > 0 && expected <= 10.0 * MaxGridSamplesPerPeriod + 2)
        candidates.reserve(static_cast<std::size_t>(expected));
    for (double c = 0; c < period; c += fit.ShiftStep)
        candidates.push_back(c);
    return candidates;
}

void FitPhaseDirect(const AnalysisState& state, PhaseFit& fit)
{
    const long length = SeriesLength(state.PointCount);
    for (const double c : CandidateShifts(state, fit))
        TakeCandidate(fit, c, squaredDeviations(state, fit, length, c));
}

void TakeCandidate(PhaseFit& fit, double shift, double sum)
{
    if (sum < fit.MinSse) {
        fit.MinSse = sum;
        fit.BestShift = shift;
    }
    if (sum > fit.MaxSse)
        fit.MaxSse = sum;
}

void ToClockTime(PhaseFit& fit, double firstPointClock)
{
    fit.FirstPointClock = firstPointClock;
    fit.AcrophaseClock = ClockTimeOfDay(fit.FirstPointClock
                                        + fit.IntervalHours * ((fit.SamplesPerPeriod - fit.BestShift) - 1));
}

void FinishFit(const AnalysisState& state, PhaseFit& fit)
{
    fit.RmsResidual = std::sqrt(fit.MinSse / state.PointCount);
    std::tie(fit.CiLow, fit.CiHigh) = Interval95(fit.AcrophaseClock, fit.RmsResidual);
    fit.FitIndex = fit.MinSse / fit.MaxSse;
}

} // namespace korvel
