#include "state/CosinorMoments.h"

#include <algorithm>

namespace korvel {

void CosinorMoments::add(double c, double s, double y)
{
    if (n == 0)
        origin = y;
    const double shifted = y - origin;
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

void CosinorMoments::merge(const CosinorMoments& other)
{
    if (other.n == 0)
        return;
    if (n == 0) {
        *this = other;
        return;
    }
    const double a = static_cast<double>(n);
    const double b = static_cast<double>(other.n);
    const double total = a + b;
    const double dc = other.meanC - meanC;
    const double ds = other.meanS - meanS;
    const double dy = (other.meanY + (other.origin - origin)) - meanY;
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
    const double* const points = m_block.get();
    CosinorMoments block;
    block.n = n;
    block.origin = m_moments.n > 0 ? m_moments.origin : points[2];
    const double origin = block.origin;
    double sumC = 0;
    double sumS = 0;
    double sumY = 0;
    for (int i = 0; i < n; ++i) {
        sumC += points[3 * i];
        sumS += points[3 * i + 1];
        sumY += points[3 * i + 2] - origin;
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

} // namespace korvel
