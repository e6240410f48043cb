#include "analysis/CosinorMoments.h"

#include "state/SquareSums.h"

#include <algorithm>
#include <cmath>

namespace korvel {

double ScaledDifference(double a, double b, int exponent)
{
    if (exponent == 0)
        return a - b;
    return std::ldexp(a, -exponent) - std::ldexp(b, -exponent);
}

void CosinorMoments::rescale(int to)
{
    if (to == exponent)
        return;
    const int by = exponent - to;
    meanY = std::ldexp(meanY, by);
    cy = std::ldexp(cy, by);
    sy = std::ldexp(sy, by);
    yy = std::ldexp(yy, 2 * by);
    exponent = to;
}

void CosinorMoments::add(double c, double s, double y)
{
    if (n == 0) {
        origin = y;
        low = y;
        high = y;
    } else if (y < low || y > high) {
        low = std::min(low, y);
        high = std::max(high, y);
        rescale(SpreadExponent(low, high));
    }
    const double shifted = ScaledDifference(y, origin, exponent);
    ++n;
    const double weight = 1 / static_cast<double>(n);
    const double dc = c - meanC;
    const double ds = s - meanS;
    const double dy = shifted - meanY;
    meanC += dc * weight;
    meanS += ds * weight;
    meanY += dy * weight;
    const double ec = c - meanC;
    const double es = s - meanS;
    const double ey = shifted - meanY;
    cc += dc * ec;
    ss += ds * es;
    cs += dc * es;
    cy += dc * ey;
    sy += ds * ey;
    yy += dy * ey;
}

void CosinorMoments::merge(const CosinorMoments& given)
{
    if (given.n == 0)
        return;
    if (n == 0) {
        *this = given;
        return;
    }
    low = std::min(low, given.low);
    high = std::max(high, given.high);
    const int to = SpreadExponent(low, high);
    rescale(to);
    CosinorMoments other = given;
    other.rescale(to);
    const double a = static_cast<double>(n);
    const double b = static_cast<double>(other.n);
    const double total = a + b;
    const double dc = other.meanC - meanC;
    const double ds = other.meanS - meanS;
    const double dy = (other.meanY + ScaledDifference(other.origin, origin, to)) - meanY;
    const double weight = a * b / total;
    cc += other.cc + dc * dc * weight;
    ss += other.ss + ds * ds * weight;
    cs += other.cs + dc * ds * weight;
    cy += other.cy + dc * dy * weight;
    sy += other.sy + ds * dy * weight;
    yy += other.yy + dy * dy * weight;
    meanC += dc * b / total;
    meanS += ds * b / total;
    meanY += dy * b / total;
    n += other.n;
}

void CosinorAccumulator::flush()
{
    if (m_count == 0)
        return;
    const int n = m_count;
    m_count = 0;
    double* const points = m_block.get(); // c, s and y of each point
    CosinorMoments block;
    block.n = n;
    block.origin = m_moments.n > 0 ? m_moments.origin : points[2];
    double origin = block.origin;
    double low = points[2];
    double high = points[2];
    double sumC = 0;
    double sumS = 0;
    double sumY = 0;
    for (int i = 0; i < n; ++i) {
        sumC += points[3 * i];
        sumS += points[3 * i + 1];
        sumY += points[3 * i + 2] - origin;
        low = std::min(low, points[3 * i + 2]);
        high = std::max(high, points[3 * i + 2]);
    }
    block.low = low;
    block.high = high;
    if (m_moments.n > 0) {
        low = std::min(low, m_moments.low);
        high = std::max(high, m_moments.high);
    }
    block.exponent = SpreadExponent(low, high);
    if (block.exponent != 0) {
        // Scaled in place, the values enter as ScaledDifference(y, origin) gives them.
        origin = std::ldexp(origin, -block.exponent);
        sumY = 0;
        for (int i = 0; i < n; ++i) {
            points[3 * i + 2] = std::ldexp(points[3 * i + 2], -block.exponent);
            sumY += points[3 * i + 2] - origin;
        }
    }
    const double meanC = sumC / n;
    const double meanS = sumS / n;
    const double meanY = sumY / n;
    double cc = 0, ss = 0, cs = 0, cy = 0, sy = 0, yy = 0;
    for (int i = 0; i < n; ++i) {
        const double dc = points[3 * i] - meanC;
        const double ds = points[3 * i + 1] - meanS;
        const double dy = (points[3 * i + 2] - origin) - meanY;
        cc += dc * dc;
        ss += ds * ds;
        cs += dc * ds;
        cy += dc * dy;
        sy += ds * dy;
        yy += dy * dy;
    }
    block.meanC = meanC;
    block.meanS = meanS;
    block.meanY = meanY;
    block.cc = cc;
    block.ss = ss;
    block.cs = cs;
    block.cy = cy;
    block.sy = sy;
    block.yy = yy;
    m_moments.merge(block);
}

void CosinorAccumulator::grow()
{
    const int capacity = m_capacity == 0 ? 4 : std::min(2 * m_capacity, BlockSize);
    auto block = std::make_unique_for_overwrite<double[]>(3 * static_cast<std::size_t>(capacity));
    std::copy(m_block.get(), m_block.get() + 3 * m_count, block.get());
    m_block = std::move(block);
    m_capacity = capacity;
}

void CosinorSums::drain()
{
    double c[Held], s[Held];
    CosinesAndSines(m_angles, m_hours.data(), m_count, c, s);
    for (std::size_t i = 0; i < m_count; ++i)
        m_sums.add(c[i], s[i], m_values[i]);
    m_count = 0;
}

void CosinorSums::add(std::span<const double> hours, std::span<const double> values)
{
    drain();
    constexpr std::size_t chunk = CosinorAccumulator::BlockSize;
    double c[chunk], s[chunk];
    for (std::size_t from = 0; from < values.size(); from += chunk) {
        const std::size_t count = std::min(chunk, values.size() - from);
        CosinesAndSines(m_angles, hours.data() + from, count, c, s);
        for (std::size_t i = 0; i < count; ++i)
            m_sums.add(c[i], s[i], values[from + i]);
    }
}

} // namespace korvel
