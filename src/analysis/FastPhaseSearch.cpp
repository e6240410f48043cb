#include "analysis/FastPhaseSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace korvel {

namespace {

// The degree-to-radian factor of WaveValue, deliberately not pi / 180.
constexpr double DegreeFactor = 0.0174533;

// Unit roundoff u of double arithmetic.
constexpr double Unit = std::numeric_limits<double>::epsilon() / 2;
// Absolute error of std::cos and std::sin: glibc stays within 1 ulp (at most 2u for
// results up to 1); taken four times larger.
constexpr double TrigError = 8 * Unit;
// cos 2t and sin 2t formed as 2 cos^2 t - 1 and 2 sin t cos t from those values.
constexpr double DoubleAngleError = 4 * TrigError + 8 * Unit;
// The bound below keeps first-order terms only (second-order terms are below u^2
// relative); the factor covers them and any slack of the derivation many times over.
constexpr double Safety = 16;

// gamma_k = k u / (1 - k u): relative error bound of a sum or inner product of k terms.
double gamma(double k)
{
    return k * Unit / (1 - k * Unit);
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
    const double perSample = 360 / fit.SamplesPerPeriod;
    const double* const values = state.Values.data();
    const double* const marks = state.TimeMarks.data();
    const bool timeMarks = state.HasTimeMarks == 1;
    for (long j = 0; j < length; ++j) {
        const double x = timeMarks ? marks[j] : static_cast<double>(j);
        const double position = perSample * (x + 1);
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

    // The closed form of every candidate, with the shift part of the angle built as
    // WaveValue builds it.
    const double n = static_cast<double>(length);
    const double amplitude = fit.FitAmplitude;
    const double twiceAmplitude = 2 * amplitude;
    const double halfSquare = amplitude * amplitude / 2;
    const double constant = sums.yy + halfSquare * n;
    result.sums.resize(result.candidates.size());
    double maxShiftPart = 0;
    for (std::size_t i = 0; i < result.candidates.size(); ++i) {
        const double shiftPart = 360 * (result.candidates[i] / fit.SamplesPerPeriod);
        const double angle = DegreeFactor * shiftPart;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double cos2 = 2 * c * c - 1;
        const double sin2 = 2 * s * c;
        result.sums[i] = constant - twiceAmplitude * (c * sums.yCos - s * sums.ySin)
            + halfSquare * (cos2 * sums.cos2 - sin2 * sums.sin2);
        maxShiftPart = std::max(maxShiftPart, std::fabs(shiftPart));
    }
    if (!std::all_of(result.sums.begin(), result.sums.end(),
                     [](double value) { return std::isfinite(value); }))
        return result;

    BoundInputs in;
    in.terms = n;
    in.maxValue = sums.maxValue;
    in.maxDeviation = sums.maxDeviation;
    in.mean = std::fabs(fit.MeanValue);
    in.amplitude = std::fabs(amplitude);
    in.maxAngle = DegreeFactor * (sums.maxPosition + maxShiftPart);
    result.bound = FastSearchBound(in);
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
    const ClosedFormSums closedForm = ClosedFormSearch(state, fit);
    const std::vector<double>& candidates = closedForm.candidates;
    const std::vector<double>& closed = closedForm.sums;
    stats.candidates = candidates.size();
    if (candidates.empty())
        return stats;
    if (!closedForm.valid)
        return fallBack();
    const double bound = closedForm.bound;

    // Every direct minimiser c* has closed(c*) <= direct(c*) + B <= direct(c') + B
    // <= closed(c') + 2 B for the closed-form minimiser c'; likewise for the maximum.
    const auto [lowest, highest] = std::minmax_element(closed.begin(), closed.end());
    const double lowLimit = *lowest + 2 * bound;
    const double highLimit = *highest - 2 * bound;
    std::vector<std::size_t> band;
    for (std::size_t i = 0; i < closed.size(); ++i) {
        if (closed[i] <= lowLimit || closed[i] >= highLimit)
            band.push_back(i);
    }
    // A band this wide saves little; the reference itself is then the plainer choice.
    if (2 * band.size() > candidates.size())
        return fallBack();

    // The direct search's own rules over a subset, in candidate order, that holds the
    // earliest minimiser and a maximiser: the same results.
    for (const std::size_t i : band) {
        const double sum = SquaredDeviations(state, fit, candidates[i]);
        if (sum < fit.MinSse) {
            fit.MinSse = sum;
            fit.BestShift = candidates[i];
        }
        if (sum > fit.MaxSse)
            fit.MaxSse = sum;
    }
    stats.directSums = band.size();
    stats.bound = bound;
    return stats;
}

} // namespace korvel
