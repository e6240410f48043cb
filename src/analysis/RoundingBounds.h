#pragma once
// The rounding constants that the error bound of the phase search is made of
// (FastPhaseSearch.cpp).

#include <limits>

namespace korvel {

// Unit roundoff u of double arithmetic.
inline constexpr double Unit = std::numeric_limits<double>::epsilon() / 2;

// Absolute error of std::cos and std::sin: glibc stays within 1 ulp (at most 2u for
// results up to 1); taken four times larger.
inline constexpr double TrigError = 8 * Unit;

// gamma_k = k u / (1 - k u): relative error bound of a sum or inner product of k terms.
constexpr double RoundingGamma(double k)
{
    return k * Unit / (1 - k * Unit);
}

} // namespace korvel
