#include "analysis/AnalysisRun.h"

#include "HourlyCosine.h"
#include "state/Errors.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace korvel {
namespace {

using testing::HourlyCosine;

// Rows 1 to 4 of the worked example for a given acrophase row and interval row.
std::string firstRows(const std::string& clock)
{
    return "Acrophase: " + clock + " h\n\r     95% CI: " + clock + " to " + clock
        + "\r\n     Goodness of fit: 0.0    p < 0.001\r\n     SIGNIFICANT";
}

struct RunCase
{
    const char* firstPoint;
    bool ticked;
    const char* criterion;
    std::string block;
};

void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << "first point '" << c.firstPoint << "' " << (c.ticked ? "ticked" : "unticked") << " criterion '"
         << c.criterion << "'";
}

class WorkedExample : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(WorkedExample, ComposesTheBlockByteForByte)
{
    const RunCase& c = GetParam();
    AnalysisState state = HourlyCosine();
    state.ReportHeader = "File: COSINE.TXT\n\r\n\rMean: 0.0\r\nAmplitude: 1.0\r\n";
    const AnalysisResult result
        = RunAnalysis(state, AnalysisInputsFromTexts("24", "60", c.firstPoint, c.ticked, c.criterion));
    EXPECT_EQ(result.block, c.block);
    EXPECT_EQ(result.report, state.ReportHeader + c.block);
    EXPECT_EQ(result.grade.ClassText, "< 0.001");
    EXPECT_TRUE(result.grade.Significant);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WorkedExample,
    ::testing::Values(RunCase{"0", true, "20", firstRows("6.0") + "\r\nThreshold (20%): 21.6 h"},
                      RunCase{"0", false, "20", firstRows("6.0")},
                      RunCase{"0", true, "100", firstRows("6.0") + "\r\nThreshold: can't be determined"},
                      RunCase{"0", true, "abc", firstRows("6.0") + "\r\nThreshold: can't be determined"},
                      RunCase{"0", true, " 20 ", firstRows("6.0") + "\r\nThreshold (20%): 21.6 h"},
                      RunCase{"0", true, "20abc", firstRows("6.0") + "\r\nThreshold (20abc%): 21.6 h"},
                      RunCase{"0", true, "99.9", firstRows("6.0") + "\r\nThreshold (99.9%): 5.8 h"},
                      RunCase{"8", true, "20", firstRows("14.0") + "\r\nThreshold (20%): 5.6 h"},
                      RunCase{"-6.3", false, "20", firstRows("23.7")}));

TEST(AnalysisRun, CaptionAndTickLeaveTheFitAlone)
{
    const AnalysisState state = HourlyCosine();
    const AnalysisResult ticked = RunAnalysis(state, AnalysisInputsFromTexts("24", "60", "0", true, "20"));
    const AnalysisResult unticked = RunAnalysis(state, AnalysisInputsFromTexts("24", "60", "0", false, "20"));
    EXPECT_EQ(ticked.graphCaption, "First data point at 0.0 h");
    EXPECT_EQ(ticked.fit.BestShift, unticked.fit.BestShift);
    EXPECT_EQ(ticked.fit.FitIndex, unticked.fit.FitIndex);
    EXPECT_EQ(ticked.fit.CiLow, unticked.fit.CiLow);
    // Nothing reads the threshold unticked, so it is not searched.
    EXPECT_TRUE(ticked.threshold.Found);
    EXPECT_FALSE(unticked.threshold.Found);
}

TEST(AnalysisRun, TimeMarksUseSixtyMinutesWhateverTheIntervalBoxHolds)
{
    AnalysisState state = HourlyCosine();
    state.HasTimeMarks = true;
    for (long j = 0; j < 24; ++j)
        state.TimeMarks.at(j) = static_cast<double>(j);
    for (const char* interval : {"6", "0", "abc"}) {
        const AnalysisResult result
            = RunAnalysis(state, AnalysisInputsFromTexts("24", interval, "7", true, "20"));
        EXPECT_EQ(result.fit.IntervalHours, 1.0);
        EXPECT_EQ(result.fit.SamplesPerPeriod, 24.0);
        EXPECT_EQ(result.fit.BestShift, 17.0); // the time mark itself, not a repeated sum
        EXPECT_EQ(result.graphCaption, ""); // also when the first-point box holds a value
        // The first-point box is still read: 7 + 6 = 13 h.
        EXPECT_EQ(result.block.substr(0, 20), "Acrophase: 13.0 h\n\r ");
    }
}

struct ErrorCase
{
    const char* what;
    AnalysisInputs inputs;
    std::function<void(AnalysisState&)> prepare;
    std::string reason;
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.what;
}

class Refusals : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(Refusals, ThrowTheirReason)
{
    const ErrorCase& c = GetParam();
    AnalysisState state = HourlyCosine();
    if (c.prepare)
        c.prepare(state);
    try {
        RunAnalysis(state, c.inputs);
        ADD_FAILURE() << c.what << ": no error";
    } catch (const AnalysisError& error) {
        EXPECT_EQ(std::string(error.what()), c.reason) << c.what;
    }
}

const std::string TooLong(400, '9');
const std::string Huge = "1" + std::string(308, '0');
const std::string Smallest = "0." + std::string(323, '0') + "5"; // the smallest subnormal double

// One time-marked point that lies exactly on the wave of its only candidate: every
// candidate's sum is 0.
void onePointOnTheWave(AnalysisState& state)
{
    state.HasTimeMarks = true;
    state.PointCount = 1;
    state.TimeMarks.at(0L) = 0;
    state.MinValue = -1;
    state.MaxValue = 1;
    state.MeanValue = 0;
    PhaseFit fit;
    StartFit(state, 24, 60, fit);
    state.Values.at(0L) = WaveValue(fit, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, Refusals,
    ::testing::Values(
        ErrorCase{"period 0", AnalysisInputsFromTexts("0", "60", "0", false, "20"), nullptr,
                  "period must not be 0"},
        ErrorCase{"period not a number", AnalysisInputsFromTexts("abc", "60", "0", false, "20"), nullptr,
                  "period must not be 0"},
        ErrorCase{"interval 0", AnalysisInputsFromTexts("24", "0", "0", false, "20"), nullptr,
                  "interval must not be 0"},
        ErrorCase{"no points", AnalysisInputsFromTexts("24", "60", "0", false, "20"),
                  [](AnalysisState& s) { s.PointCount = 0; }, "there are no data points"},
        ErrorCase{"less than one point", AnalysisInputsFromTexts("24", "60", "0", false, "20"),
                  [](AnalysisState& s) { s.PointCount = 0.5; }, "there are no data points"},
        ErrorCase{"too many points", AnalysisInputsFromTexts("24", "60", "0", false, "20"),
                  [](AnalysisState& s) { s.PointCount = 4802; },
                  "there are more data points than the limit of 4800"},
        ErrorCase{"equal values", AnalysisInputsFromTexts("24", "60", "0", false, "20"),
                  [](AnalysisState& s) { s.MinValue = s.MaxValue = 0.5; }, "all values are equal"},
        ErrorCase{"every shift fits", AnalysisInputsFromTexts("24", "60", "0", false, "20"),
                  onePointOnTheWave, "all time marks are equal"},
        ErrorCase{"all marks equal", AnalysisInputsFromTexts("24", "60", "0", false, "20"),
                  [](AnalysisState& s) {
                      s.HasTimeMarks = true;
                      for (long j = 0; j < 24; ++j)
                          s.TimeMarks.at(j) = 5;
                  },
                  "all time marks are equal"},
        ErrorCase{"sums overflow", AnalysisInputsFromTexts("24", "60", "0", false, "20"),
                  [](AnalysisState& s) {
                      s.MinValue = -1e300;
                      s.MaxValue = 1e300;
                  },
                  "the fit is undefined: the sums of squares are not finite"},
        // Figures so small that their quotient underflows to 0.
        ErrorCase{"interval vanishes", AnalysisInputsFromTexts("24", Smallest, "0", false, "20"), nullptr,
                  "interval must not be 0"},
        ErrorCase{"period vanishes", AnalysisInputsFromTexts(Smallest, "600000", "0", false, "20"), nullptr,
                  "period must not be 0"},
        ErrorCase{"period too long", AnalysisInputsFromTexts(TooLong, "60", "0", false, "20"), nullptr,
                  "period is too large"},
        ErrorCase{"interval too long", AnalysisInputsFromTexts("24", TooLong, "0", false, "20"), nullptr,
                  "interval is too large"},
        ErrorCase{"first point too long", AnalysisInputsFromTexts("24", "60", TooLong, false, "20"), nullptr,
                  "first data point is too large"},
        ErrorCase{"first point too long below 0",
                  AnalysisInputsFromTexts("24", "60", "-" + TooLong, false, "20"), nullptr,
                  "first data point is too large"},
        ErrorCase{"first point NaN",
                  AnalysisInputs{24, 60, std::numeric_limits<double>::quiet_NaN(), false, 20, "20"}, nullptr,
                  "first data point is not a number"},
        ErrorCase{"criterion too long", AnalysisInputsFromTexts("24", "60", "0", true, TooLong), nullptr,
                  "criterion is too large"},
        ErrorCase{"cycle too long", AnalysisInputsFromTexts("100001", "60", "0", false, "20"), nullptr,
                  "one cycle spans more than 100000 samples; check the period and the interval"},
        ErrorCase{"cycle too dense", AnalysisInputsFromTexts("24", "0.01", "0", false, "20"), nullptr,
                  "one cycle spans more than 100000 samples; check the period and the interval"},
        // A period of -1e308 hours puts the acrophase 1e308 h before the first point.
        ErrorCase{"negative cycle too long",
                  AnalysisInputsFromTexts("-" + Huge, "60", "-" + Huge, false, "20"), nullptr,
                  "one cycle spans more than 100000 samples; check the period and the interval"}));

// The window leads a refusal back to the box of the figure it names.
TEST(AnalysisRun, RefusalsNameTheFigureToCorrect)
{
    const struct
    {
        AnalysisInputs inputs;
        RefusedFigure figure;
    } cases[] = {
        {AnalysisInputsFromTexts("0", "60", "0", false, "20"), RefusedFigure::Period},
        {AnalysisInputsFromTexts(Smallest, "600000", "0", false, "20"), RefusedFigure::Period},
        {AnalysisInputsFromTexts(TooLong, "60", "0", false, "20"), RefusedFigure::Period},
        {AnalysisInputsFromTexts("24", "0", "0", false, "20"), RefusedFigure::Interval},
        {AnalysisInputsFromTexts("24", Smallest, "0", false, "20"), RefusedFigure::Interval},
        {AnalysisInputsFromTexts("24", "0.01", "0", false, "20"), RefusedFigure::SamplesPerPeriod},
        {AnalysisInputsFromTexts("24", "60", TooLong, false, "20"), RefusedFigure::FirstPoint},
        {AnalysisInputsFromTexts("24", "60", "0", true, TooLong), RefusedFigure::Criterion},
        {AnalysisInputsFromTexts("-" + Huge, "60", "-" + Huge, false, "20"), RefusedFigure::SamplesPerPeriod},
    };
    const AnalysisState state = HourlyCosine();
    for (const auto& c : cases) {
        try {
            RunAnalysis(state, c.inputs);
            ADD_FAILURE() << c.inputs.periodHours << ": no error";
        } catch (const AnalysisError& error) {
            EXPECT_EQ(error.figure(), c.figure) << error.what();
        }
    }
}

TEST(AnalysisRun, AcceptsTheLongestWalkableCycleAndAnUntickedOverlongCriterion)
{
    const AnalysisState state = HourlyCosine();
    EXPECT_NO_THROW(RunAnalysis(
        state, AnalysisInputsFromTexts("10000", "6", "0", false, "20"))); // exactly 100000 samples
    const AnalysisResult result
        = RunAnalysis(state, AnalysisInputsFromTexts("24", "60", "0", false, TooLong));
    EXPECT_EQ(result.block, firstRows("6.0"));
}

} // namespace
} // namespace korvel
