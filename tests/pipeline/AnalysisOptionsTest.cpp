#include "pipeline/AnalysisOptions.h"

#include "state/NumberFormat.h"
#include "state/TypedNumber.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace korvel {
namespace {

// A number handed over by a program must reach the analysis as the very double.
TEST(PlainRoundTripText, ReadsBackAsTheSameDoubleWithoutAnExponent)
{
    for (const double value : {24.0, 0.1, 1e-5, 23.999999999999996, -7.25, 1e300, 5e-324}) {
        const std::string text = PlainRoundTripText(value);
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
        EXPECT_EQ(ParseTypedNumber(text), value) << text;
    }
    EXPECT_EQ(PlainRoundTripText(24), "24");
    EXPECT_EQ(PlainRoundTripText(1e-5), "0.00001");
}

struct OptionCase
{
    std::string name;
    double value;
    std::string fault;
};

class NumericOptionValue : public testing::TestWithParam<OptionCase>
{
};

TEST_P(NumericOptionValue, IsCheckedLikeTheCommandLine)
{
    AnalysisOptions options;
    EXPECT_EQ(SetNumericOption(options, GetParam().name, GetParam().value), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumericOptionValue,
    testing::Values(
        OptionCase{"period", 12.5, ""}, OptionCase{"period", 0, "period must be above 0, not 0"},
        OptionCase{"spacing", -1, "spacing must be above 0, not -1"},
        OptionCase{"average", 0.5, "average must be 1 or more, not 0.5"},
        OptionCase{"skip", -2, "skip must be 0 or more, not -2"}, OptionCase{"first_point", 23.5, ""},
        OptionCase{"first_point", 24, "first_point must be a clock time from 0 to below 24, not 24"},
        OptionCase{"threshold", std::numeric_limits<double>::quiet_NaN(), "threshold is not a finite number"},
        OptionCase{"period", std::numeric_limits<double>::infinity(), "period is not a finite number"},
        OptionCase{"cycles", 2, "unknown option cycles"}));

TEST(NumericOptionValue, SetsTheNumberAndWhatGivingItMeans)
{
    AnalysisOptions options;
    EXPECT_EQ(SetNumericOption(options, "skip", 1), "");
    EXPECT_EQ(options.skipped, 1);
    EXPECT_TRUE(options.multiCycle);
    EXPECT_EQ(SetNumericOption(options, "threshold", 37.5), "");
    EXPECT_EQ(options.criterionPercent, 37.5);
    EXPECT_EQ(options.criterionText, "37.5");
    EXPECT_TRUE(options.thresholdTicked);
    options.timeMarks = true;
    EXPECT_EQ(CombinationFault(options), "This option is not available for files containing time units.");
}

} // namespace
} // namespace korvel
