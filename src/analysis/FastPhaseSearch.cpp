#include "analysis/FastPhaseSearch.h"

#include "analysis/RepeatedAdditionGrid.h"
#include "analysis/RoundingBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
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
// The bound below keeps first-order terms only (second-order terms are below u^2
// relative); the factor covers them and any slack of the derivation many times over.
constexpr double Safety = 16;

double gamma(double k)
{
    return RoundingGamma(k);
}

struct DataSums
{
    double yy = 0; // sum y^2
    double yCos = 0; // sum y cos a
    double ySin = 0; // sum y sin a
    double cos2 = 0; // sum cos 2a
    double sin2 = 0; // sum sin 2a
    double maxValue = 0;
    double maxDeviation = 0;
    double maxPosition = 0; // max |(360 / SamplesPerPeriod) * (x + 1)|
    double trigError = TrigError; // of each cosine and sine of a the sums were made of

    bool finite() const
    {
        return std::isfinite(yy) && std::isfinite(yCos) && std::isfinite(ySin) && std::isfinite(cos2)
            && std::isfinite(sin2) && std::isfinite(maxValue) && std::isfinite(maxDeviation)
            && std::isfinite(maxPosition) && std::isfinite(trigError);
    }
};

// Without time marks the angles a_j = F p_j step evenly, and their cosines and sines are
// turned on from one library pair every SeedSpacing indices (sumData).
constexpr std::size_t SeedSpacing = 64;

// One pass over the series. The position part of the angle is built exactly as
// WaveValue builds it, so that the two searches share its rounding.
//
// With time marks each angle has its library cosine and sine (TrigError). Without, for
// j = j0 + k (j0 a multiple of SeedSpacing) the pair is the complex product of the library
// pair of a_j0 and that of fl(k t), t = fl(F d) the turn per index, d = fl(360 / S).
// Against cos a_j and sin a_j, with A >= F |d| n bounding every |a_j|: the two library
// pairs are within sqrt 2 TrigError each; the product rounds by sqrt 2 gamma_2 (operands
// of modulus up to 1 + sqrt 2 TrigError); fl(k t) is within u A of k t; and
// a_j - a_j0 - k t = (a_j - F d (j + 1)) - (a_j0 - F d (j0 + 1)) - k (t - F d) is within
// (2u + u^2) 2 A + u A, the angles being two roundings from F d (j + 1), t one from F d.
// The sum, 2 sqrt 2 TrigError (1 + TrigError) + sqrt 2 gamma_2 (1 + sqrt 2 TrigError)^2
// + 6.03 u A, is below 3 TrigError + 2 gamma_2 + 7 u A: the error of each cosine and
// sine, which the bound takes in place of TrigError for the five sums.
DataSums sumData(const AnalysisState& state, const PhaseFit& fit, std::size_t length)
{
    DataSums sums;
    const Series& values = state.Values;
    const double mean = fit.MeanValue;
    if (state.HasTimeMarks) {
        for (std::size_t j = 0; j < length; ++j) {
            const double position = PositionDegrees(fit, state.TimeMarks[j]);
            const double angle = DegreeFactor * position;
            const double c = std::cos(angle);
            const double s = std::sin(angle);
            const double v = values[j];
            const double y = v - mean;
            sums.yy += y * y;
            sums.yCos += y * c;
            sums.ySin += y * s;
            sums.cos2 += 2 * c * c - 1;
            sums.sin2 += 2 * s * c;
            // A NaN shows in the sums; these maxima only size the bound.
            sums.maxValue = std::max(sums.maxValue, std::fabs(v));
            sums.maxDeviation = std::max(sums.maxDeviation, std::fabs(y));
            sums.maxPosition = std::max(sums.maxPosition, std::fabs(position));
        }
        return sums;
    }
    if (length == 0)
        return sums;
    // |p_j| never decreases with j (each rounding is monotonic).
    sums.maxPosition = std::fabs(PositionDegrees(fit, static_cast<double>(length - 1)));
    const double turn = DegreeFactor * (360 / fit.SamplesPerPeriod);
    double turnCos[SeedSpacing] = {};
    double turnSin[SeedSpacing] = {};
    for (std::size_t k = 0; k < std::min(SeedSpacing, length); ++k) {
        const double angle = static_cast<double>(k) * turn;
        turnCos[k] = std::cos(angle);
        turnSin[k] = std::sin(angle);
    }
    // The sums are kept in Lanes partial sums, index j in lane j % Lanes, so that the
    // compiler may take several indices at once: the order of a sum is free, gamma_n
    // bounding its rounding in any order. Beyond the values held the series reads as 0.
    constexpr std::size_t Lanes = 4;
    double yy[Lanes] = {};
    double yCos[Lanes] = {};
    double ySin[Lanes] = {};
    double cos2[Lanes] = {};
    double sin2[Lanes] = {};
    double low[Lanes] = {};
    double high[Lanes] = {};
    const std::span<const double> held = values.held();
    for (std::size_t seed = 0; seed < length; seed += SeedSpacing) {
        const double angle = DegreeFactor * PositionDegrees(fit, static_cast<double>(seed));
        const double c0 = std::cos(angle);
        const double s0 = std::sin(angle);
        const std::size_t count = std::min(SeedSpacing, length - seed);
        double block[SeedSpacing] = {};
        const std::size_t written = std::min(count, held.size() > seed ? held.size() - seed : 0);
        std::copy(held.begin() + static_cast<std::ptrdiff_t>(seed),
                  held.begin() + static_cast<std::ptrdiff_t>(seed + written), block);
        // Index seed + k into lane l: its pair turned from the seed's, then its terms.
        const auto take = [&](std::size_t l, std::size_t k) {
            const double c = c0 * turnCos[k] - s0 * turnSin[k];
            const double s = s0 * turnCos[k] + c0 * turnSin[k];
            const double v = block[k];
            const double y = v - mean;
            yy[l] += y * y;
            yCos[l] += y * c;
            ySin[l] += y * s;
            cos2[l] += 2 * c * c - 1;
            sin2[l] += 2 * s * c;
            low[l] = std::min(low[l], v);
            high[l] = std::max(high[l], v);
        };
        const std::size_t whole = count / Lanes * Lanes;
        for (std::size_t k = 0; k < whole; k += Lanes)
            for (std::size_t l = 0; l < Lanes; ++l)
                take(l, k + l);
        for (std::size_t k = whole; k < count; ++k)
            take(0, k);
    }
    const auto total = [](const double* lanes) { return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]); };
    sums.yy = total(yy);
    sums.yCos = total(yCos);
    sums.ySin = total(ySin);
    sums.cos2 = total(cos2);
    sums.sin2 = total(sin2);
    // The extremes of the values give those of |v| and, v - mean being monotonic in v, of
    // |y|; starting both at 0 can only widen the range, so these stay bounds. A NaN shows
    // in the sums; these only size the bound.
    const double lowest = std::min({low[0], low[1], low[2], low[3]});
    const double highest = std::max({high[0], high[1], high[2], high[3]});
    sums.maxValue = std::max(std::fabs(lowest), std::fabs(highest));
    sums.maxDeviation = std::max(std::fabs(lowest - mean), std::fabs(highest - mean));
    const double maxAngle = DegreeFactor * sums.maxPosition * (1 + 4 * Unit);
    sums.trigError = 3 * TrigError + 2 * gamma(2) + 7 * Unit * maxAngle;
    return sums;
}

} // namespace

double FastSearchBound(const BoundInputs& in)
{
    const double n = in.terms;
    const double v = in.maxValue;
    const double y = in.maxDeviation;
    const double m = in.mean;
    const double a = in.amplitude;
    const double t = in.maxAngle;
    const double g = gamma(n); // a sum of n terms (n - 1 additions) or an n-term inner product

    // Both sides are compared with the exact S(c) = sum (y_j - A cos(F (p_j + w_c)))^2 of the
    // same doubles p_j, w_c and F = 0.0174533 as a double.

    // The closed form splits the angle into F p_j and F w_c, each rounded (u |angle|), and
    // uses y_j rounded (u |y|): per term |change| <= (u Y + A u T) * 2 (Y + A).
    const double split = n * 2 * (y + a) * (Unit * y + a * Unit * t);

    // The five sums: the errors of each term's cosine and sine (e each), then the error of
    // summing n terms.
    const double e = in.dataTrigError;
    const double dataDouble = doubleAngleError(e);
    const double candidateDouble = doubleAngleError(TrigError);
    const double sumYY = g * n * y * y;
    const double sumYTrig = n * y * e + g * n * y * (1 + e);
    const double sumDouble = n * dataDouble + g * n * (1 + dataDouble);
    // Each sum is multiplied by a per-candidate trigonometric value (its own error times
    // the sum's size adds), twice for each pair.
    const double propagated = sumYY + 2 * a * 2 * (sumYTrig + n * y * (1 + e) * TrigError)
        + a * a / 2 * 2 * (sumDouble + n * (1 + dataDouble) * candidateDouble);
    // About ten operations combine the pieces; their sizes add up to at most this.
    const double combination = gamma(12) * (n * y * y + 4 * a * n * y + 1.5 * a * a * n);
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

namespace {

// B for the data's sums and the largest shift part of the angle met.
double boundOf(const DataSums& sums, const PhaseFit& fit, double terms, double maxShiftPart)
{
    BoundInputs in;
    in.terms = terms;
    in.maxValue = sums.maxValue;
    in.maxDeviation = sums.maxDeviation;
    in.mean = std::fabs(fit.MeanValue);
    in.amplitude = std::fabs(fit.FitAmplitude);
    in.maxAngle = DegreeFactor * (sums.maxPosition + maxShiftPart);
    in.dataTrigError = sums.trigError;
    return FastSearchBound(in);
}

// The closed form of S(c) from the five sums, at the shift part of the angle.
struct ClosedForm
{
    DataSums sums;
    double constant = 0; // sum y^2 + A^2 N / 2
    double twiceAmplitude = 0;
    double halfSquare = 0; // A^2 / 2

    ClosedForm(const DataSums& data, double amplitude, double terms)
        : sums(data)
        , constant(data.yy + amplitude * amplitude / 2 * terms)
        , twiceAmplitude(2 * amplitude)
        , halfSquare(amplitude * amplitude / 2)
    {
    }

    struct Value
    {
        double sum;
        double cosine; // of the angle, as the sum used them
        double sine;
    };

    Value at(double angle) const
    {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double cos2 = 2 * c * c - 1;
        const double sin2 = 2 * s * c;
        return {constant - twiceAmplitude * (c * sums.yCos - s * sums.ySin)
                    + halfSquare * (cos2 * sums.cos2 - sin2 * sums.sin2),
                c, s};
    }
};

// The shift part of the wave's angle, built as WaveAngle builds it.
double shiftAngle(const PhaseFit& fit, double candidate)
{
    return DegreeFactor * ShiftDegrees(fit, candidate);
}

// The candidate shifts by index, as CandidateShifts gives them, without storing them: the
// time marks, or the grid of repeated additions. The series must fit Series::Size.
class CandidateList
{
public:
    CandidateList(const AnalysisState& state, const PhaseFit& fit)
    {
        if (state.HasTimeMarks) {
            m_marks = &state.TimeMarks;
            m_count = static_cast<std::size_t>(SeriesLength(state.PointCount));
        } else {
            m_grid.emplace(fit.ShiftStep, state.PointCount - 1);
            m_count = m_grid->size();
        }
    }

    std::size_t size() const { return m_count; }
    double operator[](std::size_t k) const { return m_marks ? (*m_marks)[k] : (*m_grid)[k]; }

    // The smallest and the largest candidate of a stretch of count > 0 from first.
    std::pair<double, double> extremes(std::size_t first, std::size_t count) const
    {
        if (!m_marks) // repeated addition only ever grows
            return {(*this)[first], (*this)[first + count - 1]};
        double low = (*m_marks)[first];
        double high = low;
        for (std::size_t k = first + 1; k < first + count; ++k) {
            low = std::min(low, (*m_marks)[k]);
            high = std::max(high, (*m_marks)[k]);
        }
        return {low, high};
    }

private:
    const Series* m_marks = nullptr;
    std::optional<RepeatedAdditionGrid> m_grid;
    std::size_t m_count = 0;
};

// Candidates in the first blocks; near the extremes blocks are halved down to stretches of
// ExactStretch, whose candidates have their closed forms one by one.
constexpr std::size_t BlockCandidates = 1024;
constexpr std::size_t ExactStretch = 4;

// How far f, the closed form taken exactly, moves from f(mid) over angles within
// radius of mid: |f'(mid)| radius + max |f''| radius^2 / 2 (Taylor), with
// f'(b) = 2 A (Yc sin b + Ys cos b) - A^2 (C2 sin 2b + S2 cos 2b) evaluated from the
// library's cosine and sine (their errors added) and
// |f''| <= 2 |A| (|Yc| + |Ys|) + 2 A^2 (|C2| + |S2|).
double closedFormReach(const ClosedForm& form, double amplitude, const ClosedForm::Value& mid, double radius)
{
    const DataSums& s = form.sums;
    const double cos2 = 2 * mid.cosine * mid.cosine - 1;
    const double sin2 = 2 * mid.sine * mid.cosine;
    const double first = 2 * std::fabs(amplitude) * (std::fabs(s.yCos) + std::fabs(s.ySin));
    const double second = amplitude * amplitude * (std::fabs(s.cos2) + std::fabs(s.sin2));
    const double slope = std::fabs(2 * amplitude * (s.yCos * mid.sine + s.ySin * mid.cosine)
                                   - amplitude * amplitude * (s.cos2 * sin2 + s.sin2 * cos2))
        + first * TrigError + second * doubleAngleError(TrigError) + gamma(8) * (first + second);
    const double curvature = first + 2 * second;
    // Taken twice, for the rounding of these few operations.
    return 2 * (slope * radius + curvature * radius * radius / 2);
}

// A stretch of consecutive candidates with the closed-form sum of its middle one and its
// reach (CandidateBlock); also its extreme candidates.
struct Summary
{
    CandidateBlock block;
    double lowest = 0;
    double highest = 0;
};

Summary summarise(const CandidateList& candidates, const ClosedForm& form, const PhaseFit& fit,
                  std::size_t first, std::size_t count)
{
    Summary summary;
    // The angle is monotonic in the candidate, so the stretch's extreme candidates give
    // its extreme angles, whatever their order.
    std::tie(summary.lowest, summary.highest) = candidates.extremes(first, count);
    const double low = std::min(shiftAngle(fit, summary.lowest), shiftAngle(fit, summary.highest));
    const double high = std::max(shiftAngle(fit, summary.lowest), shiftAngle(fit, summary.highest));
    const double mid = shiftAngle(fit, candidates[first + count / 2]);
    // Every exact angle F w of the stretch lies within u |F w| of its double.
    const double radius
        = (std::max(high - mid, mid - low) + 4 * Unit * std::max(std::fabs(low), std::fabs(high)))
        * (1 + 4 * Unit);
    const ClosedForm::Value value = form.at(mid);
    summary.block.first = first;
    summary.block.count = count;
    summary.block.firstCandidate = candidates[first];
    summary.block.middleSum = value.sum;
    summary.block.reach = closedFormReach(form, fit.FitAmplitude, value, radius);
    return summary;
}

// ClosedFormBlocks, also handing out the closed form and the candidates it was made with.
BlockedClosedForm closedFormBlocks(const AnalysisState& state, const PhaseFit& fit,
                                   std::optional<ClosedForm>& formOut, std::optional<CandidateList>& listOut)
{
    BlockedClosedForm result;
    const long length = SeriesLength(state.PointCount);
    if (length > static_cast<long>(Series::Size))
        return result;
    const DataSums sums = sumData(state, fit, static_cast<std::size_t>(length));
    if (!sums.finite() || !std::isfinite(fit.FitAmplitude) || !std::isfinite(fit.MeanValue))
        return result;
    const double n = static_cast<double>(length);
    const ClosedForm& form = formOut.emplace(sums, fit.FitAmplitude, n);
    const CandidateList& candidates = listOut.emplace(state, fit);

    bool finite = true;
    double maxShiftPart = 0;
    result.candidates = candidates.size();
    result.blocks.reserve(result.candidates / BlockCandidates + 1);
    for (std::size_t first = 0; first < result.candidates; first += BlockCandidates) {
        const Summary summary
            = summarise(candidates, form, fit, first, std::min(BlockCandidates, result.candidates - first));
        finite = finite && std::isfinite(summary.block.middleSum) && std::isfinite(summary.block.reach);
        result.blocks.push_back(summary.block);
        maxShiftPart = std::max({maxShiftPart, std::fabs(ShiftDegrees(fit, summary.lowest)),
                                 std::fabs(ShiftDegrees(fit, summary.highest))});
    }
    if (!finite)
        return result;

    result.bound = boundOf(sums, fit, n, maxShiftPart);
    result.valid = std::isfinite(result.bound);
    return result;
}

} // namespace

BlockedClosedForm ClosedFormBlocks(const AnalysisState& state, const PhaseFit& fit)
{
    std::optional<ClosedForm> form;
    std::optional<CandidateList> candidates;
    return closedFormBlocks(state, fit, form, candidates);
}

ClosedFormSums ClosedFormSearch(const AnalysisState& state, const PhaseFit& fit)
{
    ClosedFormSums result;
    const long length = SeriesLength(state.PointCount);
    if (length > static_cast<long>(Series::Size))
        return result;
    result.candidates = CandidateShifts(state, fit);
    const DataSums sums = sumData(state, fit, static_cast<std::size_t>(length));
    if (!sums.finite() || !std::isfinite(fit.FitAmplitude) || !std::isfinite(fit.MeanValue))
        return result;

    const double n = static_cast<double>(length);
    const ClosedForm form(sums, fit.FitAmplitude, n);
    result.sums.resize(result.candidates.size());
    double maxShiftPart = 0;
    for (std::size_t i = 0; i < result.candidates.size(); ++i) {
        result.sums[i] = form.at(shiftAngle(fit, result.candidates[i])).sum;
        maxShiftPart = std::max(maxShiftPart, std::fabs(ShiftDegrees(fit, result.candidates[i])));
    }
    if (!std::all_of(result.sums.begin(), result.sums.end(),
                     [](double value) { return std::isfinite(value); }))
        return result;

    result.bound = boundOf(sums, fit, n, maxShiftPart);
    result.valid = std::isfinite(result.bound);
    return result;
}

FastSearchStats FitPhaseFast(const AnalysisState& state, PhaseFit& fit)
{
    FastSearchStats stats;
    const auto fallBack = [&] {
        FitPhaseDirect(state, fit);
        stats.fellBack = true;
        stats.directSums = stats.candidates;
        stats.bound = 0;
        return stats;
    };

    if (SeriesLength(state.PointCount) > static_cast<long>(Series::Size))
        return fallBack(); // fails at the index check, as the direct search does
    std::optional<ClosedForm> form;
    std::optional<CandidateList> candidates;
    const BlockedClosedForm blocked = closedFormBlocks(state, fit, form, candidates);
    stats.candidates = blocked.candidates;
    if (blocked.valid && blocked.candidates == 0)
        return stats;
    if (!blocked.valid)
        return fallBack();
    const double bound = blocked.bound;

    // With closed(c) within B of direct(c) for every candidate (FastSearchBound) and of
    // f(c), the closed form taken exactly, and f within reach of the middle sum over a
    // stretch: direct(c) >= middle - reach - 2 B there, while the direct minimum is at most
    // any closed-form sum evaluated + B. A stretch whose middle - reach exceeds the
    // smallest sum evaluated so far by more than 3 B (4 B, for the rounding of the test)
    // holds no direct minimiser; likewise for the maximum. The stretches left are halved,
    // level by level, each level tested against the sums of all levels before it.
    double lowest = blocked.blocks.front().middleSum;
    double highest = lowest;
    for (const CandidateBlock& block : blocked.blocks) {
        lowest = std::min(lowest, block.middleSum);
        highest = std::max(highest, block.middleSum);
    }
    struct Computed
    {
        std::size_t index;
        double candidate;
        double sum;
    };
    std::vector<Computed> computed;
    std::size_t evaluations = blocked.blocks.size();
    std::vector<CandidateBlock> open = blocked.blocks;
    std::vector<CandidateBlock> next;
    while (!open.empty()) {
        next.clear();
        for (const CandidateBlock& stretch : open) {
            const bool nearLowest = stretch.middleSum - stretch.reach <= lowest + 4 * bound;
            const bool nearHighest = stretch.middleSum + stretch.reach >= highest - 4 * bound;
            if (!nearLowest && !nearHighest)
                continue;
            if (stretch.count <= ExactStretch) {
                for (std::size_t k = stretch.first; k < stretch.first + stretch.count; ++k) {
                    const double candidate = (*candidates)[k];
                    const double sum = form->at(shiftAngle(fit, candidate)).sum;
                    computed.push_back({k, candidate, sum});
                    lowest = std::min(lowest, sum);
                    highest = std::max(highest, sum);
                }
                evaluations += stretch.count;
                continue;
            }
            const std::size_t half = stretch.count / 2;
            for (const auto& [first, count] :
                 {std::pair{stretch.first, half}, std::pair{stretch.first + half, stretch.count - half}}) {
                const CandidateBlock part = summarise(*candidates, *form, fit, first, count).block;
                next.push_back(part);
                lowest = std::min(lowest, part.middleSum);
                highest = std::max(highest, part.middleSum);
                ++evaluations;
            }
        }
        open.swap(next);
    }
    std::sort(computed.begin(), computed.end(),
              [](const Computed& a, const Computed& b) { return a.index < b.index; });

    // Every direct minimiser c* is among the computed candidates, and closed(c*) <=
    // direct(c*) + B <= direct(c') + B <= closed(c') + 2 B for the candidate c' of the
    // smallest closed form evaluated; likewise for the maximum.
    const double lowLimit = lowest + 2 * bound;
    const double highLimit = highest - 2 * bound;
    std::size_t bandSize = 0;
    for (const Computed& c : computed)
        bandSize += c.sum <= lowLimit || c.sum >= highLimit ? 1 : 0;
    // A band this wide saves little; the reference itself is then the plainer choice.
    if (2 * bandSize > stats.candidates)
        return fallBack();

    // The direct search's own rules over a subset, in candidate order, that holds the
    // earliest minimiser and a maximiser: the same results.
    for (const Computed& c : computed) {
        if (!(c.sum <= lowLimit || c.sum >= highLimit))
            continue;
        TakeCandidate(fit, c.candidate, SquaredDeviations(state, fit, c.candidate));
    }
    stats.closedForms = evaluations;
    stats.directSums = bandSize;
    stats.bound = bound;
    return stats;
}

} // namespace korvel
