#include "analysis/PeriodAngles.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace korvel {

namespace {

using Wide = double __attribute__((vector_size(32)));
using WideInt = std::int64_t __attribute__((vector_size(32)));
constexpr std::size_t Lanes = 4;

// 1.5 2^52: adding it rounds |x| < 2^51 to an integer, held in the low mantissa bits.
constexpr double RoundingShift = 6755399441055744.0;
constexpr double QuarterLimit = 67108864.0; // 2^26

#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__))
#define KORVEL_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KORVEL_CLONES
#endif

// The rounding of every step is that of IEEE double, lane by lane, so that one point
// (V = double) and four side by side (V = Wide) give the same bits. Inlined into each
// build of the callers, whose vector width they take.

// q, the nearest integer to 4 t / P, as a double and in the low bits of `shifted`, and
// the angle x of the rest, in [-pi/4, pi/4].
template <class V>
[[gnu::always_inline]] inline void reduce(const PeriodAngles& a, const V& t, V& shifted, V& x)
{
    shifted = t * a.quartersPerHour + RoundingShift;
    const V q = shifted - RoundingShift;
    const V r = (t - q * a.quarterHigh) - q * a.quarterLow;
    x = r * a.radiansPerHour;
}

// fdlibm __kernel_sin and __kernel_cos (without the tail of a split argument).
template <class V>
[[gnu::always_inline]] inline void kernels(const V& x, V& sine, V& cosine)
{
    constexpr double s1 = -1.66666666666666324348e-01, s2 = 8.33333333332248946124e-03,
                     s3 = -1.98412698298579493134e-04, s4 = 2.75573137070700676789e-06,
                     s5 = -2.50507602534068634195e-08, s6 = 1.58969099521155010221e-10;
    constexpr double c1 = 4.16666666666666019037e-02, c2 = -1.38888888888741095749e-03,
                     c3 = 2.48015872894767294178e-05, c4 = -2.75573143513906633035e-07,
                     c5 = 2.08757232129817482790e-09, c6 = -1.13596475577881948265e-11;
    const V z = x * x;
    const V w = z * z;
    const V rs = s2 + z * (s3 + z * s4) + z * w * (s5 + z * s6);
    sine = x + (z * x) * (s1 + z * rs);
    const V rc = z * (c1 + z * (c2 + z * c3)) + w * w * (c4 + z * (c5 + z * c6));
    const V hz = 0.5 * z;
    const V one = 1 - hz;
    cosine = one + (((1 - one) - hz) + z * rc);
}

// The cos and sin of four angles from the kernels' values of their rests and the
// quadrants in the low bits of shifted, into c and s.
[[gnu::always_inline]] inline void storeQuadrants(const Wide& shifted, const Wide& sine, const Wide& cosine,
                                                  double* c, double* s)
{
    WideInt bits;
    __builtin_memcpy(&bits, &shifted, sizeof bits);
    const WideInt quadrant = bits & 3;
    const WideInt odd = (quadrant & 1) != 0;
    Wide cs = odd ? sine : cosine;
    Wide sn = odd ? cosine : sine;
    cs = ((quadrant + 1) & 2) != 0 ? -cs : cs; // quadrants 1 and 2
    sn = (quadrant & 2) != 0 ? -sn : sn; // quadrants 2 and 3
    __builtin_memcpy(c, &cs, sizeof cs);
    __builtin_memcpy(s, &sn, sizeof sn);
}

// wide(in, groups, c, s) over count inputs: the whole groups of four in place, the last
// few padded with zeros.
template <class Wide4>
void inGroups(const double* in, std::size_t count, double* c, double* s, const Wide4& wide)
{
    const std::size_t whole = count / Lanes * Lanes;
    wide(in, whole / Lanes, c, s);
    if (whole < count) {
        double t[Lanes] = {}, ct[Lanes], st[Lanes];
        for (std::size_t i = whole; i < count; ++i)
            t[i - whole] = in[i];
        wide(t, 1, ct, st);
        for (std::size_t i = whole; i < count; ++i) {
            c[i] = ct[i - whole];
            s[i] = st[i - whole];
        }
    }
}

KORVEL_CLONES void wideCosSin(const PeriodAngles& a, const double* t, std::size_t groups, double* c,
                              double* s)
{
    for (std::size_t g = 0; g < groups; ++g) {
        Wide time, shifted, x, sine, cosine;
        __builtin_memcpy(&time, t + g * Lanes, sizeof time);
        reduce(a, time, shifted, x);
        kernels(x, sine, cosine);
        storeQuadrants(shifted, sine, cosine, c + g * Lanes, s + g * Lanes);
    }
}

// fdlibm's pi/2 = p1 + p1t + ..., p1 of 33 significant bits.
constexpr double HalfPiHigh = 1.57079632673412561417e+00;
constexpr double HalfPiLow = 6.07710050650619224932e-11;
constexpr double QuadrantsPerRadian = 6.36619772367581382433e-01; // 2 / pi
constexpr double NearQuadrants = 1024;

KORVEL_CLONES void wideAngleCosSin(const double* x, std::size_t groups, double* c, double* s)
{
    for (std::size_t g = 0; g < groups; ++g) {
        Wide angle, sine, cosine;
        __builtin_memcpy(&angle, x + g * Lanes, sizeof angle);
        const Wide shifted = angle * QuadrantsPerRadian + RoundingShift;
        const Wide q = shifted - RoundingShift;
        const Wide r = (angle - q * HalfPiHigh) - q * HalfPiLow;
        kernels(r, sine, cosine);
        storeQuadrants(shifted, sine, cosine, c + g * Lanes, s + g * Lanes);
    }
}

bool farTime(const PeriodAngles& a, double t)
{
    return !(std::abs(t * a.quartersPerHour) < QuarterLimit);
}

void farCosSin(const PeriodAngles& a, double t, double& c, double& s)
{
    const double angle = std::fmod(t, a.period) * a.radiansPerHour;
    c = std::cos(angle);
    s = std::sin(angle);
}

} // namespace

PeriodAngles::PeriodAngles(double periodHours)
    : period(periodHours)
    , quartersPerHour(4 / periodHours)
    , quarterHigh(std::bit_cast<double>(std::bit_cast<std::uint64_t>(periodHours / 4)
                                        & ~((std::uint64_t{1} << 27) - 1)))
    , quarterLow(periodHours / 4 - quarterHigh)
    , radiansPerHour(2 * std::numbers::pi / periodHours)
{
}

void CosinesAndSines(const PeriodAngles& a, const double* hours, std::size_t count, double* c, double* s)
{
    inGroups(hours, count, c, s, [&a](const double* t, std::size_t groups, double* ct, double* st) {
        wideCosSin(a, t, groups, ct, st);
    });
    for (std::size_t i = 0; i < count; ++i)
        if (farTime(a, hours[i]))
            farCosSin(a, hours[i], c[i], s[i]);
}

void CosineAndSine(const PeriodAngles& a, double hours, double& c, double& s)
{
    if (farTime(a, hours)) {
        farCosSin(a, hours, c, s);
        return;
    }
    double shifted, x, sine, cosine;
    reduce(a, hours, shifted, x);
    kernels(x, sine, cosine);
    const auto quadrant = std::bit_cast<std::uint64_t>(shifted) & 3;
    c = (quadrant & 1) != 0 ? sine : cosine;
    s = (quadrant & 1) != 0 ? cosine : sine;
    if (((quadrant + 1) & 2) != 0)
        c = -c;
    if ((quadrant & 2) != 0)
        s = -s;
}

void CosinesAndSinesOfAngles(const double* radians, std::size_t count, double* c, double* s)
{
    inGroups(radians, count, c, s, wideAngleCosSin);
    for (std::size_t i = 0; i < count; ++i)
        if (!(std::abs(radians[i] * QuadrantsPerRadian) <= NearQuadrants)) {
            c[i] = std::cos(radians[i]);
            s[i] = std::sin(radians[i]);
        }
}

} // namespace korvel
