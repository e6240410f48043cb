#pragma once
// Sums of squared deviations from the mean, for the population variances of the
// readers: the spread of a series before it is standardised, and the spread of the
// cycle means and half ranges of averaged cycles.
//
// Method. The one-pass form S2 - S1^2 / n (S1 the sum, S2 the sum of squares, n the
// divisor) is kept, bit for bit, wherever it is accurate. It cancels when the mean is
// large against the spread: an offset of 1e8 on a spread of 1 leaves about half the
// digits, 1e15 none. So a stable evaluation is made beside it, and when the two differ
// by more than SquareSumTolerance relative to the stable one, the stable one is used.
//
// The stable evaluation is the two-pass sum: sum of (x - S1 / N)^2 over the N values in
// index order. A divisor with a fraction (n > N = floor(n), from a typed cycle count or
// a cycle of fractional length) adds the exact remainder S1^2 (1/N - 1/n), so that in
// exact arithmetic it equals the one-pass form for every n; both terms are at least 0,
// so nothing cancels.
//
// A stream of figures too long to keep (the cycles of a file) is summed by
// StreamingSquareSum in constant memory: the figures are shifted by the first one and
// the shifted sums are compensated (Neumaier). Since no figure lies further than
// sqrt(N) standard deviations from the mean, its result is within about (2N + 1)
// rounding units of the exact sum, relative, whatever the offset: under 1e-10 for
// 200 000 figures. The two-pass sum in double is itself off by (e / sd)^2, e the
// rounding of its mean; the two agree within the tolerance while e < 1e-4 sd (an
// offset of 1e12 on a spread of 1 for a thousand figures).

#include <span>

namespace korvel {

inline constexpr double SquareSumTolerance = 1e-8;

// The binary exponent e by which values from low to high are scaled (x 2^-e) so that the
// sums of their squared deviations neither overflow nor underflow: 0 while the spread
// high - low lies within 2^-64 to 2^65 (data of ordinary size are not scaled at all),
// else the exponent of the spread, which brings it to [1, 2). A power of two scales
// exactly: the scaled values' figures, scaled back, are those of the values themselves
// wherever both are in range. 0 when low == high or either is not finite.
int SpreadExponent(double low, double high);

// S2 - S1 * S1 / n, as written.
double OnePassSquareSum(double sum, double squareSum, double divisor);

// onePass when it lies within SquareSumTolerance of stable (relative to stable),
// else stable. A one-pass result that is not finite is never kept.
double AccurateSquareSum(double onePass, double stable);

// The two-pass sum of the values (see above); sum is their plain sum S1. 0 for no
// values.
double TwoPassSquareSum(std::span<const double> values, double sum, double divisor);

// The one-pass sums of a stream of figures, added in order exactly as a plain loop
// would add them, and the shifted compensated sums beside them.
class StreamingSquareSum
{
public:
    void add(double x);

    long count() const { return m_count; }
    double sum() const { return m_sum; } // S1
    double squareSum() const { return m_squareSum; } // S2
    // The squared deviations summed, for the divisor n: AccurateSquareSum of the
    // one-pass form and the stable evaluation. 0 for no figures.
    double deviationSquareSum(double divisor) const;

private:
    // A sum with Neumaier's compensation: total + correction carries about twice the
    // precision of a plain sum.
    struct CompensatedSum
    {
        double total = 0;
        double correction = 0;
        void add(double x);
        double value() const { return total + correction; }
    };

    long m_count = 0;
    double m_sum = 0;
    double m_squareSum = 0;
    double m_shift = 0;
    CompensatedSum m_shiftedSum;
    CompensatedSum m_shiftedSquareSum;
};

} // namespace korvel
