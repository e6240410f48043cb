#pragma once
// The comparison of population-mean cosinors across m >= 2 groups of subjects (Bingham et
// al. 1982; reviewed by Cornelissen 2014): each group's rhythm as in PopulationCosinor.h,
// then tests that the groups share it, and for two groups the differences with 95% intervals.
//
// Model: subject i of group j has coefficients (M_ij, beta_ij, gamma_ij), a sample from a
// normal population with group mean (M_j, beta_j, gamma_j) and a covariance common to the
// groups. k_j subjects in group j, K = sum k_j. Pooled within-group (co)variances, divisor
// K - m: s_M^2 of the M_ij, S (2x2) of the b_ij = (beta_ij, gamma_ij). Group means M_j,
// b_j; group amplitude A_j = |b_j| and phase phi_j = atan2(gamma_j, beta_j) (peak at
// phi_j / w).
// - MESOR (one-way analysis of variance): F_M = [sum k_j (M_j - M)^2 / (m - 1)] / s_M^2,
//   M = sum k_j M_j / K, on (m - 1, K - m).
// - Rhythm, amplitude and acrophase together (the multivariate test on b): Wilks'
//   Lambda = det W / det(W + B), W = (K - m) S the within and B = sum k_j (b_j - b)(b_j -
//   b)^T the between cross-products, b = sum k_j b_j / K; with two variates its F form is
//   exact (Rao): F = (1 - sqrt Lambda) / sqrt Lambda (K - m - 1) / (m - 1) on (2 (m - 1),
//   2 (K - m - 1)). For two groups this is Hotelling's T^2 = k_1 k_2 / K d^T S^-1 d,
//   d = b_2 - b_1, with F = (K - 3) / (2 (K - 2)) T^2 on (2, K - 3).
// - Amplitudes: F_A = [sum k_j (A_j - A)^2 / (m - 1)] / (u^T S u), A = sum k_j A_j / K,
//   u = (cos phi, sin phi) along the mean phase phi = sum k_j phi_j / K, on (m - 1, K - m).
// - Acrophases: F_phi = [sum k_j A_j^2 sin^2(phi_j - phi~) / (m - 1)] / (v^T S v),
//   v = (-sin phi~, cos phi~), with 2 phi~ = atan2(sum k_j A_j^2 sin 2 phi_j,
//   sum k_j A_j^2 cos 2 phi_j), on (m - 1, K - m).
// u^T S u and v^T S v are the subjects' variances along and across the common phase; both
// tests are approximate and meant for groups whose acrophases (for F_A) or amplitudes
// (for F_phi) are similar. The phases phi_j in the plain mean are taken within half a
// turn of phi_1, so groups whose phases straddle midnight average to the nearer phase.
// - Two groups, second minus first, each +/- t(0.975; K - 2) SE: MESOR difference with
//   SE = s_M sqrt(1/k_1 + 1/k_2) (the pooled t, F_M = t^2); amplitude difference with
//   SE^2 = u_1^T S u_1 / k_1 + u_2^T S u_2 / k_2, u_j = b_j / A_j; acrophase difference
//   phi_2 - phi_1 in (-pi, pi] with SE^2 = v_1^T S v_1 / (k_1 A_1^2) + v_2^T S v_2 /
//   (k_2 A_2^2), v_j the quarter turn of u_j (the delta method), in hours of the period.
//
// Accuracy: closed forms, to about 1e-13 relative on well-conditioned data; p from
// Boost.Math's F and t distributions.

#include "analysis/CosinorFit.h"
#include "analysis/CosinorTests.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvel {

// Second group minus first.
struct GroupDifferences
{
    Estimate mesor; // diff_mesor
    Estimate amplitude; // diff_amplitude
    Estimate acrophaseHours; // diff_acrophase_h, in (-period/2, period/2]; its interval is
                             // not wrapped
    double df = 0; // K - 2
    double hotellingT2 = 0;
};

struct PopulationComparison
{
    std::string undeterminedReason; // empty when the tests are determined
    double periodHours = 0;
    std::vector<CosinorFit> groups; // each group's population-mean cosinor (undetermined below 3 subjects)
    long subjects = 0; // K
    TestResult mesor; // compare_mesor_f, compare_mesor_p
    TestResult rhythm; // compare_rhythm_f, compare_rhythm_p
    double wilksLambda = 0;
    TestResult amplitude; // compare_amplitude_p
    TestResult acrophase; // compare_acrophase_p
    std::optional<GroupDifferences> differences; // two groups only

    bool determined() const { return undeterminedReason.empty(); }
};

// groups: per group, the coefficients of its subjects' determined single cosinors, all
// fitted with periodHours. Undetermined (reason set; groups still filled): fewer than 2
// groups; a group of fewer than 2 subjects; a coefficient or the period not
// finite; the pooled covariance S of less than full rank or the pooled MESOR variance 0;
// for the amplitude and acrophase tests and differences, a group amplitude of 0.
PopulationComparison ComparePopulationCosinors(std::span<const std::vector<CosinorCoefficients>> groups,
                                               double periodHours);

} // namespace korvel
