// The two-series cosinor against R 4.2's nls on the same model (computed once; the tests
// do not run R). The series were made with set.seed(7), values rounded to 1/256:
//   t1 <- 0:23; y1 <- 50 + 8 cos(2 pi (t1 - 15) / 24) + rnorm(24, 0, 1.5)
//   t2 <- sort(runif(30, 0, 48)); y2 <- 55 + 6 cos(2 pi (t2 - 18) / 24) + rnorm(30, 0, 1.5)
//   d <- data.frame(t = c(t1, t2), y = c(y1, y2), g = rep(0:1, c(24, 30)))
//   f <- nls(y ~ k1 + k2*g + (a1 + a2*g) * cos(2*pi*t/24 - (p1 + p2*g)), data = d,
//            start = list(k1 = 50, k2 = 5, a1 = 8, a2 = -2, p1 = 2*pi*15/24, p2 = 2*pi*3/24),
//            control = nls.control(tol = 1e-7, scaleOffset = 1))
//   then, since nls differentiates numerically, five Gauss-Newton steps from coef(f) with
//   the model's analytic Jacobian J, th <- th + qr.solve(J, y - model(th)), and at the end
//   SE = sqrt(diag(s2 solve(crossprod(J)))), s2 = RSS / 48, p = 2 pt(|th / SE|, 48, FALSE),
//   interval th -/+ qt(0.975, 48) SE. nls's own figures agree with these to 7e-9 relative
//   (estimates) and 7e-8 (SEs).
// Phases (radians in R) are compared in hours, times 24 / (2 pi).

#include "analysis/SeriesComparison.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

namespace korvel {
namespace {

const std::vector<double> SeriesHours1{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                       12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
const std::vector<double> SeriesValues1{
    47.77343750, 41.27734375, 41.23046875, 41.38281250, 40.81640625, 41.65234375, 45.46484375, 45.82421875,
    48.16015625, 53.28515625, 52.60546875, 58.07421875, 59.07812500, 57.41406250, 60.57031250, 58.70312500,
    56.38671875, 56.46875000, 55.64843750, 55.48046875, 53.33203125, 51.05859375, 49.88671875, 43.91796875};
const std::vector<double> SeriesHours2{
    6.45703125,  7.81250000,  8.98828125,  9.21093750,  13.14843750, 13.77734375, 16.17968750, 18.56640625,
    18.78125000, 20.37890625, 21.02343750, 21.28515625, 22.50000000, 23.12500000, 24.21093750, 26.11328125,
    27.25000000, 27.50781250, 28.85546875, 29.80078125, 30.13281250, 31.63671875, 33.29687500, 34.56250000,
    34.70312500, 36.66406250, 37.15625000, 40.35546875, 43.12500000, 46.39062500};
const std::vector<double> SeriesValues2{
    49.51562500, 51.49218750, 49.69531250, 50.57031250, 54.80859375, 57.10546875, 59.73046875, 62.96093750,
    61.76171875, 60.02343750, 60.61328125, 58.51953125, 57.28515625, 56.91406250, 57.23046875, 52.93359375,
    51.21093750, 47.87890625, 49.74609375, 49.25781250, 47.65234375, 49.65625000, 51.33984375, 53.60937500,
    54.05859375, 56.51562500, 58.45312500, 61.60546875, 62.47265625, 59.34375000};

void expectWald(const WaldEstimate& w, double value, double se, double low, double high, double p,
                double scale = 1)
{
    constexpr double tolerance = 1e-9;
    auto near = [&](double actual, double expected, const char* what) {
        EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::abs(expected))) << what;
    };
    near(w.value, value * scale, "value");
    near(w.se, se * scale, "se");
    near(w.interval.first, low * scale, "low");
    near(w.interval.second, high * scale, "high");
    EXPECT_NEAR(w.p, p, 1e-7 * p) << "p"; // p is steep in the estimate
}

constexpr double HoursPerRadian = 24 / (2 * std::numbers::pi);

void expectReference(const SeriesComparison& c)
{
    ASSERT_TRUE(c.determined()) << c.undeterminedReason;
    EXPECT_EQ(c.dfResidual, 48);
    EXPECT_NEAR(c.residualSd, 1.4276946487689062, 1e-9);
    expectWald(c.mesor1, 50.6455078125, 0.29142694983215567, 50.059554657859053, 51.231460967140947,
               7.4488143737322541e-69);
    expectWald(c.diffMesor, 4.8081324976059134, 0.39146931919863742, 4.0210306778816385, 5.5952343173301884,
               2.0011464446438116e-16);
    expectWald(c.amplitude1, 8.9307183487884423, 0.41213994489365796, 8.1020554505799183, 9.7593812469969663,
               1.9688389713249623e-26);
    expectWald(c.diffAmplitude, -2.5521954832854528, 0.55121575555798807, -3.6604890403604458,
               -1.4439019262104595, 2.8055314671929821e-05);
    expectWald(c.acrophase1Hours, 3.8692678525220399, 0.046148577168998922, 3.7764799192511465,
               3.9620557857929333, 1.0298044829204874e-53, HoursPerRadian);
    expectWald(c.diffAcrophaseHours, 0.89208266650279933, 0.075573591451715466, 0.74013177677148667,
               1.0440335562341119, 8.4557244203373667e-16, HoursPerRadian);
}

TEST(SeriesComparison, AgreesWithNls)
{
    const SeriesComparison c
        = CompareSeriesCosinors(SeriesHours1, SeriesValues1, SeriesHours2, SeriesValues2, 24);
    expectReference(c);
    EXPECT_EQ(c.n1, 24);
    EXPECT_EQ(c.n2, 30);
    EXPECT_EQ(c.missing1, 0);
}

TEST(SeriesComparison, MissingValuesAreLeftOutAndCounted)
{
    std::vector<double> hours = SeriesHours1, values = SeriesValues1;
    hours.insert(hours.begin() + 5, 4.5);
    values.insert(values.begin() + 5, std::numeric_limits<double>::quiet_NaN());
    hours.push_back(23.5);
    values.push_back(std::numeric_limits<double>::quiet_NaN());
    const SeriesComparison c = CompareSeriesCosinors(hours, values, SeriesHours2, SeriesValues2, 24);
    expectReference(c);
    EXPECT_EQ(c.n1, 24);
    EXPECT_EQ(c.missing1, 2);
    EXPECT_EQ(c.missing2, 0);
}

TEST(SeriesComparison, ACommonOffsetMovesOnlyTheFirstMesor)
{
    auto shifted = [](std::vector<double> v) {
        for (double& x : v)
            x += 1e8; // exact: the values are multiples of 1/256
        return v;
    };
    const SeriesComparison plain
        = CompareSeriesCosinors(SeriesHours1, SeriesValues1, SeriesHours2, SeriesValues2, 24);
    const SeriesComparison c = CompareSeriesCosinors(SeriesHours1, shifted(SeriesValues1), SeriesHours2,
                                                     shifted(SeriesValues2), 24);
    ASSERT_TRUE(c.determined());
    EXPECT_NEAR(c.mesor1.value, 1e8 + plain.mesor1.value, 1e-6);
    for (const auto part : {&SeriesComparison::diffMesor, &SeriesComparison::diffAmplitude,
                            &SeriesComparison::diffAcrophaseHours, &SeriesComparison::acrophase1Hours}) {
        EXPECT_NEAR((c.*part).value, (plain.*part).value, 1e-9 * std::abs((plain.*part).value));
        EXPECT_NEAR((c.*part).se, (plain.*part).se, 1e-9 * (plain.*part).se);
    }
}

TEST(SeriesComparison, UndeterminedCasesSayWhy)
{
    const std::vector<double> three{0, 1, 2};
    const std::vector<double> flat(24, 5.0);
    EXPECT_EQ(CompareSeriesCosinors(three, three, SeriesHours2, SeriesValues2, 24).undeterminedReason,
              "first series: fewer than 4 values");
    EXPECT_EQ(CompareSeriesCosinors(SeriesHours1, SeriesValues1, SeriesHours1, flat, 24).undeterminedReason,
              "second series: all values are equal");
    EXPECT_THROW(CompareSeriesCosinors(three, SeriesValues1, SeriesHours2, SeriesValues2, 24),
                 std::invalid_argument);
}

} // namespace
} // namespace korvel
