#pragma once
// The joint confidence region of the cosinor's coefficients (beta, gamma) and the two
// intervals it gives: the range of the amplitude |b| over the region and the range of
// directions of b, seen from the origin.
//
// The region is the filled ellipse { b : (b - centre)^T Shape^-1 (b - centre) <= 1 },
// Shape symmetric positive definite (the covariance of the estimate times the critical
// value of the test).
//
// Method, exact to rounding:
// - Directions: the two lines through the origin tangent to the ellipse. With
//   q = centre^T Shape^-1 centre (> 1 when the origin lies outside), they run along
//   sqrt(q - 1) centre +/- J adj(Shape) centre / sqrt(det Shape), J the quarter turn:
//   a closed form of the quadratic for the tangent slopes.
// - Amplitude: the nearest and farthest points of the boundary solve the secular
//   equation sum_i mu_i c_i^2 / (nu - mu_i)^2 = 1 in the eigenbasis of Shape (mu_i its
//   eigenvalues, c_i the centre's coordinates), with the root nu < 0 for the nearest
//   point and nu > max mu_i for the farthest; each root lies in a bracket known in
//   closed form, where the left side is monotone, and is found by Newton steps kept in
//   the bracket by bisection until the bracket cannot shrink (machine precision). When
//   the centre lies on the minor axis far enough inside the major one the farthest points
//   are the two where the root meets its pole; that limit is taken in closed form.
// The amplitude extremes and the tangent directions are accurate to a few units in the
// last place of their inputs, except where the problem itself is ill-conditioned (the
// origin almost on the boundary).

#include <array>
#include <optional>
#include <utility>

namespace korvel {

using Vector2 = std::array<double, 2>;

struct SymmetricMatrix2
{
    double xx = 0;
    double xy = 0;
    double yy = 0;
};

// ad - b^2, with the rounding of the products compensated (Kahan's fused form).
double Determinant(const SymmetricMatrix2& m);

// True unless the smaller eigenvalue lies below 1e-10 times the larger (or the matrix is
// zero): the test of a design or covariance of less than full rank.
bool FullRank(const SymmetricMatrix2& m);

struct ConfidenceEllipse
{
    Vector2 centre{};
    SymmetricMatrix2 shape; // positive definite
};

// True when the origin lies in the closed region.
bool HoldsOrigin(const ConfidenceEllipse& region);

// The smallest and largest |b| over the region; the smallest is 0 when the region
// holds the origin.
std::pair<double, double> AmplitudeRange(const ConfidenceEllipse& region);

// The angles (radians, atan2 convention) of the two tangent directions from the origin,
// the first clockwise of the centre's direction, the second anticlockwise. None when the
// region holds the origin.
std::optional<std::pair<double, double>> TangentAngles(const ConfidenceEllipse& region);

} // namespace korvel
