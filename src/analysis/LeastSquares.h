#pragma once
// Dense linear least squares, min |A x - y|, for the few-parameter fits of the cosinor
// comparisons and of the multiple-component cosinor.
//
// Method: Householder QR of A (Golub & Van Loan, Matrix Computations, 4th ed., 5.3.3),
// then back substitution; the unscaled covariance (A^T A)^-1 = R^-1 R^-T. Backward stable:
// coefficients to about cond(A) times machine precision, the residual sum of squares as
// the squared norm of the reduced residual rather than a difference of sums. Callers centre
// their columns first where a common offset would otherwise enter cond(A).

#include <string>
#include <vector>

namespace korvel {

struct LeastSquaresSolution
{
    std::string undeterminedReason; // empty when A has full column rank
    std::vector<double> coefficients; // x, one per column
    std::vector<double> unscaledCovariance; // (A^T A)^-1, p x p, row-major
    double rss = 0; // |A x - y|^2

    bool determined() const { return undeterminedReason.empty(); }
    double covariance(std::size_t i, std::size_t j) const
    {
        return unscaledCovariance[i * coefficients.size() + j];
    }
};

// columns: the p columns of A, each of y's length (p >= 1, y longer than p). Undetermined
// when a column's part independent of the columns before it is below 1e-7 of its norm
// (A^T A's condition number past about 1e14), or when a figure is not finite.
LeastSquaresSolution SolveLeastSquares(std::vector<std::vector<double>> columns, std::vector<double> y);

} // namespace korvel
