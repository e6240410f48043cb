#pragma once
// cos and sin of the angles w t, w = 2 pi / period, at which the cosinor's running
// sums take their points: of many times at once (a series held or read in blocks) or of
// one (a table's row), the same to the bit.
//
// Method: each time is reduced to quarter periods, t = q P/4 + r with q the nearest
// integer to 4 t / P, and r = (t - q h) - q l, where h + l = P/4 exactly and h holds 26
// significant bits, so that q h is exact (|q| < 2^26) and t - q h exact (Sterbenz); r is
// then within a rounding of t less a whole number of quarter periods, as fmod(t, P) is
// within none. The angle x = r w lies in [-pi/4, pi/4], where cos and sin are the
// polynomials of fdlibm's __kernel_cos and __kernel_sin (Sun Microsystems, 1993;
// minimax, under 1 ulp), and q mod 4 picks the quadrant. Against std::cos and std::sin
// of w fmod(t, P) the results differ by at most about 1e-15 absolutely (10 units of 2^-53
// seen, PeriodAnglesTest), most of it the library side's rounding of w times a phase of up
// to a whole period, where the reduced angle within pi/4 rounds to less. Times
// with |4 t / P| of 2^26 or more take std::fmod, std::cos and std::sin.
// The points are taken four at a time in vector registers (an AVX2 build where the
// processor has it); the rounding of every operation is the same in either build.

#include <cstddef>

namespace korvel {

struct PeriodAngles
{
    explicit PeriodAngles(double periodHours);

    double period;
    double quartersPerHour; // 4 / P
    double quarterHigh; // P/4 = quarterHigh + quarterLow, quarterHigh with 26 significant bits
    double quarterLow;
    double radiansPerHour; // 2 pi / P
};

// c[i] = cos(w t[i]), s[i] = sin(w t[i]) for i < count; the times finite.
void CosinesAndSines(const PeriodAngles& angles, const double* hours, std::size_t count, double* c,
                     double* s);
// The same for one time, to the bit.
void CosineAndSine(const PeriodAngles& angles, double hours, double& c, double& s);

// c[i] = cos(x[i]), s[i] = sin(x[i]) for angles x in radians, within 3 units of 2^-53 of
// the exact values: for figures that only need a stated accuracy, not the library's bits.
// Each angle is reduced to x = q pi/2 + r, q the nearest integer to 2 x / pi, by
// r = (x - q p1) - q p1t with fdlibm's p1 (pi/2 to 33 bits, so q p1 is exact for |q| <=
// 1024 and x - q p1 exact, Sterbenz) and p1t (the next 53 bits): r is within 0.8 units of
// 2^-53 of the exact rest (its own rounding; the rest of pi/2 left out adds under 0.03
// for |q| <= 1024), and the kernels above add under 2 (under an ulp of their result).
// Angles with |q| > 1024 and angles not finite take std::cos and std::sin.
void CosinesAndSinesOfAngles(const double* radians, std::size_t count, double* c, double* s);

} // namespace korvel
