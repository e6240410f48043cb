// FitPhase: the phase search at O(n + candidates) sines and cosines, with the very
// BestShift, MinSse and MaxSse of FitPhaseDirect, bit for bit, ties included.
//
// Method: with A = FitAmplitude, y_j = Values[j] - MeanValue (the fit's),
// alpha_j = 0.0174533 * ((360 / SamplesPerPeriod) * (x_j + 1)) and
// beta_c = 0.0174533 * (360 * (c / SamplesPerPeriod)), expanding the cosine of a sum
// gives, for the N terms of the series,
//   S(c) = sum y^2 + A^2 N / 2 - 2 A (cos beta sum y cos alpha - sin beta sum y sin alpha)
//          + A^2 / 2 (cos 2beta sum cos 2alpha - sin 2beta sum sin 2alpha):
// five sums over the data (one cosine and sine per index, CosinesAndSinesOfAngles, whose
// error is within that of the library's), then one library cosine and sine per candidate.
// The closed form and the direct sum round differently (the direct sum rounds
// alpha + beta before the factor, among others), so a bound B on |closed - direct|,
// valid for every candidate, is derived from the data's magnitudes with the standard
// bounds of floating-point sums (gamma_n, Higham, Accuracy and Stability of Numerical
// Algorithms, 2nd ed., ch. 3) and the error of the sines and cosines (TrigError).
// The candidates whose closed-form sum lies within 2 B of the smallest closed-form sum hold
// every direct minimiser, likewise near the largest for MaxSse; those alone (usually two)
// are summed directly, in candidate order, with the direct search's own rules.
//
// Falls back to FitPhaseDirect when an input, a sum or the bound is not finite, when the
// series is longer than Series::Size (which then throws PointLimitError, as the direct
// search does), or when the bands hold more than half the candidates.

#include "analysis/PeriodAngles.h"
#include "analysis/PhaseFit.h"
#include "analysis/PhaseSearchTable.h"
#include "analysis/RoundingBounds.h"
#include "state/AnalysisState.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace korvel {

namespace {

// The error of cos 2t and sin 2t formed as 2 c^2 - 1 and 2 s c from a cosine c and a sine
// s each within e of cos t and sin t: |2 c^2 - 2 cos^2 t| <= 2 e (2 + e), likewise for the
// sine, and two roundings of operands up to 2 (1 + e)^2.
double doubleAngleError(double e)
{
    return 4 * e + 2 * e * e + 8 * Unit * (1 + e) * (1 + e);
}
// The bound keeps first-order terms only (second-order terms are below u^2 relative);
// the factor covers them and any slack of the derivation many times over.
constexpr double Safety = 16;

struct DataSums
{
    double yy = 0; // sum y^2
    double yCos = 0; // sum y cos a
    double ySin = 0; // sum y sin a
    double cos2 = 0; // sum cos 2a
    double sin2 = 0; // sum sin 2a
    double maxValue = 0; // max |Values[j]|
    double maxDeviation = 0; // max |Values[j] - MeanValue|, as computed
    double maxPosition = 0; // max |(360 / SamplesPerPeriod) * (x + 1)|

    bool finite() const
    {
        return std::isfinite(yy) && std::isfinite(yCos) && std::isfinite(ySin) && std::isfinite(cos2)
            && std::isfinite(sin2) && std::isfinite(maxValue) && std::isfinite(maxDeviation)
            && std::isfinite(maxPosition);
    }
};

// One pass over the series, in index order. The position part of the angle is built
// exactly as WaveValue builds it, so that the two searches share its rounding; beyond the
// values held the series reads as 0. The sums need only the stated accuracy of the cosine
// and sine (TrigError), which CosinesAndSinesOfAngles keeps well within, a chunk at a time.
constexpr std::size_t Chunk = 256;

// The angles of positions first .. first + size - 1 (time marks or indices), their cos
// and sin, and the largest |position part| met, raised into maxPosition.
void positionChunk(const PhaseFit& fit, const Series* marks, std::size_t first, std::size_t size,
                   double* cosines, double* sines, double& maxPosition)
{
    double angles[Chunk];
    for (std::size_t k = 0; k < size; ++k) {
        const std::size_t j = first + k;
        const double x = marks != nullptr ? (*marks)[j] : static_cast<double>(j);
        const double position = PositionDegrees(fit, x);
        angles[k] = DegreeFactor * position;
        maxPosition = std::max(maxPosition, std::fabs(position));
    }
    CosinesAndSinesOfAngles(angles, size, cosines, sines);
}

// table: the positions' cos and sin of this series, or null.
DataSums sumData(const AnalysisState& state, const PhaseFit& fit, std::size_t length,
                 const PhaseSearchTable* table)
{
    DataSums sums;
    const std::span<const double> held = state.Values.held();
    const double mean = fit.MeanValue;
    double chunkCosines[Chunk], chunkSines[Chunk];
    if (table != nullptr)
        sums.maxPosition = table->maxPosition();
    for (std::size_t first = 0; first < length; first += Chunk) {
        const std::size_t size = std::min(Chunk, length - first);
        const double* cosines = chunkCosines;
        const double* sines = chunkSines;
        if (table != nullptr) {
            cosines = table->positionCosines() + first;
            sines = table->positionSines() + first;
        } else {
            positionChunk(fit, state.HasTimeMarks ? &state.TimeMarks : nullptr, first, size, chunkCosines,
                          chunkSines, sums.maxPosition);
        }
        for (std::size_t k = 0; k < size; ++k) {
            const std::size_t j = first + k;
            const double c = cosines[k];
            const double s = sines[k];
            const double v = j < held.size() ? held[j] : 0.0;
            const double y = v - mean;
            sums.yy += y * y;
            sums.yCos += y * c;
            sums.ySin += y * s;
            sums.cos2 += 2 * c * c - 1;
            sums.sin2 += 2 * s * c;
            // A NaN shows in the sums; these maxima only size the bound.
            sums.maxValue = std::max(sums.maxValue, std::fabs(v));
            sums.maxDeviation = std::max(sums.maxDeviation, std::fabs(y));
        }
    }
    return sums;
}

// B: |closed(c) - direct(c)| <= B for every candidate c, for the data's sums, n terms and
// the largest shift part of the angle met (degrees); infinite when not finite.
double searchBound(const DataSums& sums, const PhaseFit& fit, double n, double maxShiftPart)
{
    const double v = sums.maxValue;
    const double y = sums.maxDeviation;
    const double m = std::fabs(fit.MeanValue);
    const double a = std::fabs(fit.FitAmplitude);
    // Upper bound of |alpha_j| + |beta_c| over data and candidates.
    const double t = DegreeFactor * (sums.maxPosition + maxShiftPart) * (1 + 4 * Unit);
    const double g = RoundingGamma(n); // a sum of n terms (n - 1 additions) or an n-term inner product

    // Both sides are compared with the exact S(c) = sum (y_j - A cos(F (p_j + w_c)))^2 of the
    // same doubles p_j, w_c and F = 0.0174533 as a double.

    // The closed form splits the angle into F p_j and F w_c, each rounded (u |angle|), and
    // uses y_j rounded (u |y|): per term |change| <= (u Y + A u T) * 2 (Y + A).
    const double split = n * 2 * (y + a) * (Unit * y + a * Unit * t);

    // The five sums: the errors of each term's library cosine and sine (TrigError each),
    // then the error of summing n terms.
    const double e = TrigError;
    const double doubled = doubleAngleError(e);
    const double sumYY = g * n * y * y;
    const double sumYTrig = n * y * e + g * n * y * (1 + e);
    const double sumDouble = n * doubled + g * n * (1 + doubled);
    // Each sum is multiplied by a per-candidate trigonometric value (its own error times
    // the sum's size adds), twice for each pair.
    const double propagated = sumYY + 2 * a * 2 * (sumYTrig + n * y * (1 + e) * TrigError)
        + a * a / 2 * 2 * (sumDouble + n * (1 + doubled) * doubled);
    // About ten operations combine the pieces; their sizes add up to at most this.
    const double combination = RoundingGamma(12) * (n * y * y + 4 * a * n * y + 1.5 * a * a * n);
    const double closed = propagated + combination;

    // The direct sum: the angle rounds twice (2u |angle|, taken as 3u T), the cosine adds
    // its own error, then A cos, + M and v - wave round once each (u times operands no
    // larger than A + M + V); then the square, and the running sum of n terms no larger
    // than (R + d)^2, with R = Y + A bounding the exact deviation y - A cos.
    const double cosine = TrigError + 3 * Unit * t;
    const double deviation = a * cosine + 4 * Unit * (a + m + v);
    const double r = y + a;
    const double term = (r + deviation) * (r + deviation);
    const double direct = n * (deviation * (2 * r + deviation) + Unit * term) + g * n * term * (1 + Unit);

    const double bound = Safety * (split + closed + direct);
    return std::isfinite(bound) ? bound : std::numeric_limits<double>::infinity();
}

// The closed form of S(c) from the five sums, at the shift part of the angle.
class ClosedForm
{
public:
    ClosedForm(const DataSums& data, double amplitude, double terms)
        : m_sums(data)
        , m_amplitude(amplitude)
        , m_constant(data.yy + amplitude * amplitude / 2 * terms)
        , m_twiceAmplitude(2 * amplitude)
        , m_halfSquare(amplitude * amplitude / 2)
    {
    }

    struct Value
    {
        double sum;
        double cosine; // of the angle, as the sum used them
        double sine;
    };

    // c and s: the library's cosine and sine of the angle (ShiftTrig).
    Value at(double c, double s) const
    {
        const double cos2 = 2 * c * c - 1;
        const double sin2 = 2 * s * c;
        return {m_constant - m_twiceAmplitude * (c * m_sums.yCos - s * m_sums.ySin)
                    + m_halfSquare * (cos2 * m_sums.cos2 - sin2 * m_sums.sin2),
                c, s};
    }

    // How far the closed form, taken exactly, moves from its value at mid over angles
    // within radius of mid: |f'(mid)| radius + max |f''| radius^2 / 2 (Taylor), with
    // f'(b) = 2 A (Yc sin b + Ys cos b) - A^2 (C2 sin 2b + S2 cos 2b) evaluated from the
    // library's cosine and sine (their errors added) and
    // |f''| <= 2 |A| (|Yc| + |Ys|) + 2 A^2 (|C2| + |S2|).
    double reach(const Value& mid, double radius) const
    {
        const DataSums& s = m_sums;
        const double a = m_amplitude;
        const double cos2 = 2 * mid.cosine * mid.cosine - 1;
        const double sin2 = 2 * mid.sine * mid.cosine;
        const double first = 2 * std::fabs(a) * (std::fabs(s.yCos) + std::fabs(s.ySin));
        const double second = a * a * (std::fabs(s.cos2) + std::fabs(s.sin2));
        const double slope = std::fabs(2 * a * (s.yCos * mid.sine + s.ySin * mid.cosine)
                                       - a * a * (s.cos2 * sin2 + s.sin2 * cos2))
            + first * TrigError + second * doubleAngleError(TrigError) + RoundingGamma(8) * (first + second);
        const double curvature = first + 2 * second;
        // Taken twice, for the rounding of these few operations.
        return 2 * (slope * radius + curvature * radius * radius / 2);
    }

private:
    DataSums m_sums;
    double m_amplitude;
    double m_constant; // sum y^2 + A^2 N / 2
    double m_twiceAmplitude;
    double m_halfSquare; // A^2 / 2
};

// The shift part of the wave's angle, built as WaveAngle builds it.
double shiftAngle(const PhaseFit& fit, double candidate)
{
    return DegreeFactor * ShiftDegrees(fit, candidate);
}

// std::cos and std::sin of a candidate's shift angle: the table's, or taken here.
struct ShiftTrig
{
    const std::vector<double>& candidates;
    const PhaseFit& fit;
    const PhaseSearchTable* table;

    static std::pair<double, double> of(double angle) { return {std::cos(angle), std::sin(angle)}; }
    ClosedForm::Value at(const ClosedForm& form, std::size_t i) const
    {
        const auto [c, s] = table != nullptr ? std::pair{table->shiftCosine(i), table->shiftSine(i)}
                                             : of(shiftAngle(fit, candidates[i]));
        return form.at(c, s);
    }
};

// Candidates in the first blocks; near the extremes blocks are halved down to stretches of
// ExactStretch, whose candidates have their closed forms one by one.
constexpr std::size_t BlockCandidates = 1024;
constexpr std::size_t ExactStretch = 4;

// A stretch of consecutive candidates: the closed-form sum of its middle one, and its
// reach: for every candidate c of the stretch the closed form of c taken in exact
// arithmetic lies within reach of middleSum, so |direct(c) - middleSum| <= reach + 2 B.
struct Stretch
{
    std::size_t first = 0; // index of its first candidate
    std::size_t count = 0;
    double middleSum = 0; // closed-form sum of candidate first + count / 2
    double reach = 0;
    double largestShiftPart = 0; // max |ShiftDegrees| of its candidates
};

Stretch summarise(const ShiftTrig& trig, const ClosedForm& form, std::size_t first, std::size_t count)
{
    const std::vector<double>& candidates = trig.candidates;
    const PhaseFit& fit = trig.fit;
    // The angle is monotonic in the candidate, so the stretch's extreme candidates give
    // its extreme angles, whatever their order.
    // The table's candidates ascend: its first and last are the extremes.
    const auto begin = candidates.begin() + static_cast<std::ptrdiff_t>(first);
    const auto [lowest, highest] = trig.table != nullptr
        ? std::pair{begin, begin + static_cast<std::ptrdiff_t>(count - 1)}
        : std::minmax_element(begin, begin + static_cast<std::ptrdiff_t>(count));
    const double low = std::min(shiftAngle(fit, *lowest), shiftAngle(fit, *highest));
    const double high = std::max(shiftAngle(fit, *lowest), shiftAngle(fit, *highest));
    const double mid = shiftAngle(fit, candidates[first + count / 2]);
    // Every exact angle F w of the stretch lies within u |F w| of its double.
    const double radius
        = (std::max(high - mid, mid - low) + 4 * Unit * std::max(std::fabs(low), std::fabs(high)))
        * (1 + 4 * Unit);
    const ClosedForm::Value value = trig.at(form, first + count / 2);
    Stretch stretch;
    stretch.first = first;
    stretch.count = count;
    stretch.middleSum = value.sum;
    stretch.reach = form.reach(value, radius);
    stretch.largestShiftPart
        = std::max(std::fabs(ShiftDegrees(fit, *lowest)), std::fabs(ShiftDegrees(fit, *highest)));
    return stretch;
}

// A candidate whose closed form was evaluated on its own.
struct Evaluated
{
    std::size_t index;
    double sum;
};

// The candidates that may hold a direct minimiser or maximiser, with their closed forms,
// in candidate order. With closed(c) within B of direct(c) for every candidate and of
// f(c), the closed form taken exactly, and f within reach of the middle sum over a
// stretch: direct(c) >= middle - reach - 2 B there, while the direct minimum is at most
// any closed-form sum evaluated + B. A stretch whose middle - reach exceeds the smallest
// sum evaluated so far by more than 3 B (4 B, for the rounding of the test) holds no
// direct minimiser; likewise for the maximum. The stretches left are halved, level by
// level, each level tested against the sums of all levels before it.
std::vector<Evaluated> nearExtremes(const ShiftTrig& trig, const ClosedForm& form, std::vector<Stretch> open,
                                    double bound, double& lowest, double& highest)
{
    std::vector<Evaluated> evaluated;
    std::vector<Stretch> next;
    while (!open.empty()) {
        next.clear();
        for (const Stretch& stretch : open) {
            const bool nearLowest = stretch.middleSum - stretch.reach <= lowest + 4 * bound;
            const bool nearHighest = stretch.middleSum + stretch.reach >= highest - 4 * bound;
            if (!nearLowest && !nearHighest)
                continue;
            if (stretch.count <= ExactStretch) {
                for (std::size_t k = stretch.first; k < stretch.first + stretch.count; ++k) {
                    const double sum = trig.at(form, k).sum;
                    evaluated.push_back({k, sum});
                    lowest = std::min(lowest, sum);
                    highest = std::max(highest, sum);
                }
                continue;
            }
            const std::size_t half = stretch.count / 2;
            for (const auto& [first, count] :
                 {std::pair{stretch.first, half}, std::pair{stretch.first + half, stretch.count - half}}) {
                const Stretch part = summarise(trig, form, first, count);
                next.push_back(part);
                lowest = std::min(lowest, part.middleSum);
                highest = std::max(highest, part.middleSum);
            }
        }
        open.swap(next);
    }
    std::sort(evaluated.begin(), evaluated.end(),
              [](const Evaluated& a, const Evaluated& b) { return a.index < b.index; });
    return evaluated;
}

} // namespace

void FitPhase(const AnalysisState& state, PhaseFit& fit, const PhaseSearchTable* table)
{
    const long length = SeriesLength(state.PointCount);
    if (length > static_cast<long>(Series::Size))
        return FitPhaseDirect(state, fit); // fails at the index check, as the direct search does
    if (table != nullptr && !table->serves(state, fit))
        table = nullptr;
    const DataSums sums = sumData(state, fit, static_cast<std::size_t>(length), table);
    if (!sums.finite() || !std::isfinite(fit.FitAmplitude) || !std::isfinite(fit.MeanValue))
        return FitPhaseDirect(state, fit);
    const double n = static_cast<double>(length);
    const ClosedForm form(sums, fit.FitAmplitude, n);

    std::vector<double> own;
    if (table == nullptr)
        own = CandidateShifts(state, fit);
    const std::vector<double>& candidates = table != nullptr ? table->candidates() : own;
    if (candidates.empty())
        return;
    const ShiftTrig trig{candidates, fit, table};
    std::vector<Stretch> blocks;
    blocks.reserve(candidates.size() / BlockCandidates + 1);
    double maxShiftPart = 0;
    for (std::size_t first = 0; first < candidates.size(); first += BlockCandidates) {
        blocks.push_back(summarise(trig, form, first, std::min(BlockCandidates, candidates.size() - first)));
        if (!std::isfinite(blocks.back().middleSum) || !std::isfinite(blocks.back().reach))
            return FitPhaseDirect(state, fit);
        maxShiftPart = std::max(maxShiftPart, blocks.back().largestShiftPart);
    }
    const double bound = searchBound(sums, fit, n, maxShiftPart);
    if (!std::isfinite(bound))
        return FitPhaseDirect(state, fit);

    double lowest = blocks.front().middleSum;
    double highest = lowest;
    for (const Stretch& block : blocks) {
        lowest = std::min(lowest, block.middleSum);
        highest = std::max(highest, block.middleSum);
    }
    const std::vector<Evaluated> evaluated
        = nearExtremes(trig, form, std::move(blocks), bound, lowest, highest);

    // Every direct minimiser c* is among the evaluated candidates, and closed(c*) <=
    // direct(c*) + B <= direct(c') + B <= closed(c') + 2 B for the candidate c' of the
    // smallest closed form evaluated; likewise for the maximum.
    const double lowLimit = lowest + 2 * bound;
    const double highLimit = highest - 2 * bound;
    const auto inBand = [&](const Evaluated& e) { return e.sum <= lowLimit || e.sum >= highLimit; };
    const auto bandSize = static_cast<std::size_t>(std::count_if(evaluated.begin(), evaluated.end(), inBand));
    // A band this wide saves little; the reference itself is then the plainer choice.
    if (2 * bandSize > candidates.size())
        return FitPhaseDirect(state, fit);

    // The direct search's own rules over a subset, in candidate order, that holds the
    // earliest minimiser and a maximiser: the same results.
    if (table == nullptr) {
        for (const Evaluated& e : evaluated)
            if (inBand(e))
                TakeCandidate(fit, candidates[e.index], SquaredDeviations(state, fit, candidates[e.index]));
        return;
    }
    // With the table, two candidates' sums at a time, taken in order.
    std::vector<std::size_t> band;
    for (const Evaluated& e : evaluated)
        if (inBand(e))
            band.push_back(e.index);
    for (std::size_t k = 0; k < band.size(); k += 2) {
        const std::size_t second = band[std::min(k + 1, band.size() - 1)];
        const auto [sum, secondSum] = SquaredDeviationsOfTwo(state, fit, *table, band[k], second);
        TakeCandidate(fit, candidates[band[k]], sum);
        if (k + 1 < band.size())
            TakeCandidate(fit, candidates[second], secondSum);
    }
}

PhaseSearchTable::PhaseSearchTable(double periodHours, double intervalMinutes, std::size_t length)
    : m_length(length)
{
    StartGrid(periodHours, intervalMinutes, m_grid);
    m_candidates = GridShifts(m_grid);
    m_positionCosines.resize(length);
    m_positionSines.resize(length);
    for (std::size_t first = 0; first < length; first += Chunk)
        positionChunk(m_grid, nullptr, first, std::min(Chunk, length - first),
                      m_positionCosines.data() + first, m_positionSines.data() + first, m_maxPosition);
    m_shiftCosines.reserve(m_candidates.size());
    m_shiftSines.reserve(m_candidates.size());
    for (const double candidate : m_candidates) {
        const auto [c, s] = ShiftTrig::of(shiftAngle(m_grid, candidate));
        m_shiftCosines.push_back(c);
        m_shiftSines.push_back(s);
    }
    // Candidates 0, 1, 2, ...: position x and candidate c share the place x + c. Each
    // place keeps the sum of its first position with candidate 0 or, beyond the series,
    // of the last position.
    if (m_grid.ShiftStep != 1 || length == 0 || m_candidates.empty())
        return;
    const std::size_t places = length + m_candidates.size() - 1;
    m_directDegrees.resize(places);
    m_directCosines.resize(places);
    for (std::size_t place = 0; place < places; ++place) {
        const std::size_t candidate = place < length ? 0 : place - (length - 1);
        const double x = static_cast<double>(place - candidate);
        m_directDegrees[place] = PositionDegrees(m_grid, x) + ShiftDegrees(m_grid, m_candidates[candidate]);
        m_directCosines[place] = std::cos(DegreeFactor * m_directDegrees[place]);
    }
}

bool PhaseSearchTable::serves(const AnalysisState& state, const PhaseFit& fit) const
{
    return !state.HasTimeMarks && SeriesLength(state.PointCount) == static_cast<long>(m_length)
        && fit.SamplesPerPeriod == m_grid.SamplesPerPeriod && fit.ShiftStep == m_grid.ShiftStep;
}

} // namespace korvel
