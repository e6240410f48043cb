#include "analysis/PopulationComparison.h"

#include "analysis/PopulationCosinor.h"

#include <cmath>
#include <numbers>

namespace korvel {

namespace {

struct GroupMeans
{
    double k = 0;
    double mesor = 0, beta = 0, gamma = 0;
    double amplitude = 0, phase = 0;
};

double mean(const SplitMean& m)
{
    return m.high + m.low;
}

// x^T S x for a unit direction x = (c, s).
double along(const SymmetricMatrix2& s, double c, double sn)
{
    return s.xx * c * c + 2 * s.xy * c * sn + s.yy * sn * sn;
}

std::string checkInputs(std::span<const std::vector<CosinorCoefficients>> groups, double period)
{
    if (groups.size() < 2)
        return "fewer than 2 groups";
    if (!(period > 0) || !std::isfinite(period))
        return "the period is not a positive number";
    for (const auto& g : groups) {
        if (g.size() < 2)
            return "a group has fewer than 2 determined cosinors";
        for (const CosinorCoefficients& s : g)
            if (!std::isfinite(s.mesor) || !std::isfinite(s.beta) || !std::isfinite(s.gamma))
                return "a coefficient is not a finite number";
    }
    return {};
}

} // namespace

PopulationComparison ComparePopulationCosinors(std::span<const std::vector<CosinorCoefficients>> groups,
                                               double periodHours)
{
    PopulationComparison out;
    out.periodHours = periodHours;
    for (const auto& g : groups) {
        out.groups.push_back(FitPopulationCosinor(g, periodHours));
        out.subjects += static_cast<long>(g.size());
    }
    out.undeterminedReason = checkInputs(groups, periodHours);
    if (!out.determined())
        return out;

    const double m = static_cast<double>(groups.size());
    const double bigK = static_cast<double>(out.subjects);
    std::vector<GroupMeans> means;
    double withinM = 0;
    SymmetricMatrix2 within;
    // The MESORs from the first one's, exactly (Sterbenz), so a common offset cancels.
    const double origin = groups[0][0].mesor;
    for (const auto& g : groups) {
        std::vector<double> ms, bs, gs;
        for (const CosinorCoefficients& s : g) {
            ms.push_back(s.mesor - origin);
            bs.push_back(s.beta);
            gs.push_back(s.gamma);
        }
        const SplitMean mm = MeanOf(ms), mb = MeanOf(bs), mg = MeanOf(gs);
        for (std::size_t i = 0; i < g.size(); ++i) {
            const double dm = (ms[i] - mm.high) - mm.low;
            const double db = (bs[i] - mb.high) - mb.low;
            const double dg = (gs[i] - mg.high) - mg.low;
            withinM += dm * dm;
            within.xx += db * db;
            within.xy += db * dg;
            within.yy += dg * dg;
        }
        GroupMeans gm;
        gm.k = static_cast<double>(g.size());
        gm.mesor = mean(mm);
        gm.beta = mean(mb);
        gm.gamma = mean(mg);
        gm.amplitude = std::hypot(gm.beta, gm.gamma);
        gm.phase = std::atan2(gm.gamma, gm.beta);
        means.push_back(gm);
    }
    const double dfWithin = bigK - m;
    const double varM = withinM / dfWithin;
    const SymmetricMatrix2 s{within.xx / dfWithin, within.xy / dfWithin, within.yy / dfWithin};
    if (!std::isfinite(varM) || !std::isfinite(s.xx) || !std::isfinite(s.yy)) {
        out.undeterminedReason = "the coefficients are too large for their covariance";
        return out;
    }
    if (!(varM > 0)) {
        out.undeterminedReason = "the MESORs do not vary within the groups";
        return out;
    }
    if (!FullRank(s)) {
        out.undeterminedReason = "the cosinors' coefficients (beta, gamma) lie on one line within the groups";
        return out;
    }

    // Grand means from the group means, weighted by group size.
    double grandM = 0, grandB = 0, grandG = 0;
    for (const GroupMeans& g : means) {
        grandM += g.k * g.mesor;
        grandB += g.k * g.beta;
        grandG += g.k * g.gamma;
    }
    grandM /= bigK;
    grandB /= bigK;
    grandG /= bigK;
    double betweenM = 0;
    SymmetricMatrix2 between;
    for (const GroupMeans& g : means) {
        const double dm = g.mesor - grandM, db = g.beta - grandB, dg = g.gamma - grandG;
        betweenM += g.k * dm * dm;
        between.xx += g.k * db * db;
        between.xy += g.k * db * dg;
        between.yy += g.k * dg * dg;
    }
    out.mesor = FTest(betweenM / (m - 1) / varM, m - 1, dfWithin);

    const SymmetricMatrix2 total{within.xx + between.xx, within.xy + between.xy, within.yy + between.yy};
    out.wilksLambda = Determinant(within) / Determinant(total);
    // Rao's F, exact for two variates: with one hypothesis degree of freedom (two groups)
    // in Lambda itself, with more in its square root.
    if (groups.size() == 2) {
        out.rhythm = FTest((1 - out.wilksLambda) / out.wilksLambda * (bigK - 3) / 2, 2, bigK - 3);
    } else {
        const double root = std::sqrt(out.wilksLambda);
        out.rhythm = FTest((1 - root) / root * (bigK - m - 1) / (m - 1), 2 * (m - 1), 2 * (bigK - m - 1));
    }

    for (const GroupMeans& g : means)
        if (!(g.amplitude > 0)) {
            out.undeterminedReason = "a group's mean amplitude is 0";
            return out;
        }

    double meanA = 0, meanPhase = 0, sin2 = 0, cos2 = 0;
    for (const GroupMeans& g : means) {
        meanA += g.k * g.amplitude;
        meanPhase += g.k * (means[0].phase + WrappedAngle(g.phase - means[0].phase));
        sin2 += g.k * g.amplitude * g.amplitude * std::sin(2 * g.phase);
        cos2 += g.k * g.amplitude * g.amplitude * std::cos(2 * g.phase);
    }
    meanA /= bigK;
    meanPhase /= bigK;
    const double phaseTilde = std::atan2(sin2, cos2) / 2;
    double spreadA = 0, spreadPhase = 0;
    for (const GroupMeans& g : means) {
        spreadA += g.k * (g.amplitude - meanA) * (g.amplitude - meanA);
        const double d = std::sin(g.phase - phaseTilde);
        spreadPhase += g.k * g.amplitude * g.amplitude * d * d;
    }
    out.amplitude
        = FTest(spreadA / (m - 1) / along(s, std::cos(meanPhase), std::sin(meanPhase)), m - 1, dfWithin);
    out.acrophase = FTest(spreadPhase / (m - 1) / along(s, -std::sin(phaseTilde), std::cos(phaseTilde)),
                          m - 1, dfWithin);

    if (groups.size() == 2) {
        const GroupMeans& a = means[0];
        const GroupMeans& b = means[1];
        GroupDifferences d;
        d.df = bigK - 2;
        d.mesor = EstimateWithInterval(b.mesor - a.mesor, std::sqrt(varM * (1 / a.k + 1 / b.k)), d.df);
        const double ua = along(s, a.beta / a.amplitude, a.gamma / a.amplitude);
        const double ub = along(s, b.beta / b.amplitude, b.gamma / b.amplitude);
        d.amplitude = EstimateWithInterval(b.amplitude - a.amplitude, std::sqrt(ua / a.k + ub / b.k), d.df);
        const double va = along(s, -a.gamma / a.amplitude, a.beta / a.amplitude);
        const double vb = along(s, -b.gamma / b.amplitude, b.beta / b.amplitude);
        const double hoursPerRadian = periodHours / (2 * std::numbers::pi);
        const double phaseSe
            = std::sqrt(va / (a.k * a.amplitude * a.amplitude) + vb / (b.k * b.amplitude * b.amplitude));
        d.acrophaseHours = EstimateWithInterval(WrappedAngle(b.phase - a.phase) * hoursPerRadian,
                                                phaseSe * hoursPerRadian, d.df);
        const double db = b.beta - a.beta, dg = b.gamma - a.gamma;
        d.hotellingT2
            = a.k * b.k / bigK * (s.yy * db * db - 2 * s.xy * db * dg + s.xx * dg * dg) / Determinant(s);
        out.differences = d;
    }
    return out;
}

} // namespace korvel
