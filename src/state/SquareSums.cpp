#include "state/SquareSums.h"

#include <cmath>

namespace korvel {

namespace {
// The exact part a divisor's fraction adds: S1^2 (1/N - 1/n), 0 when n is N.
double fractionRemainder(double sum, double count, double divisor)
{
    if (divisor == count)
        return 0;
    return sum * sum * (1 / count - 1 / divisor);
}
} // namespace

int SpreadExponent(double low, double high)
{
    constexpr int ordinary = 64;
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low))
        return 0;
    const double spread = high - low;
    // A spread past the largest double is measured by its half.
    const int exponent = std::isfinite(spread) ? std::ilogb(spread) : std::ilogb(high / 2 - low / 2) + 1;
    return exponent >= -ordinary && exponent <= ordinary ? 0 : exponent;
}

double OnePassSquareSum(double sum, double squareSum, double divisor)
{
    return squareSum - sum * sum / divisor;
}

double AccurateSquareSum(double onePass, double stable)
{
    if (std::abs(onePass - stable) <= SquareSumTolerance * std::abs(stable))
        return onePass;
    return stable;
}

double TwoPassSquareSum(std::span<const double> values, double sum, double divisor)
{
    if (values.empty())
        return 0;
    const double count = static_cast<double>(values.size());
    const double mean = sum / count;
    double squares = 0;
    for (const double x : values)
        squares += (x - mean) * (x - mean);
    return squares + fractionRemainder(sum, count, divisor);
}

void StreamingSquareSum::CompensatedSum::add(double x)
{
    const double next = total + x;
    correction += std::abs(total) >= std::abs(x) ? (total - next) + x : (x - next) + total;
    total = next;
}

void StreamingSquareSum::add(double x)
{
    if (m_count == 0)
        m_shift = x;
    ++m_count;
    m_sum += x;
    m_squareSum += x * x;
    const double shifted = x - m_shift;
    m_shiftedSum.add(shifted);
    m_shiftedSquareSum.add(shifted * shifted);
}

double StreamingSquareSum::deviationSquareSum(double divisor) const
{
    if (m_count == 0)
        return 0;
    const double count = static_cast<double>(m_count);
    const double shiftedSum = m_shiftedSum.value();
    const double centred = m_shiftedSquareSum.value() - shiftedSum * shiftedSum / count;
    // Rounding may leave the centred sum a trace below 0; an overflow leaves it NaN,
    // which must stay so.
    const double stable = (centred < 0 ? 0.0 : centred) + fractionRemainder(m_sum, count, divisor);
    return AccurateSquareSum(OnePassSquareSum(m_sum, m_squareSum, divisor), stable);
}

} // namespace korvel
