#include "pipeline/TableSeries.h"

#include "../input/ReaderTestFiles.h"
#include "analysis/Cosinor.h"
#include "input/MultiCycleReader.h"
#include "input/TableReader.h"
#include "pipeline/MethodReading.h"
#include "state/NumberFormat.h"
#include "state/TypedNumber.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace korvel {
namespace {

using test::TempFile;

std::vector<TableSeries> collect(const std::string& path, const TableSeriesPlan& plan = {},
                                 const TableOptions& options = {})
{
    TableSeriesCollector collector(plan);
    const TableSummary summary = ReadTable(path, options, collector);
    return collector.finish(summary, "T.CSV");
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Reference figures from numpy.linalg.lstsq on the 40 non-missing values of gaps.csv
// at t = 7 h 20 min + the minutes since 07:20 of the first day (numpy 1.26, once):
// coefficients, RSS 66.46169913150365, TSS 867.9352774999999, (X'X)^-1 of the mesor
// 0.02574656365485206.
TEST(TableSeries, CosinorOfATableWithGapsMatchesAnIndependentFit)
{
    const auto series = collect(std::string(KORVEL_TEST_DATA) + "/tables/gaps.csv");
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].values, 40);
    EXPECT_EQ(series[0].missing, 3);
    EXPECT_EQ(series[0].methodNotRun, "not evenly spaced");
    const CosinorFit fit = FitCosinorFromMoments(series[0].cosinor, 24);
    ASSERT_TRUE(fit.determined()) << fit.undeterminedReason;
    EXPECT_EQ(fit.n, 40);
    const auto near = [](double actual, double expected, double relative = 1e-10) {
        EXPECT_NEAR(actual, expected, relative * std::abs(expected)) << expected;
    };
    near(fit.coefficients.mesor, 50.03234505144835);
    near(fit.coefficients.beta, -3.368389037822661);
    near(fit.coefficients.gamma, -4.883144538555431);
    near(*fit.residualSd, std::sqrt(66.46169913150365 / 37));
    near(*fit.percentRhythm, 100 * (1 - 66.46169913150365 / 867.9352774999999));
    const double s2 = 66.46169913150365 / 37;
    near(fit.mesorInterval.second - fit.coefficients.mesor,
         TCritical95(37) * std::sqrt(s2 * 0.02574656365485206));
}

// The running sums and the fit of the kept values agree on every figure.
TEST(TableSeries, CosinorFromTheSumsIsTheFitOfTheValues)
{
    const std::string path = std::string(KORVEL_TEST_DATA) + "/tables/gaps.csv";
    struct Keep : TableSink
    {
        void begin(const TableLayout& layout) override { first = layout.firstClockHours; }
        void row(double elapsedHours, const double* values) override
        {
            if (!std::isnan(values[0])) {
                hours.push_back(first + elapsedHours);
                y.push_back(values[0]);
            }
        }
        double first = 0;
        std::vector<double> hours, y;
    } keep;
    ReadTable(path, {}, keep);
    for (const double period : {24.0, 12.0, 7.5}) {
        const CosinorFit kept = FitCosinor(keep.hours, keep.y, period);
        const CosinorFit summed = FitCosinorFromMoments(
            collect(path, {ParseTypedNumber(NumberText(period)), false, std::nullopt, 0})[0].cosinor, period);
        ASSERT_TRUE(kept.determined() && summed.determined());
        const auto same = [](double a, double b) { EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::abs(b))); };
        same(summed.coefficients.mesor, kept.coefficients.mesor);
        same(summed.amplitude, kept.amplitude);
        same(summed.acrophaseHours, kept.acrophaseHours);
        same(summed.amplitudeInterval.first, kept.amplitudeInterval.first);
        same(summed.amplitudeInterval.second, kept.amplitudeInterval.second);
        same(summed.mesorInterval.first, kept.mesorInterval.first);
        same(summed.f, kept.f);
        same(summed.p, kept.p);
        same(*summed.residualSd, *kept.residualSd);
        ASSERT_EQ(summed.acrophaseInterval.has_value(), kept.acrophaseInterval.has_value());
        if (kept.acrophaseInterval) {
            same(summed.acrophaseInterval->first, kept.acrophaseInterval->first);
            same(summed.acrophaseInterval->second, kept.acrophaseInterval->second);
        }
    }
}

TEST(TableSeries, AnOffsetCommonToAllValuesLeavesTheFitAsItIs)
{
    std::string plain = "time,v\n";
    std::string shifted = "time,v\n";
    for (int i = 0; i < 50; ++i) {
        const double v = std::round(256 * 10 * std::cos(0.7 * i) + 30 * i) / 256;
        const std::string clock = std::to_string(i / 2 % 24) + (i % 2 ? ":30" : ":00");
        char text[64];
        std::snprintf(text, sizeof text, "%.10f", v);
        plain += clock + "," + text + "\n";
        std::snprintf(text, sizeof text, "%.10f", v + 1e8);
        shifted += clock + "," + text + "\n";
    }
    const TempFile a(plain);
    const TempFile b(shifted);
    const CosinorFit p = FitCosinorFromMoments(collect(a.path())[0].cosinor, 24);
    const CosinorFit q = FitCosinorFromMoments(collect(b.path())[0].cosinor, 24);
    EXPECT_TRUE(sameBits(p.amplitude, q.amplitude) && sameBits(p.acrophaseHours, q.acrophaseHours)
                && sameBits(p.f, q.f) && sameBits(p.p, q.p));
    EXPECT_NEAR(q.coefficients.mesor - 1e8, p.coefficients.mesor, 1e-7);
}

TEST(TableSeries, UndeterminedCosinorsSayWhy)
{
    const TempFile few("time,v\n1:00,1\n2:00,2\n3:00,1\n");
    EXPECT_EQ(FitCosinorFromMoments(collect(few.path())[0].cosinor, 24).undeterminedReason,
              "fewer than 4 values");
    const TempFile flat("time,v\n1:00,5\n2:00,5\n3:00,5\n4:00,5\n5:00,5\n");
    EXPECT_EQ(FitCosinorFromMoments(collect(flat.path())[0].cosinor, 24).undeterminedReason,
              "all values are equal");
    // Every day at the same hour: one phase of a 24-hour period.
    const TempFile onePhase("time,v\n2024-01-01T08:00,1\n2024-01-02T08:00,2\n2024-01-03T08:00,4\n"
                            "2024-01-04T08:00,3\n");
    EXPECT_EQ(FitCosinorFromMoments(collect(onePhase.path())[0].cosinor, 24).undeterminedReason,
              "the times cover fewer than 3 distinct phases of the period");
}

// Writes rows every 10 minutes from 2024-03-30 06:00 (across the change to summer
// time in Europe, which a table of local clock times without offsets does not see).
std::string evenTable(const std::vector<std::string>& values)
{
    std::string text = "time;a\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const long minutes = 6 * 60 + static_cast<long>(i) * 10;
        char stamp[64];
        const long day = minutes / 1440;
        std::snprintf(stamp, sizeof stamp, "2024-%02ld-%02ld %02ld:%02ld", day < 2 ? 3L : 4L,
                      day < 2 ? 30 + day : day - 1, minutes / 60 % 24, minutes % 60);
        text += std::string(stamp) + ";" + values[i] + "\n";
    }
    return text;
}

std::vector<std::string> cosineValues(long n)
{
    std::vector<std::string> values;
    for (long i = 0; i < n; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", 37 + 0.4 * std::cos(i * 0.0436) + 0.001 * (i % 7));
        values.push_back(text);
    }
    return values;
}

struct Equivalence
{
    const char* name;
    bool cyclesGiven;
    std::optional<double> cycles; // --average, none when not given
    double skip;
    double plainCycles; // what the averaging reader is given
};

void PrintTo(const Equivalence& c, std::ostream* os)
{
    *os << c.name;
}

class TableSeriesEquivalence : public testing::TestWithParam<Equivalence>
{
};

// 3.5 days at 10 minutes (144 a cycle): three whole cycles, a missing value in the
// half cycle after them.
TEST_P(TableSeriesEquivalence, PhaseSearchInputIsTheAveragingReadersToTheBit)
{
    const Equivalence& c = GetParam();
    std::vector<std::string> values = cosineValues(504);
    values[470] = "NA";
    const TempFile table(evenTable(values));
    const auto series = collect(table.path(), {24, c.cyclesGiven, c.cycles, c.skip});
    ASSERT_EQ(series.size(), 1u);
    ASSERT_TRUE(series[0].method) << series[0].methodNotRun;
    const TableMethodInput& method = *series[0].method;
    EXPECT_EQ(method.spacingMinutes, 10);
    EXPECT_EQ(method.firstPointHours, 6);

    std::string plain;
    for (std::size_t i = 0; i < 432; ++i)
        plain += values[i] + "\n";
    const TempFile file(plain);
    AnalysisState state;
    state.DataSource = DataSource::Disk;
    state.DataFilePath = file.path();
    ReadingResult reading
        = MultiCycleReader(state, {24, method.spacingMinutes, c.plainCycles, c.skip, "T.CSV:A"});
    ASSERT_EQ(reading.outcome, ReadOutcome::Completed);
    // Both hand on the same averaged cycle, raw, which the method then standardises.
    ASSERT_TRUE(method.recording && reading.recording);
    EXPECT_EQ(method.recording->name, "T.CSV:a");
    EXPECT_EQ(method.recording->spacingHours, reading.recording->spacingHours);
    ASSERT_EQ(method.recording->values.size(), reading.recording->values.size());
    for (std::size_t j = 0; j < reading.recording->values.size(); ++j)
        ASSERT_TRUE(sameBits(method.recording->values[j], reading.recording->values[j])) << j;
    PrepareMethodFromReading(reading, state);
    EXPECT_EQ(method.cycles, std::floor(c.plainCycles)); // the whole cycles averaged
    EXPECT_EQ(method.state->PointCount, state.PointCount);
    EXPECT_EQ(method.state->ReportHeader, state.ReportHeader);
    EXPECT_EQ(method.texts.mean, reading.summaryTexts->mean);
    for (long j = 0; j < 144; ++j)
        ASSERT_TRUE(sameBits(method.state->Values.at(j), state.Values.at(j))) << j;
    EXPECT_TRUE(sameBits(method.state->MinValue, state.MinValue)
                && sameBits(method.state->MaxValue, state.MaxValue));
    EXPECT_EQ(method.valuesUsed, 144 * static_cast<long>(c.plainCycles));
}

INSTANTIATE_TEST_SUITE_P(Cycles, TableSeriesEquivalence,
                         testing::Values(Equivalence{"EveryWholeCycle", false, std::nullopt, 0, 3},
                                         Equivalence{"SkipOne", true, std::nullopt, 1, 2},
                                         Equivalence{"AverageTwoAndAHalf", true, 2.5, 0, 2.5}));

TEST(TableSeries, CosinorWithCyclesGivenUsesTheAveragedCycles)
{
    const TempFile table(evenTable(cosineValues(504)));
    const auto whole = collect(table.path());
    const auto skipped = collect(table.path(), {24, true, std::nullopt, 1});
    EXPECT_EQ(whole[0].cosinor.n, 504);
    EXPECT_EQ(skipped[0].cosinor.n, 288); // cycles 2 and 3; the half cycle after them is not used
}

struct NotRun
{
    const char* name;
    std::vector<std::string> values; // every 10 minutes
    TableSeriesPlan plan;
    std::string reason;
    std::string tableText = {}; // instead of values
};

void PrintTo(const NotRun& c, std::ostream* os)
{
    *os << c.name;
}

class TableSeriesNotRun : public testing::TestWithParam<NotRun>
{
};

TEST_P(TableSeriesNotRun, SaysWhy)
{
    const NotRun& c = GetParam();
    const TempFile table(c.tableText.empty() ? evenTable(c.values) : c.tableText);
    const auto series = collect(table.path(), c.plan);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_FALSE(series[0].method);
    EXPECT_EQ(series[0].methodNotRun, c.reason);
}

std::vector<std::string> withMissing(std::vector<std::string> values, std::vector<std::size_t> at)
{
    for (const std::size_t i : at)
        values[i] = "";
    return values;
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, TableSeriesNotRun,
    testing::Values(NotRun{"LessThanOneCycle", cosineValues(143), {}, "less than one cycle"},
                    NotRun{"OneRow", cosineValues(1), {}, "less than one cycle"},
                    NotRun{"FewerCyclesThanAsked", cosineValues(300), {24, true, 3, 0}, "less than 3 cycles"},
                    NotRun{"NothingAfterTheSkipped",
                           cosineValues(300),
                           {24, true, std::nullopt, 2},
                           "less than one cycle after 2 skipped"},
                    NotRun{"MissingInTheAveragedCycles",
                           withMissing(cosineValues(300), {3, 200, 201}),
                           {},
                           "3 missing values"},
                    NotRun{"OneMissing", withMissing(cosineValues(144), {0}), {}, "1 missing value"},
                    NotRun{"TooManyPointsACycle",
                           cosineValues(10),
                           {1000, false, std::nullopt, 0},
                           "more than 4800 values a cycle"},
                    NotRun{"AllEqual", std::vector<std::string>(150, "5"), {}, "all values are equal"},
                    NotRun{"Uneven",
                           {},
                           {1, false, std::nullopt, 0},
                           "not evenly spaced",
                           "time,v\n00:00,1\n00:10,2\n00:22,3\n00:30,4\n00:40,5\n00:50,6\n01:00,7\n"}));

TEST(TableSeries, UnevenStepsAfterTheAveragedSpanDoNotMatter)
{
    // Period 1 h at 10 min: one whole cycle of 6 rows, then a step of 12 minutes.
    const TempFile table("time,v\n00:00,1\n00:10,2\n00:20,3\n00:30,4\n00:40,5\n00:50,6\n01:02,7\n");
    const auto series = collect(table.path(), {1, true, 1, 0});
    EXPECT_TRUE(series[0].method) << series[0].methodNotRun;
}

} // namespace
} // namespace korvel
