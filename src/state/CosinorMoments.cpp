#include "state/CosinorMoments.h"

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
    CosinorMoments block;
    block.n = n;
    block.origin = m_moments.n > 0 ? m_moments.origin : m_y[0];
    double origin = block.origin;
    double low = m_y[0];
    double high = m_y[0];
    double sumC = 0;
    double sumS = 0;
    double sumY = 0;
    for (int i = 0; i < n; ++i) {
        sumC += m_c[i];
        sumS += m_s[i];
        sumY += m_y[i] - origin;
        low = std::min(low, m_y[i]);
        high = std::max(high, m_y[i]);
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
            m_y[i] = std::ldexp(m_y[i], -block.exponent);
            sumY += m_y[i] - origin;
        }
    }
    const double meanC = sumC / n;
    const double meanS = sumS / n;
    const double meanY = sumY / n;
    double cc = 0, ss = 0, cs = 0, cy = 0, sy = 0, yy = 0;
    for (int i = 0; i < n; ++i) {
        const double dc = m_c[i] - meanC;
        const double ds = m_s[i] - meanS;
        const double dy = (m_y[i] - origin) - meanY;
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

} // namespace korvel
