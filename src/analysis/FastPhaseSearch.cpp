#include "analysis/FastPhaseSearch.h"

#include "analysis/RoundingBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace korvel {

namespace {

// cos 2t and sin 2t formed as 2 cos^2 t - 1 and 2 sin t cos t from those values.
constexpr double DoubleAngleError = 4 * TrigError + 8 * Unit;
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

    bool finite() const
    {
        return std::isfinite(yy) && std::isfinite(yCos) && std::isfinite(ySin) && std::isfinite(cos2)
            && std::isfinite(sin2) && std::isfinite(maxValue) && std::isfinite(maxDeviation)
            && std::isfinite(maxPosition);
    }
};

// One pass over the series. The position part of the angle is built exactly as
// WaveValue builds it, so that the two searches share its rounding.
DataSums sumData(const AnalysisState& state, const PhaseFit& fit, long length)
{
    DataSums sums;
    const double* const values = state.Values.data();
    const double* const marks = state.TimeMarks.data();
    const bool timeMarks = state.HasTimeMarks;
    for (long j = 0; j < length; ++j) {
        const double x = timeMarks ? marks[j] : static_cast<double>(j);
        const double position = PositionDegrees(fit, x);
        const double angle = DegreeFactor * position;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double y = values[j] - fit.MeanValue;
        sums.yy += y * y;
        sums.yCos += y * c;
        sums.ySin += y * s;
        sums.cos2 += 2 * c * c - 1;
        sums.sin2 += 2 * s * c;
        // A NaN shows in the sums; these maxima only size the bound.
        sums.maxValue = std::max(sums.maxValue, std::fabs(values[j]));
        sums.maxDeviation = std::max(sums.maxDeviation, std::fabs(y));
        sums.maxPosition = std::max(sums.maxPosition, std::fabs(position));
    }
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

    // The five sums: trigonometric errors of each term, then the error of summing n terms.
    const double sumYY = g * n * y * y;
    const double sumYTrig = n * y * TrigError + g * n * y * (1 + TrigError);
    const double sumDouble = n * DoubleAngleError + g * n * (1 + DoubleAngleError);
    // Each sum is multiplied by a per-candidate trigonometric value (its own error times
    // the sum's size adds), twice for each pair.
    const double propagated = sumYY + 2 * a * 2 * (sumYTrig + n * y * (1 + TrigError) * TrigError)
        + a * a / 2 * 2 * (sumDouble + n * (1 + DoubleAngleError) * DoubleAngleError);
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

constexpr std::size_t BlockCandidates = 128;

// Calls visit(block, count, first) for consecutive blocks of the candidate shifts, in
// order, without storing them all. The series must fit Series::Size.
template <class Visit>
void forEachCandidateBlock(const AnalysisState& state, const PhaseFit& fit, Visit visit)
{
    double block[BlockCandidates];
    std::size_t count = 0;
    std::size_t first = 0;
    const auto add = [&](double candidate) {
        block[count++] = candidate;
        if (count == BlockCandidates) {
            visit(static_cast<const double*>(block), count, first);
            first += count;
            count = 0;
        }
    };
    if (state.HasTimeMarks) {
        const long length = SeriesLength(state.PointCount);
        for (long j = 0; j < length; ++j)
            add(state.TimeMarks.data()[j]);
    } else {
        // Repeated addition, as CandidateShifts.
        const double last = state.PointCount - 1;
        for (double c = 0; c <= last; c += fit.ShiftStep)
            add(c);
    }
    if (count > 0)
        visit(static_cast<const double*>(block), count, first);
}

// The candidates of one block again: the same doubles, from the time marks or by
// repeated addition from its first candidate.
void blockCandidates(const AnalysisState& state, const PhaseFit& fit, const CandidateBlock& block,
                     double* out)
{
    if (state.HasTimeMarks) {
        for (std::size_t k = 0; k < block.count; ++k)
            out[k] = state.TimeMarks.data()[block.first + k];
        return;
    }
    double c = block.firstCandidate;
    for (std::size_t k = 0; k < block.count; ++k, c += fit.ShiftStep)
        out[k] = c;
}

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
        + first * TrigError + second * DoubleAngleError + gamma(8) * (first + second);
    const double curvature = first + 2 * second;
    // Taken twice, for the rounding of these few operations.
    return 2 * (slope * radius + curvature * radius * radius / 2);
}

// ClosedFormBlocks, also handing out the closed form it was made with.
BlockedClosedForm closedFormBlocks(const AnalysisState& state, const PhaseFit& fit,
                                   std::optional<ClosedForm>& formOut)
{
    BlockedClosedForm result;
    const long length = SeriesLength(state.PointCount);
    if (length > static_cast<long>(Series::Size))
        return result;
    const DataSums sums = sumData(state, fit, length);
    if (!sums.finite() || !std::isfinite(fit.FitAmplitude) || !std::isfinite(fit.MeanValue))
        return result;
    const double n = static_cast<double>(length);
    const ClosedForm& form = formOut.emplace(sums, fit.FitAmplitude, n);

    bool finite = true;
    double maxShiftPart = 0;
    forEachCandidateBlock(state, fit, [&](const double* block, std::size_t count, std::size_t first) {
        // The angle is monotonic in the candidate, so the block's extreme candidates give
        // its extreme angles, whatever their order.
        const auto [lowest, highest] = state.HasTimeMarks
            ? std::minmax_element(block, block + count)
            : std::pair{block, block + count - 1}; // repeated addition only ever grows
        const double low = std::min(shiftAngle(fit, *lowest), shiftAngle(fit, *highest));
        const double high = std::max(shiftAngle(fit, *lowest), shiftAngle(fit, *highest));
        const double mid = shiftAngle(fit, block[count / 2]);
        // Every exact angle F w of the block lies within u |F w| of its double.
        const double radius
            = (std::max(high - mid, mid - low) + 4 * Unit * std::max(std::fabs(low), std::fabs(high)))
            * (1 + 4 * Unit);
        const ClosedForm::Value value = form.at(mid);
        CandidateBlock summary;
        summary.first = first;
        summary.count = count;
        summary.firstCandidate = block[0];
        summary.middleSum = value.sum;
        summary.reach = closedFormReach(form, fit.FitAmplitude, value, radius);
        finite = finite && std::isfinite(summary.middleSum) && std::isfinite(summary.reach);
        result.blocks.push_back(summary);
        result.candidates += count;
        maxShiftPart = std::max(
            {maxShiftPart, std::fabs(ShiftDegrees(fit, *lowest)), std::fabs(ShiftDegrees(fit, *highest))});
    });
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
    return closedFormBlocks(state, fit, form);
}

ClosedFormSums ClosedFormSearch(const AnalysisState& state, const PhaseFit& fit)
{
    ClosedFormSums result;
    const long length = SeriesLength(state.PointCount);
    if (length > static_cast<long>(Series::Size))
        return result;
    result.candidates = CandidateShifts(state, fit);
    const DataSums sums = sumData(state, fit, length);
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
    const BlockedClosedForm blocked = closedFormBlocks(state, fit, form);
    stats.candidates = blocked.candidates;
    if (blocked.valid && blocked.candidates == 0)
        return stats;
    if (!blocked.valid)
        return fallBack();
    const double bound = blocked.bound;

    // With closed(c) within B of direct(c) for every candidate (FastSearchBound) and of
    // f(c), the closed form taken exactly, and f within reach of the middle sum over a
    // block: direct(c) >= middle - reach - 2 B there, while the direct minimum is at most
    // the smallest middle sum + B. A block whose middle - reach exceeds that smallest
    // middle sum by more than 3 B (4 B, for the rounding of the test) holds no direct
    // minimiser; likewise for the maximum.
    double lowestMiddle = blocked.blocks.front().middleSum;
    double highestMiddle = lowestMiddle;
    for (const CandidateBlock& block : blocked.blocks) {
        lowestMiddle = std::min(lowestMiddle, block.middleSum);
        highestMiddle = std::max(highestMiddle, block.middleSum);
    }
    struct Computed
    {
        double candidate;
        double sum;
    };
    std::vector<Computed> computed;
    double lowest = lowestMiddle;
    double highest = highestMiddle;
    double candidates[BlockCandidates];
    for (const CandidateBlock& block : blocked.blocks) {
        const bool nearLowest = block.middleSum - block.reach <= lowestMiddle + 4 * bound;
        const bool nearHighest = block.middleSum + block.reach >= highestMiddle - 4 * bound;
        if (!nearLowest && !nearHighest)
            continue;
        blockCandidates(state, fit, block, candidates);
        for (std::size_t k = 0; k < block.count; ++k) {
            const double sum = form->at(shiftAngle(fit, candidates[k])).sum;
            computed.push_back({candidates[k], sum});
            lowest = std::min(lowest, sum);
            highest = std::max(highest, sum);
        }
    }

    // Every direct minimiser c* is among the computed candidates, and closed(c*) <=
    // direct(c*) + B <= direct(c') + B <= closed(c') + 2 B for the computed c' of the
    // smallest closed form; likewise for the maximum.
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
    stats.closedForms = computed.size() + blocked.blocks.size();
    stats.directSums = bandSize;
    stats.bound = bound;
    return stats;
}

} // namespace korvel
