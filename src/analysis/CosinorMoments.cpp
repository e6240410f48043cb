#include "analysis/CosinorMoments.h"

#include "state/SquareSums.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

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

namespace {

// The moments of one block of n > 0 points, point(i) giving c, s and y of the i-th, in
// two passes: means, then centred products. origin: the running moments' own, or the
// first y; low, high: the running extremes, when any point was added before.
template <class Point>
CosinorMoments blockMoments(const Point& point, int n, double origin, const CosinorMoments& before)
{
    CosinorMoments block;
    block.n = n;
    block.origin = origin;
    double low = point(0)[2];
    double high = low;
    double sumC = 0;
    double sumS = 0;
    double sumY = 0;
    for (int i = 0; i < n; ++i) {
        const auto p = point(i);
        sumC += p[0];
        sumS += p[1];
        sumY += p[2] - origin;
        low = std::min(low, p[2]);
        high = std::max(high, p[2]);
    }
    block.low = low;
    block.high = high;
    if (before.n > 0) {
        low = std::min(low, before.low);
        high = std::max(high, before.high);
    }
    block.exponent = SpreadExponent(low, high);
    // Scaled, the values enter as ScaledDifference(y, origin) gives them.
    const int exponent = block.exponent;
    const auto y = [exponent](double v) { return exponent == 0 ? v : std::ldexp(v, -exponent); };
    if (exponent != 0) {
        origin = std::ldexp(origin, -exponent);
        sumY = 0;
        for (int i = 0; i < n; ++i)
            sumY += y(point(i)[2]) - origin;
    }
    const double meanC = sumC / n;
    const double meanS = sumS / n;
    const double meanY = sumY / n;
    double cc = 0, ss = 0, cs = 0, cy = 0, sy = 0, yy = 0;
    for (int i = 0; i < n; ++i) {
        const auto p = point(i);
        const double dc = p[0] - meanC;
        const double ds = p[1] - meanS;
        const double dy = (y(p[2]) - origin) - meanY;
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
    return block;
}

} // namespace

void CosinorAccumulator::flush()
{
    mergeWaiting();
    if (m_count == 0)
        return;
    const int n = m_count;
    m_count = 0;
    const double* const points = m_block.get(); // c, s and y of each point
    const auto point = [points](int i) {
        return std::array{points[3 * i], points[3 * i + 1], points[3 * i + 2]};
    };
    m_moments.merge(blockMoments(point, n, m_moments.n > 0 ? m_moments.origin : points[2], m_moments));
}

void CosinorAccumulator::add(const double* c, const double* s, const double* y, std::size_t count)
{
    mergeWaiting();
    std::size_t i = 0;
    while (i < count) {
        if (m_count == 0 && count - i >= static_cast<std::size_t>(BlockSize)) {
            const auto point = [c, s, y, i](int k) {
                const std::size_t at = i + static_cast<std::size_t>(k);
                return std::array{c[at], s[at], y[at]};
            };
            m_moments.merge(
                blockMoments(point, BlockSize, m_moments.n > 0 ? m_moments.origin : y[i], m_moments));
            i += static_cast<std::size_t>(BlockSize);
            continue;
        }
        add(c[i], s[i], y[i]);
        ++i;
    }
}

void CosinorAccumulator::add(const double* c, const double* s, const BlockAngleSums& angles, const double* y)
{
    if (m_count != 0)
        return add(c, s, y, static_cast<std::size_t>(BlockSize));
    // blockMoments' two passes without the sums of the angles, which are given: this
    // block's first pass beside the second of the one that waits, merged first.
    constexpr int n = BlockSize;
    const Waiting waiting = m_waiting;
    const bool paired = waiting.angles != nullptr;
    const CosinorMoments& before = paired ? waiting.moments : m_moments;
    const bool any = m_moments.n > 0 || paired;
    const double origin = m_moments.n > 0 ? m_moments.origin : paired ? waiting.moments.origin : y[0];
    double low = y[0];
    double high = low;
    double sumY = 0;
    double cy = 0, sy = 0, yy = 0;
    if (paired) {
        const double* const waitingY = m_waitingValues.get();
        const double waitingOrigin = waiting.moments.origin;
        const double waitingMean = waiting.moments.meanY;
        const double* const dc = waiting.angles->dc;
        const double* const ds = waiting.angles->ds;
        for (int i = 0; i < n; ++i) {
            sumY += y[i] - origin;
            low = std::min(low, y[i]);
            high = std::max(high, y[i]);
            const double dy = (waitingY[i] - waitingOrigin) - waitingMean;
            cy += dc[i] * dy;
            sy += ds[i] * dy;
            yy += dy * dy;
        }
        CosinorMoments merged = waiting.moments;
        merged.cy = cy;
        merged.sy = sy;
        merged.yy = yy;
        m_waiting.angles = nullptr;
        m_moments.merge(merged);
    } else {
        for (int i = 0; i < n; ++i) {
            sumY += y[i] - origin;
            low = std::min(low, y[i]);
            high = std::max(high, y[i]);
        }
    }
    const double blockLow = low;
    const double blockHigh = high;
    if (any) {
        low = std::min(low, std::min(before.low, m_moments.low));
        high = std::max(high, std::max(before.high, m_moments.high));
    }
    if (SpreadExponent(low, high) != 0) // values scaled: the general way
        return add(c, s, y, static_cast<std::size_t>(BlockSize));
    CosinorMoments& block = m_waiting.moments;
    block = CosinorMoments{};
    block.n = n;
    block.origin = origin;
    block.low = blockLow;
    block.high = blockHigh;
    block.meanC = angles.meanC;
    block.meanS = angles.meanS;
    block.meanY = sumY / n;
    block.cc = angles.cc;
    block.ss = angles.ss;
    block.cs = angles.cs;
    if (!m_waitingValues)
        m_waitingValues = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(n));
    std::copy_n(y, n, m_waitingValues.get());
    m_waiting.angles = &angles;
}

void CosinorAccumulator::mergeWaiting()
{
    if (m_waiting.angles == nullptr)
        return;
    CosinorMoments block = m_waiting.moments;
    const BlockAngleSums& angles = *m_waiting.angles;
    m_waiting.angles = nullptr;
    const double* const y = m_waitingValues.get();
    double cy = 0, sy = 0, yy = 0;
    for (int i = 0; i < BlockSize; ++i) {
        const double dy = (y[i] - block.origin) - block.meanY;
        cy += angles.dc[i] * dy;
        sy += angles.ds[i] * dy;
        yy += dy * dy;
    }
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

CosinorAngleTable::CosinorAngleTable(double periodHours, std::vector<double> hours)
    : m_period(periodHours)
    , m_hours(std::move(hours))
    , m_cosines(m_hours.size())
    , m_sines(m_hours.size())
    , m_cosineDeviations(m_hours.size())
    , m_sineDeviations(m_hours.size())
{
    CosinesAndSines(PeriodAngles(periodHours), m_hours.data(), m_hours.size(), m_cosines.data(),
                    m_sines.data());
    constexpr auto Size = static_cast<std::size_t>(CosinorAccumulator::BlockSize);
    for (std::size_t first = 0; first + Size <= m_hours.size(); first += Size) {
        // As blockMoments sums them.
        double sumC = 0;
        double sumS = 0;
        for (std::size_t i = first; i < first + Size; ++i) {
            sumC += m_cosines[i];
            sumS += m_sines[i];
        }
        BlockAngleSums block;
        block.meanC = sumC / static_cast<int>(Size);
        block.meanS = sumS / static_cast<int>(Size);
        for (std::size_t i = first; i < first + Size; ++i) {
            const double dc = m_cosines[i] - block.meanC;
            const double ds = m_sines[i] - block.meanS;
            m_cosineDeviations[i] = dc;
            m_sineDeviations[i] = ds;
            block.cc += dc * dc;
            block.ss += ds * ds;
            block.cs += dc * ds;
        }
        block.dc = m_cosineDeviations.data() + first;
        block.ds = m_sineDeviations.data() + first;
        m_blocks.push_back(block);
    }
}

CosinorAngleTable::Run CosinorAngleTable::find(std::size_t first, const double* hours,
                                               std::size_t count) const
{
    if (first > m_hours.size() || count > m_hours.size() - first
        || std::memcmp(hours, m_hours.data() + first, count * sizeof(double)) != 0)
        return {};
    constexpr auto Size = static_cast<std::size_t>(CosinorAccumulator::BlockSize);
    const bool block = count == Size && first % Size == 0;
    return {m_cosines.data() + first, m_sines.data() + first, block ? &m_blocks[first / Size] : nullptr};
}

void CosinorSums::take(const double* hours, const double* values, std::size_t count)
{
    const std::size_t first = m_taken;
    m_taken += count;
    if (m_table != nullptr) {
        const CosinorAngleTable::Run run = m_table->find(first, hours, count);
        if (run.block != nullptr) {
            m_sums.add(run.c, run.s, *run.block, values);
            return;
        }
        if (run.c != nullptr) {
            m_sums.add(run.c, run.s, values, count);
            return;
        }
    }
    double c[Held], s[Held];
    CosinesAndSines(m_angles, hours, count, c, s);
    m_sums.add(c, s, values, count);
}

void CosinorSums::drain()
{
    take(m_hours.data(), m_values.data(), m_count);
    m_count = 0;
}

void CosinorSums::add(std::span<const double> hours, std::span<const double> values)
{
    std::size_t from = 0;
    while (from < values.size()) {
        const std::size_t left = values.size() - from;
        if (m_count == 0 && left >= Held) {
            take(hours.data() + from, values.data() + from, Held);
            from += Held;
            continue;
        }
        const std::size_t count = std::min(Held - m_count, left);
        std::copy_n(hours.data() + from, count, m_hours.data() + m_count);
        std::copy_n(values.data() + from, count, m_values.data() + m_count);
        m_count += count;
        from += count;
        if (m_count == Held)
            drain();
    }
}

} // namespace korvel
