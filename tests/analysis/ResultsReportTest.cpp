#include "analysis/ResultsReport.h"

#include <gtest/gtest.h>
#include <string>

namespace korvel {
namespace {

PhaseFit fitWith(double acrophase, double low, double high, double index)
{
    PhaseFit fit;
    fit.AcrophaseClock = acrophase;
    fit.CiLow = low;
    fit.CiHigh = high;
    fit.FitIndex = index;
    return fit;
}

RiseThreshold found(double clock)
{
    RiseThreshold threshold;
    threshold.Found = true;
    threshold.ClockTime = clock;
    return threshold;
}

TEST(ResultsReport, RowsEndWithTheirOwnLineBreaksAndTheBlockWithNone)
{
    const PhaseFit fit = fitWith(6, 5.95, 6.05, 0.0123);
    const SignificanceGrade grade{"< 0.001", true};
    EXPECT_EQ(ComposeResults(fit, grade, found(21.6), false, "20"),
              "Acrophase: 6.0 h\n\r"
              "     95% CI: 5.95 to 6.05\r\n"
              "     Goodness of fit: 0.012    p < 0.001\r\n"
              "     SIGNIFICANT");
    EXPECT_EQ(ComposeResults(fit, grade, found(21.6), true, "20"),
              "Acrophase: 6.0 h\n\r"
              "     95% CI: 5.95 to 6.05\r\n"
              "     Goodness of fit: 0.012    p < 0.001\r\n"
              "     SIGNIFICANT\r\n"
              "Threshold (20%): 21.6 h");
    EXPECT_EQ(ComposeResults(fit, grade, RiseThreshold{}, true, "20"),
              "Acrophase: 6.0 h\n\r"
              "     95% CI: 5.95 to 6.05\r\n"
              "     Goodness of fit: 0.012    p < 0.001\r\n"
              "     SIGNIFICANT\r\n"
              "Threshold: can't be determined");
}

TEST(ResultsReport, NegativeFiguresAndTheVerdictNotSignificant)
{
    EXPECT_EQ(ComposeResults(fitWith(-0.3, -1.25, 0.654, 0.5), {"< 0.02", true}, {}, false, ""),
              "Acrophase: -0.3 h\n\r"
              "     95% CI: -1.25 to 0.65\r\n"
              "     Goodness of fit: 0.5    p < 0.02\r\n"
              "     SIGNIFICANT");
    EXPECT_EQ(ComposeResults(fitWith(23.996, 22, 26.5, 1), {"> 0.05", false}, {}, false, ""),
              "Acrophase: 24.0 h\n\r"
              "     95% CI: 22.0 to 26.5\r\n"
              "     Goodness of fit: 1.0    p > 0.05\r\n"
              "     NOT SIGNIFICANT");
}

TEST(ResultsReport, CriterionTextStandsTrimmedAsTyped)
{
    const PhaseFit fit = fitWith(6, 6, 6, 0);
    const SignificanceGrade grade{"< 0.001", true};
    struct Case
    {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"20", "20"}, {" 20 ", "20"}, {"\t20  ", "20"}, {"20abc", "20abc"}, {" 2 0 ", "2 0"}, {"", ""},
    };
    for (const Case& c : cases) {
        const std::string block = ComposeResults(fit, grade, found(24), true, c.typed);
        EXPECT_EQ(block.substr(block.rfind("\r\n") + 2), std::string("Threshold (") + c.shown + "%): 24.0 h")
            << '"' << c.typed << '"';
    }
}

TEST(ResultsReport, GraphCaptionNamesTheFirstPointOnlyWithoutTimeMarks)
{
    EXPECT_EQ(GraphCaption(false, 0), "First data point at 0.0 h");
    EXPECT_EQ(GraphCaption(false, 8.25), "First data point at 8.25 h");
    EXPECT_EQ(GraphCaption(false, 26.5), "First data point at 26.5 h"); // not brought into 0..24
    EXPECT_EQ(GraphCaption(false, -0.3), "First data point at -0.3 h");
    EXPECT_EQ(GraphCaption(true, 7), "");
}

} // namespace
} // namespace korvel
