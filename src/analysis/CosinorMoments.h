#pragma once
// Running sums for a least-squares cosinor y = M + b cos(wt) + g sin(wt), gathered one
// point at a time, so that a series of any length is fitted without keeping its values.
//
// Method: the means of c = cos(wt), s = sin(wt) and y, and the centred cross-products
// of the three, updated point by point (Welford's method extended to co-moments; two
// sets merge exactly as Chan et al. combine partial variances). FitCosinorFromMoments
// (Cosinor.h) solves the fit from them.
// y is kept relative to the first value added, so that an offset common to all values
// (10^8, say) does not enter the sums at all. Each update is a few roundings of
// centred quantities: the sums keep about 15 significant digits for any n.
// Values of extreme size (a spread below 2^-64 or above 2^65, SpreadExponent) enter
// scaled by a power of two chosen from the range seen so far, so that their squares
// neither underflow nor overflow; when the range grows past it the sums are rescaled,
// exactly. Values of ordinary size are not scaled: their sums are as without it.

#include "analysis/PeriodAngles.h"
#include "recording/ValueSink.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace korvel {

struct CosinorMoments
{
    long n = 0;
    double origin = 0; // the first y added; every y enters as y - origin
    double meanC = 0;
    double meanS = 0;
    double meanY = 0; // of y - origin
    double cc = 0; // sum of (c - meanC)^2
    double ss = 0;
    double cs = 0;
    double cy = 0;
    double sy = 0;
    double yy = 0;
    double low = 0; // the smallest and largest y added
    double high = 0;
    int exponent = 0; // meanY, cy, sy are in units of 2^exponent, yy of 4^exponent

    void add(double c, double s, double y);
    void merge(const CosinorMoments& other);
    // Brings the sums to units of 2^to (exact while nothing underflows).
    void rescale(int to);
};

// (a - b) 2^-exponent, computed so that neither overflows: a - b itself for exponent 0.
double ScaledDifference(double a, double b, int exponent);

// The parts of a block's moments that only its angles enter, as the block's own passes
// compute them, and each point's c and s less their means: kept with a table's angles,
// so that a block at the table's times sums only its values.
struct BlockAngleSums
{
    double meanC = 0;
    double meanS = 0;
    double cc = 0;
    double ss = 0;
    double cs = 0;
    const double* dc = nullptr; // c - meanC of each point
    const double* ds = nullptr;
};

// Gathers points in blocks and merges each block's moments, computed in two passes
// (means, then centred products), into the running ones: the same sums as adding the
// points one by one, to rounding, at a fraction of the cost (no division per point).
// The block's storage grows with the points it holds (up to BlockSize of them), so
// that an accumulator of a few points, or of none, costs next to nothing. A whole block
// handed over at once, while none is held, is summed where it lies, without a copy: the
// blocks, and so the sums, are the same to the bit however the points are handed over.
class CosinorAccumulator
{
public:
    static constexpr int BlockSize = 256;

    void add(double c, double s, double y)
    {
        if (m_count == m_capacity)
            grow();
        double* const point = m_block.get() + 3 * m_count;
        point[0] = c;
        point[1] = s;
        point[2] = y;
        if (++m_count == BlockSize)
            flush();
    }
    // The points (c[i], s[i], y[i]), i < count, in order.
    void add(const double* c, const double* s, const double* y, std::size_t count);
    // The same for BlockSize points whose angles' sums are those given.
    void add(const double* c, const double* s, const BlockAngleSums& angles, const double* y);
    // The moments of every point added so far.
    const CosinorMoments& moments()
    {
        flush();
        return m_moments;
    }
    // Starts again from no points, keeping the block's storage.
    void reset()
    {
        m_moments = CosinorMoments{};
        m_count = 0;
        m_waiting.angles = nullptr;
    }

private:
    void flush();
    void grow();
    // Merges the block that waits for its second pass, if one does.
    void mergeWaiting();

    CosinorMoments m_moments;
    int m_count = 0;
    int m_capacity = 0; // points the block has room for
    std::unique_ptr<double[]> m_block; // c, s and y of each point held

    // A block of given angles' sums whose first pass is done and whose second waits for
    // the next such block: the two passes then run in one loop, the chains of additions
    // of either filling the other's waits. It is merged before anything else is.
    struct Waiting
    {
        const BlockAngleSums* angles = nullptr; // null: none waits
        CosinorMoments moments; // all but cy, sy and yy
    };
    Waiting m_waiting;
    std::unique_ptr<double[]> m_waitingValues; // its y, BlockSize of them
};

// The cos and sin of a run of times, taken once for many series read at the same times
// (the files of a cohort, read with the same period, spacing and first point), as
// CosinesAndSines gives them. A CosinorSums given the table takes a block's angles from it
// when the block's times are the table's own at the same place, bit for bit, and takes
// them afresh otherwise: the sums are the same either way. Read-only once made, so that
// any number of threads may share it.
class CosinorAngleTable
{
public:
    CosinorAngleTable(double periodHours, std::vector<double> hours);

    double periodHours() const { return m_period; }

    struct Run
    {
        const double* c = nullptr; // null: not the table's times
        const double* s = nullptr;
        // For a whole block from a multiple of BlockSize on, its angles' sums.
        const BlockAngleSums* block = nullptr;
    };
    // The angles of points first .. first + count - 1 of the table, when hours are its
    // times there.
    Run find(std::size_t first, const double* hours, std::size_t count) const;

private:
    double m_period;
    std::vector<double> m_hours;
    std::vector<double> m_cosines;
    std::vector<double> m_sines;
    std::vector<double> m_cosineDeviations; // c less its block's mean, block by block
    std::vector<double> m_sineDeviations;
    std::vector<BlockAngleSums> m_blocks; // of every whole block
};

// The running sums of a series handed over value by value with its time, or a span at a
// time, at the angles the cosinor takes (PeriodAngles.h): how a file's or held series'
// cosinor is gathered without keeping its values, as a table's columns are. The times
// wait in a buffer of a block so that their cos and sin are taken many at once; a run of
// a whole block or more is taken where it lies, and with a table of the times expected
// (CosinorAngleTable) its blocks take their angles from it. The sums are the same to the
// bit however the points are handed over, with the table or without.
class CosinorSums final : public TimedValueSink
{
public:
    // table: the angles of the times expected, or null; one of another period is not used.
    explicit CosinorSums(double periodHours, const CosinorAngleTable* table = nullptr)
        : m_angles(periodHours)
        , m_table(table != nullptr && table->periodHours() == periodHours ? table : nullptr)
    {
    }
    void add(double hours, double value) override
    {
        m_hours[m_count] = hours;
        m_values[m_count] = value;
        if (++m_count == Held)
            drain();
    }
    void addRun(std::span<const double> hours, std::span<const double> values) override
    {
        add(hours, values);
    }
    // The pairs of two spans of equal length, in order.
    void add(std::span<const double> hours, std::span<const double> values);
    const CosinorMoments& moments()
    {
        drain();
        return m_sums.moments();
    }

private:
    static constexpr std::size_t Held = CosinorAccumulator::BlockSize;
    void drain();
    // The cos and sin of count <= Held times, into the sums with their values.
    void take(const double* hours, const double* values, std::size_t count);

    PeriodAngles m_angles;
    const CosinorAngleTable* m_table;
    std::size_t m_taken = 0; // points taken into the sums, the table's place
    CosinorAccumulator m_sums;
    std::size_t m_count = 0;
    std::array<double, Held> m_hours;
    std::array<double, Held> m_values;
};

} // namespace korvel
