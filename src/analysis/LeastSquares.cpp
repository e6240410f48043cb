#include "analysis/LeastSquares.h"

#include <algorithm>
#include <cmath>

namespace korvel {

LeastSquaresSolution SolveLeastSquares(std::vector<std::vector<double>> columns, std::vector<double> y)
{
    LeastSquaresSolution out;
    const std::size_t p = columns.size();
    const std::size_t n = y.size();
    if (p == 0 || n <= p) {
        out.undeterminedReason = "fewer values than parameters";
        return out;
    }
    std::vector<double> r(p * p, 0.0); // R, row-major upper triangle
    for (std::size_t k = 0; k < p; ++k) {
        std::vector<double>& x = columns[k];
        double whole = 0;
        for (const double v : x)
            whole = std::hypot(whole, v);
        double norm = 0;
        for (std::size_t i = k; i < n; ++i)
            norm = std::hypot(norm, x[i]);
        if (!std::isfinite(whole) || !(norm > 1e-7 * whole)) {
            out.undeterminedReason = "the columns of the model are not independent";
            return out;
        }
        const double alpha = x[k] > 0 ? -norm : norm;
        std::vector<double> v(x.begin() + static_cast<long>(k), x.end());
        v[0] -= alpha;
        const double vv = 2 * norm * (norm + std::abs(x[k]));
        auto apply = [&](std::vector<double>& col) {
            double dot = 0;
            for (std::size_t i = 0; i < v.size(); ++i)
                dot += v[i] * col[k + i];
            const double factor = 2 * dot / vv;
            for (std::size_t i = 0; i < v.size(); ++i)
                col[k + i] -= factor * v[i];
        };
        for (std::size_t j = k; j < p; ++j)
            apply(columns[j]);
        apply(y);
        for (std::size_t j = k; j < p; ++j)
            r[k * p + j] = columns[j][k];
    }
    out.coefficients.assign(p, 0.0);
    for (std::size_t k = p; k-- > 0;) {
        double sum = y[k];
        for (std::size_t j = k + 1; j < p; ++j)
            sum -= r[k * p + j] * out.coefficients[j];
        out.coefficients[k] = sum / r[k * p + k];
    }
    for (std::size_t i = p; i < n; ++i)
        out.rss += y[i] * y[i];

    // U = R^-1, upper triangular, by columns of the identity.
    std::vector<double> u(p * p, 0.0);
    for (std::size_t c = 0; c < p; ++c)
        for (std::size_t k = c + 1; k-- > 0;) {
            double sum = k == c ? 1.0 : 0.0;
            for (std::size_t j = k + 1; j <= c; ++j)
                sum -= r[k * p + j] * u[j * p + c];
            u[k * p + c] = sum / r[k * p + k];
        }
    out.unscaledCovariance.assign(p * p, 0.0);
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j < p; ++j) {
            double sum = 0;
            for (std::size_t k = std::max(i, j); k < p; ++k)
                sum += u[i * p + k] * u[j * p + k];
            out.unscaledCovariance[i * p + j] = sum;
        }
    const bool finite = std::isfinite(out.rss)
        && std::all_of(out.coefficients.begin(), out.coefficients.end(),
                       [](double x) { return std::isfinite(x); })
        && std::all_of(out.unscaledCovariance.begin(), out.unscaledCovariance.end(),
                       [](double x) { return std::isfinite(x); });
    if (!finite)
        out.undeterminedReason = "the values are too large for the sums of squares";
    return out;
}

} // namespace korvel
