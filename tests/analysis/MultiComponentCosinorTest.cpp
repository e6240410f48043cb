// The multiple-component cosinor against figures computed once with R 4.2 (the tests do not
// run R). The series was made with set.seed(11), values rounded to 1/256:
//   t <- 0:47; y <- 40 + 5 cos(2 pi (t - 14) / 24) + 2.5 cos(2 pi (t - 3) / 12) + rnorm(48, 0, 1)
//   X <- cbind(cos(2*pi*t/24), sin(2*pi*t/24), cos(2*pi*t/12), sin(2*pi*t/12))
//   fit <- lm(y ~ X): coef, confint, summary()$fstatistic, r.squared, sigma, vcov;
//   per component, V_k the 2x2 block of vcov: F_k = b' V_k^-1 b / 2; the amplitude range
//   and the tangent directions over the boundary b + chol(2 qf(0.95, 2, 43) V_k) (cos u,
//   sin u) by optimize(tol = 1e-14) from the best of 4001 points;
//   orthophase and bathyphase by optimize(tol = 1e-13) of the composite curve from the
//   best of 24001 points over [0, 24].

#include "analysis/MultiComponentCosinor.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korvel {
namespace {

const std::vector<double> Hours{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47};
const std::vector<double> Values{
    35.07812500, 36.44531250, 35.64843750, 36.30859375, 39.01171875, 36.78125000, 38.82421875, 38.08203125,
    37.78906250, 37.78906250, 39.50781250, 41.93750000, 42.79296875, 45.82421875, 46.01562500, 47.34375000,
    46.27343750, 45.67187500, 41.90625000, 39.38671875, 37.15234375, 36.19140625, 34.89062500, 35.56640625,
    35.74218750, 36.42578125, 36.97656250, 36.90625000, 37.61328125, 36.73046875, 36.39453125, 36.51953125,
    38.51171875, 37.21484375, 39.46484375, 42.76953125, 44.14453125, 47.62500000, 46.55468750, 46.98046875,
    44.85937500, 44.80468750, 43.39062500, 39.17187500, 38.72656250, 35.86328125, 33.14843750, 36.09375000};

void expectRelative(double actual, double expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::abs(expected)));
}

struct ComponentExpected
{
    double beta, gamma, se, amplitude, amplitudeLow, amplitudeHigh, acrophase, acrophaseLow, acrophaseHigh, f,
        p;
};

void expectReference(const MultiComponentCosinor& c)
{
    ASSERT_TRUE(c.determined()) << c.undeterminedReason;
    EXPECT_EQ(c.n, 48);
    expectRelative(c.mesor, 39.684407552083336);
    expectRelative(c.mesorSe, 0.12664238920025803);
    expectRelative(c.mesorInterval.first, 39.429008833691604);
    expectRelative(c.mesorInterval.second, 39.939806270475067);
    expectRelative(c.f, 244.64057242649227);
    EXPECT_EQ(c.df1, 4);
    EXPECT_EQ(c.df2, 43);
    expectRelative(c.p, 5.6850061648743028e-29);
    expectRelative(c.percentRhythm, 95.790760834331849);
    expectRelative(c.residualSd, 0.87740420994703572);
    const ComponentExpected expected[] = {
        {-4.2992445337128302, -2.5742560020092524, 0.17909938437833686, 5.0110176136729265,
         4.5569040466345792, 5.4651311807112739, 14.060792230896533, 13.714162218908978, 14.40742224288409,
         391.41158595613928, 2.5497635297044367e-28},
        {-0.076086584868756815, 2.5045666609552257, 0.17909938437833683, 2.505722116988514,
         2.0516085499501666, 2.9598356840268614, 3.058002047523483, 2.7099537805872211, 3.4060503144597458,
         97.869558896845277, 9.8676724276662097e-17},
    };
    ASSERT_EQ(c.components.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const CosinorFit& fit = c.components[k];
        const ComponentExpected& e = expected[k];
        SCOPED_TRACE(k);
        expectRelative(fit.coefficients.beta, e.beta);
        expectRelative(fit.coefficients.gamma, e.gamma);
        expectRelative(c.componentErrors[k].beta, e.se);
        expectRelative(c.componentErrors[k].gamma, e.se);
        expectRelative(fit.amplitude, e.amplitude);
        expectRelative(fit.amplitudeInterval.first, e.amplitudeLow, 1e-7);
        expectRelative(fit.amplitudeInterval.second, e.amplitudeHigh, 1e-7);
        expectRelative(fit.acrophaseHours, e.acrophase);
        ASSERT_TRUE(fit.acrophaseInterval);
        expectRelative(fit.acrophaseInterval->first, e.acrophaseLow, 1e-7);
        expectRelative(fit.acrophaseInterval->second, e.acrophaseHigh, 1e-7);
        expectRelative(fit.f, e.f);
        expectRelative(fit.p, e.p);
    }
    expectRelative(c.orthophaseHours, 14.725617763042814, 1e-6);
    expectRelative(c.bathyphaseHours, 22.725469309049899, 1e-6);
    expectRelative(c.globalAmplitude, 6.1160204103831219);
}

TEST(MultiComponentCosinor, AgreesWithTheReference)
{
    expectReference(FitMultiComponentCosinor(Hours, Values, HarmonicPeriods(24, 2)));
    const std::vector<double> periods{24, 12};
    expectReference(FitMultiComponentCosinor(Hours, Values, periods));
}

TEST(MultiComponentCosinor, MissingValuesAreLeftOutAndCounted)
{
    std::vector<double> hours = Hours, values = Values;
    hours.insert(hours.begin() + 3, 2.5);
    values.insert(values.begin() + 3, std::numeric_limits<double>::quiet_NaN());
    const MultiComponentCosinor c = FitMultiComponentCosinor(hours, values, HarmonicPeriods(24, 2));
    expectReference(c);
    EXPECT_EQ(c.missing, 1);
}

TEST(MultiComponentCosinor, ACommonOffsetMovesOnlyTheMesor)
{
    std::vector<double> shifted = Values;
    for (double& v : shifted)
        v += 1e8; // exact: the values are multiples of 1/256
    const MultiComponentCosinor c = FitMultiComponentCosinor(Hours, shifted, HarmonicPeriods(24, 2));
    ASSERT_TRUE(c.determined());
    EXPECT_NEAR(c.mesor, 1e8 + 39.684407552083336, 1e-6);
    expectRelative(c.f, 244.64057242649227, 1e-8);
    expectRelative(c.components[1].coefficients.gamma, 2.5045666609552257, 1e-8);
    expectRelative(c.orthophaseHours, 14.725617763042814, 1e-6);
    expectRelative(c.globalAmplitude, 6.1160204103831219, 1e-8);
}

TEST(MultiComponentCosinor, OneComponentIsTheSingleCosinor)
{
    // The composite of one cosine peaks at its acrophase and troughs half a period later.
    const std::vector<double> period{24};
    const MultiComponentCosinor c = FitMultiComponentCosinor(Hours, Values, period);
    ASSERT_TRUE(c.determined());
    expectRelative(c.orthophaseHours, c.components[0].acrophaseHours, 1e-9);
    expectRelative(std::fmod(c.bathyphaseHours + 12, 24), c.components[0].acrophaseHours, 1e-9);
    expectRelative(c.globalAmplitude, c.components[0].amplitude, 1e-12);
    expectRelative(c.p, c.components[0].p, 1e-12);
}

TEST(MultiComponentCosinor, UndeterminedCasesSayWhy)
{
    const std::vector<double> none;
    const std::vector<double> twice{24, 24};
    const std::vector<double> harmonics = HarmonicPeriods(24, 2);
    const std::vector<double> five{0, 1, 2, 3, 4};
    const std::vector<double> flat(48, 3.0);
    const std::vector<double> sameHour{0, 24, 48, 72, 96, 120, 144, 168};
    struct Case
    {
        std::vector<double> hours, values, periods;
        const char* reason;
    };
    const Case cases[] = {
        {Hours, Values, none, "no period"},
        {Hours, Values, twice, "two periods are equal"},
        {Hours, Values, {24, -1}, "a period is not a positive number"},
        {five, five, harmonics, "fewer than 6 values"},
        {Hours, flat, harmonics, "all values are equal"},
        {sameHour, {1, 2, 3, 4, 5, 6, 7, 9}, harmonics, "the times do not separate the components"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitMultiComponentCosinor(c.hours, c.values, c.periods).undeterminedReason, c.reason);
}

} // namespace
} // namespace korvel
