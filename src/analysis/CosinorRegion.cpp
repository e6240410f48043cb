#include "analysis/CosinorRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvel {

namespace {

double largerEigenvalue(const SymmetricMatrix2& m)
{
    return (m.xx + m.yy) / 2 + std::hypot((m.xx - m.yy) / 2, m.xy);
}

// The shape in its eigenbasis, with the centre's coordinates there.
struct Axes
{
    double major = 0; // larger eigenvalue
    double minor = 0; // smaller eigenvalue
    double gap = 0; // major - minor, without cancellation
    double alongMajor = 0; // coordinate of the centre on the major axis
    double alongMinor = 0;
};

Axes axesOf(const ConfidenceEllipse& region)
{
    const SymmetricMatrix2& m = region.shape;
    const double halfDifference = (m.xx - m.yy) / 2;
    const double radius = std::hypot(halfDifference, m.xy);
    Axes axes;
    axes.major = largerEigenvalue(m);
    axes.minor = Determinant(m) / axes.major;
    axes.gap = 2 * radius;
    // The eigenvector of the larger eigenvalue, from the row without cancellation.
    Vector2 e{1, 0};
    if (radius > 0) {
        e = halfDifference >= 0 ? Vector2{radius + halfDifference, m.xy}
                                : Vector2{m.xy, radius - halfDifference};
        const double length = std::hypot(e[0], e[1]);
        e = {e[0] / length, e[1] / length};
    }
    axes.alongMajor = e[0] * region.centre[0] + e[1] * region.centre[1];
    axes.alongMinor = -e[1] * region.centre[0] + e[0] * region.centre[1];
    return axes;
}

// centre^T shape^-1 centre: above 1 when the origin lies outside.
double originDistance(const Axes& axes)
{
    return axes.alongMajor * axes.alongMajor / axes.major + axes.alongMinor * axes.alongMinor / axes.minor;
}

// The root of g(x) = 1 for a g that decreases on [low, high] with g(low) >= 1 >= g(high).
// Newton steps on 1 - 1/sqrt(g), which is nearly linear in x, kept inside the bracket by
// bisection; stops when the bracket cannot shrink any more.
template <typename G, typename GSlope>
double solveDecreasing(G g, GSlope slope, double low, double high)
{
    double x = high;
    for (int step = 0; step < 400; ++step) {
        const double value = g(x);
        if (value == 1)
            return x;
        if (value > 1)
            low = x;
        else
            high = x;
        const double f = 1 - 1 / std::sqrt(value);
        const double fSlope = slope(x) / (2 * value * std::sqrt(value));
        double next = x - f / fSlope;
        if (!(next > low && next < high))
            next = low + (high - low) / 2;
        if (next == x || next <= low || next >= high)
            break;
        x = next;
    }
    return x;
}

double farthest(const Axes& a)
{
    const double wMajor = a.major * a.alongMajor * a.alongMajor;
    const double wMinor = a.minor * a.alongMinor * a.alongMinor;
    // Offset of the minor axis' coordinate of the farthest point from the centre's, for a
    // root eta = nu - major.
    const auto minorShift
        = [&](double eta) { return a.alongMinor == 0 ? 0.0 : a.alongMinor * a.minor / (a.gap + eta); };
    double eta = 0;
    const double total = std::sqrt(wMajor + wMinor);
    const double low = std::max({std::sqrt(wMajor), total - a.gap, 0.0});
    const bool poleReached = a.alongMajor == 0 && low == 0 && wMinor <= a.gap * a.gap;
    if (!poleReached) {
        const auto g = [&](double x) {
            const double inner = a.gap + x;
            return wMajor / (x * x) + wMinor / (inner * inner);
        };
        const auto slope = [&](double x) {
            const double inner = a.gap + x;
            return -2 * wMajor / (x * x * x) - 2 * wMinor / (inner * inner * inner);
        };
        eta = solveDecreasing(g, slope, low, total);
    }
    const double shiftMinor = std::abs(minorShift(eta));
    double shiftMajor = 0;
    if (eta > 0 && a.alongMajor != 0) {
        shiftMajor = std::abs(a.alongMajor) * a.major / eta;
    } else {
        const double rest = 1 - shiftMinor * shiftMinor / a.minor;
        shiftMajor = std::sqrt(a.major * std::max(0.0, rest));
    }
    return std::hypot(std::abs(a.alongMajor) + shiftMajor, std::abs(a.alongMinor) + shiftMinor);
}

double nearest(const Axes& a)
{
    const double wMajor = a.major * a.alongMajor * a.alongMajor;
    const double wMinor = a.minor * a.alongMinor * a.alongMinor;
    const double total = std::sqrt(wMajor + wMinor);
    const auto g = [&](double z) {
        const double onMajor = z + a.major;
        const double onMinor = z + a.minor;
        return wMajor / (onMajor * onMajor) + wMinor / (onMinor * onMinor);
    };
    const auto slope = [&](double z) {
        const double onMajor = z + a.major;
        const double onMinor = z + a.minor;
        return -2 * wMajor / (onMajor * onMajor * onMajor) - 2 * wMinor / (onMinor * onMinor * onMinor);
    };
    const double zeta = solveDecreasing(g, slope, std::max(0.0, total - a.major), total - a.minor);
    return std::hypot(a.alongMajor * zeta / (zeta + a.major), a.alongMinor * zeta / (zeta + a.minor));
}

} // namespace

double Determinant(const SymmetricMatrix2& m)
{
    const double square = m.xy * m.xy;
    const double error = std::fma(-m.xy, m.xy, square);
    return std::fma(m.xx, m.yy, -square) + error;
}

bool FullRank(const SymmetricMatrix2& m)
{
    constexpr double tolerance = 1e-10;
    const double larger = largerEigenvalue(m);
    return larger > 0 && Determinant(m) / larger >= tolerance * larger;
}

bool HoldsOrigin(const ConfidenceEllipse& region)
{
    return originDistance(axesOf(region)) <= 1;
}

std::pair<double, double> AmplitudeRange(const ConfidenceEllipse& region)
{
    const Axes axes = axesOf(region);
    const double low = originDistance(axes) <= 1 ? 0.0 : nearest(axes);
    return {low, farthest(axes)};
}

std::optional<std::pair<double, double>> TangentAngles(const ConfidenceEllipse& region)
{
    const double q = originDistance(axesOf(region));
    if (!(q > 1))
        return std::nullopt;
    const SymmetricMatrix2& m = region.shape;
    const Vector2& c = region.centre;
    // adj(shape) c, turned a quarter anticlockwise, scaled by 1 / sqrt(det).
    const double scale = 1 / std::sqrt(Determinant(m));
    const Vector2 adjugate{m.yy * c[0] - m.xy * c[1], -m.xy * c[0] + m.xx * c[1]};
    const Vector2 across{-adjugate[1] * scale, adjugate[0] * scale};
    const double along = std::sqrt(q - 1);
    const double clockwise = std::atan2(along * c[1] - across[1], along * c[0] - across[0]);
    const double anticlockwise = std::atan2(along * c[1] + across[1], along * c[0] + across[0]);
    return std::make_pair(clockwise, anticlockwise);
}

} // namespace korvel
