// The comparison of population-mean cosinors and the coefficients' standard errors,
// against figures computed once with R 4.2 (the tests do not run R):
//   d: the subjects below with a factor grp; K subjects, m groups;
//   anova(lm(M ~ grp, data = d))                             -> F and p of the MESORs;
//   summary(manova(cbind(b, c) ~ grp, data = d), test = "Wilks")$stats -> Lambda, F, df, p;
//   S <- sum over groups of (k_j - 1) cov(b, c), over K - m; the amplitude and acrophase
//   F of PopulationComparison.h and the differences' intervals by hand on S, with
//   pf(F, m - 1, K - m, lower.tail = FALSE) and qt(0.975, K - 2);
//   sd(b) / sqrt(k) for the population SEs; summary(lm(y ~ cos(2*pi*t/24) +
//   sin(2*pi*t/24)))$coefficients[2:3, 2] for the single-series SEs.

#include "analysis/PopulationComparison.h"

#include "analysis/Cosinor.h"
#include "analysis/CosinorErrors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korvel {
namespace {

void expectRelative(double actual, double expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::abs(expected)));
}

void expectInterval(const Estimate& e, double value, double low, double high)
{
    expectRelative(e.value, value);
    expectRelative(e.interval.first, low);
    expectRelative(e.interval.second, high);
}

std::vector<CosinorCoefficients> subjects(std::vector<double> m, std::vector<double> b, std::vector<double> c)
{
    std::vector<CosinorCoefficients> out;
    for (std::size_t i = 0; i < m.size(); ++i)
        out.push_back({m[i], b[i], c[i]});
    return out;
}

const std::vector<CosinorCoefficients> GroupA
    = subjects({50.5, 52.25, 49.75, 51.0, 53.5}, {4.5, 6.25, 5.0, 3.75, 5.5}, {3.0, 2.25, 4.5, 3.5, 2.0});
const std::vector<CosinorCoefficients> GroupB
    = subjects({55.0, 54.25, 57.5, 53.75, 56.0, 55.5}, {2.5, 1.75, 3.25, 2.0, 1.0, 3.5},
               {5.5, 6.25, 4.75, 6.0, 5.0, 7.25});
const std::vector<CosinorCoefficients> GroupC
    = subjects({51.5, 50.0, 52.75, 49.5}, {5.75, 4.25, 6.5, 5.0}, {-0.5, 1.25, 0.75, -1.0});

TEST(PopulationComparison, TwoGroupsAgreeWithTheReference)
{
    const std::vector<std::vector<CosinorCoefficients>> groups{GroupA, GroupB};
    const PopulationComparison c = ComparePopulationCosinors(groups, 24);
    ASSERT_TRUE(c.determined()) << c.undeterminedReason;
    ASSERT_EQ(c.groups.size(), 2u);
    EXPECT_TRUE(c.groups[0].determined());
    EXPECT_EQ(c.subjects, 11);
    expectRelative(c.mesor.f, 21.354008690466038);
    expectRelative(c.mesor.p, 0.001252500644883623);
    EXPECT_EQ(c.mesor.df1, 1);
    EXPECT_EQ(c.mesor.df2, 9);
    expectRelative(c.wilksLambda, 0.1807602982757934);
    expectRelative(c.rhythm.f, 18.12875304010085);
    expectRelative(c.rhythm.p, 0.0010676089285410672);
    EXPECT_EQ(c.rhythm.df1, 2);
    EXPECT_EQ(c.rhythm.df2, 8);
    // With two groups the rhythm's F is Hotelling's T^2 rescaled.
    expectRelative(c.rhythm.f, (11.0 - 3) / (2 * (11.0 - 2)) * 40.789694340226916);
    expectRelative(c.amplitude.f, 0.48795402672504312);
    expectRelative(c.amplitude.p, 0.5024904891703692);
    expectRelative(c.acrophase.f, 40.150121799721049);
    expectRelative(c.acrophase.p, 0.00013502762012354233);
    ASSERT_TRUE(c.differences);
    expectRelative(c.differences->hotellingT2, 40.789694340226916);
    expectInterval(c.differences->mesor, 3.9333333333333371, 2.0078320200992668, 5.8588346465674075);
    expectInterval(c.differences->amplitude, 0.38719130612306607, -0.87521735069464568, 1.6495999629407778);
    expectInterval(c.differences->acrophaseHours, 2.4448935181837355, 1.592201426622873, 3.2975856097445977);

    // The order of the groups flips the signs of the differences only.
    const std::vector<std::vector<CosinorCoefficients>> swapped{GroupB, GroupA};
    const PopulationComparison s = ComparePopulationCosinors(swapped, 24);
    ASSERT_TRUE(s.determined());
    expectRelative(s.rhythm.f, c.rhythm.f);
    expectRelative(s.differences->acrophaseHours.value, -c.differences->acrophaseHours.value);
}

TEST(PopulationComparison, ThreeGroupsAgreeWithTheReference)
{
    const std::vector<std::vector<CosinorCoefficients>> groups{GroupA, GroupB, GroupC};
    const PopulationComparison c = ComparePopulationCosinors(groups, 24);
    ASSERT_TRUE(c.determined()) << c.undeterminedReason;
    expectRelative(c.mesor.f, 15.325341439397166);
    expectRelative(c.mesor.p, 0.00049605695386740025);
    expectRelative(c.wilksLambda, 0.078549963679124257);
    expectRelative(c.rhythm.f, 14.124097602531045);
    EXPECT_EQ(c.rhythm.df1, 4);
    EXPECT_EQ(c.rhythm.df2, 22);
    expectRelative(c.rhythm.p, 7.4735064927779006e-06);
    expectRelative(c.amplitude.f, 1.0710820052934746);
    expectRelative(c.amplitude.p, 0.37324350481069885);
    expectRelative(c.acrophase.f, 48.940612437036947);
    expectRelative(c.acrophase.p, 1.6964713297021957e-06);
    EXPECT_FALSE(c.differences);
}

TEST(PopulationComparison, ACommonOffsetMovesOnlyTheMesors)
{
    auto shifted = [](std::vector<CosinorCoefficients> g) {
        for (CosinorCoefficients& s : g)
            s.mesor += 1e8;
        return g;
    };
    const std::vector<std::vector<CosinorCoefficients>> groups{shifted(GroupA), shifted(GroupB)};
    const PopulationComparison c = ComparePopulationCosinors(groups, 24);
    ASSERT_TRUE(c.determined());
    expectRelative(c.mesor.f, 21.354008690466038);
    expectRelative(c.differences->mesor.value, 3.9333333333333371);
}

TEST(PopulationComparison, UndeterminedCasesSayWhy)
{
    const std::vector<CosinorCoefficients> one{{1, 2, 3}};
    const std::vector<CosinorCoefficients> onLine = subjects({1, 2, 3}, {1, 2, 3}, {2, 4, 6});
    const std::vector<CosinorCoefficients> onLine2 = subjects({2, 3, 5}, {4, 5, 6}, {8, 10, 12});
    struct Case
    {
        std::vector<std::vector<CosinorCoefficients>> groups;
        const char* reason;
    };
    const Case cases[] = {
        {{GroupA}, "fewer than 2 groups"},
        {{GroupA, one}, "a group has fewer than 2 determined cosinors"},
        {{onLine, onLine2}, "the cosinors' coefficients (beta, gamma) lie on one line within the groups"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComparePopulationCosinors(c.groups, 24).undeterminedReason, c.reason);
    const std::vector<std::vector<CosinorCoefficients>> groups{GroupA, GroupB};
    EXPECT_EQ(ComparePopulationCosinors(groups, std::numeric_limits<double>::quiet_NaN()).undeterminedReason,
              "the period is not a positive number");
}

TEST(CosinorErrors, AgreeWithTheReference)
{
    const std::vector<double> hours{6.45703125,  7.81250000,  8.98828125,  9.21093750,  13.14843750,
                                    13.77734375, 16.17968750, 18.56640625, 18.78125000, 20.37890625,
                                    21.02343750, 21.28515625, 22.50000000, 23.12500000, 24.21093750,
                                    26.11328125, 27.25000000, 27.50781250, 28.85546875, 29.80078125,
                                    30.13281250, 31.63671875, 33.29687500, 34.56250000, 34.70312500,
                                    36.66406250, 37.15625000, 40.35546875, 43.12500000, 46.39062500};
    std::vector<double> values{49.51562500, 51.49218750, 49.69531250, 50.57031250, 54.80859375, 57.10546875,
                               59.73046875, 62.96093750, 61.76171875, 60.02343750, 60.61328125, 58.51953125,
                               57.28515625, 56.91406250, 57.23046875, 52.93359375, 51.21093750, 47.87890625,
                               49.74609375, 49.25781250, 47.65234375, 49.65625000, 51.33984375, 53.60937500,
                               54.05859375, 56.51562500, 58.45312500, 61.60546875, 62.47265625, 59.34375000};
    const auto single = SingleCosinorErrors(hours, values, FitCosinor(hours, values, 24));
    ASSERT_TRUE(single);
    expectRelative(single->beta, 0.30599397245028326);
    expectRelative(single->gamma, 0.29790335116406502);

    const auto population = PopulationCosinorErrors(GroupA);
    ASSERT_TRUE(population);
    expectRelative(population->beta, 0.42573465914816006);
    expectRelative(population->gamma, 0.44999999999999996);

    EXPECT_FALSE(SingleCosinorErrors(hours, values, FitCosinor({}, {}, 24)));
    EXPECT_FALSE(PopulationCosinorErrors(std::vector<CosinorCoefficients>{{1, 2, 3}}));
}

} // namespace
} // namespace korvel
