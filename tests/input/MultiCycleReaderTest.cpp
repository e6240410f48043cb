#include "input/MultiCycleReader.h"

#include "input/HeldFields.h"
#include "pipeline/MethodReading.h"
#include "ReaderTestFiles.h"
#include "state/TypedNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace korvel {
namespace {

// The reading with the method's first step on what it read, as the window and the
// command line run them.
ReadingResult PreparedMultiCycleReader(AnalysisState& state, const MultiCycleInput& input,
                                       const FieldOpener& open = {})
{
    ReadingResult result = open ? MultiCycleReader(state, input, open) : MultiCycleReader(state, input);
    PrepareMethodFromReading(result, state);
    return result;
}

using test::lines;
using test::ramp;
using test::readerFixture;
using test::TempFile;

constexpr double Untouched = -777; // marks elements a run must not write

std::unique_ptr<AnalysisState> diskState(const std::string& path)
{
    auto state = std::make_unique<AnalysisState>();
    state->DataSource = DataSource::Disk;
    state->DataFilePath = path;
    state->ReportHeader = "earlier header";
    state->CycleMode = CycleMode::SeveralCycles;
    state->SameParameters = true;
    for (long i = 0; i <= MaxPoints; ++i) {
        state->Values.at(i) = Untouched;
        state->TimeMarks.at(i) = Untouched;
    }
    return state;
}

MultiCycleInput input(const std::string& period, const std::string& spacing, const std::string& cycles,
                      const std::string& skip)
{
    // The figures as the window reads them from its boxes.
    return {ParseTypedNumber(period), ParseTypedNumber(spacing), ParseTypedNumber(cycles),
            ParseTypedNumber(skip), "cycles.txt"};
}

std::string failureText(const ReadingResult& result)
{
    return result.error ? result.error->what() : "";
}

TEST(MultiCycleReader, WorkedExample)
{
    // Three cycles of four values: means 10, 12, 14; half ranges 4, 5, 6.
    auto state = diskState(readerFixture("worked_example.txt"));
    const ReadingResult result = PreparedMultiCycleReader(*state, input("4", "60", "3", "0"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << failureText(result);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(state->ReportHeader,
              "File: CYCLES.TXT\n\r\n\r"
              "Mean: 12.0\r\n"
              "     95% CI: 8.799 to 15.201\r\n"
              "Amplitude: 5.0\r\n"
              "     95% CI: 3.4 to 6.6\r\n");
    ASSERT_TRUE(result.summaryTexts);
    EXPECT_EQ(result.summaryTexts->mean, "12.0");
    EXPECT_EQ(result.summaryTexts->amplitude, "5.0");
    ASSERT_TRUE(result.summary && result.summary->meanInterval && result.summary->amplitudeInterval);
    EXPECT_NEAR(result.summary->meanInterval->first, 12 - 1.96 * std::sqrt(8.0 / 3), 1e-12);
    EXPECT_NEAR(result.summary->amplitudeInterval->second, 5 + 1.96 * std::sqrt(2.0 / 3), 1e-12);
    EXPECT_EQ(state->PointCount, 4);
    EXPECT_EQ(state->MeanValue, 0);
    EXPECT_EQ(state->CycleMode, CycleMode::SeveralCycles);
    EXPECT_TRUE(state->SameParameters);
    EXPECT_EQ(state->TimeMarks.at(0L), Untouched);
    // The average cycle 7, 17, 12, 12 standardised (mean 12, sd sqrt(12.5)).
    const double sd = std::sqrt(12.5);
    const std::vector<double> expected{-5 / sd, 5 / sd, 0, 0};
    for (long j = 0; j < 4; ++j)
        EXPECT_NEAR(state->Values.at(j), expected[static_cast<std::size_t>(j)], 1e-12) << j;
    EXPECT_NEAR(state->MinValue, -5 / sd, 1e-12);
    EXPECT_NEAR(state->MaxValue, 5 / sd, 1e-12);
    // Cleared beyond the cycle.
    EXPECT_EQ(state->Values.at(4L), 0);
    EXPECT_EQ(state->Values.at(4800L), 0);
}

// The worked example shifted by a large offset: the spread of the cycle means and the
// standardised cycle are those of the unshifted file (the one-pass sums of squares of
// the means lose every digit at 1e12).
TEST(MultiCycleReader, LargeOffsetKeepsTheSpreads)
{
    const std::vector<double> raw{6, 14, 10, 10, 7, 17, 12, 12, 8, 20, 14, 14};
    for (const double offset : {1e8, 1e12}) {
        std::vector<double> shifted = raw;
        for (double& v : shifted)
            v += offset;
        const TempFile file(lines(shifted));
        auto state = diskState(file.path());
        const ReadingResult result = PreparedMultiCycleReader(*state, input("4", "60", "3", "0"));
        ASSERT_EQ(result.outcome, ReadOutcome::Completed) << failureText(result);
        const ReadingSummary& s = *result.summary;
        EXPECT_EQ(s.mean, 12 + offset);
        EXPECT_NEAR(s.meanInterval->first - offset, 12 - 1.96 * std::sqrt(8.0 / 3), 1e-12 * offset);
        EXPECT_NEAR(s.meanInterval->second - offset, 12 + 1.96 * std::sqrt(8.0 / 3), 1e-12 * offset);
        EXPECT_NEAR(s.amplitudeInterval->first, 5 - 1.96 * std::sqrt(2.0 / 3), 1e-12);
        const double sd = std::sqrt(12.5);
        EXPECT_NEAR(state->Values.at(0L), -5 / sd, 1e-12) << offset;
        EXPECT_NEAR(state->Values.at(1L), 5 / sd, 1e-12) << offset;
    }
}

// Cycle means whose squares overflow: the interval cannot be given, the reading fails
// and says why.
TEST(MultiCycleReader, SpreadThatOverflowsFailsTheReading)
{
    const TempFile file(lines({1e160, 1, 2, 3, -1e160, 1, 2, 3}));
    auto state = diskState(file.path());
    const ReadingResult result = PreparedMultiCycleReader(*state, input("4", "60", "2", "0"));
    EXPECT_EQ(result.outcome, ReadOutcome::FatalDataError);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->reason(), "the 95% interval of the mean overflows");
    EXPECT_FALSE(result.summary);
}

// The averaged cycle is handed on raw, evenly spaced; the sink takes every value averaged.
TEST(MultiCycleReader, HandsOnTheAveragedCycleAsARecording)
{
    struct Kept : TimedValueSink
    {
        std::vector<double> hours;
        void add(double h, double) override { hours.push_back(h); }
    } kept;
    auto state = diskState(readerFixture("hourly_72.txt"));
    MultiCycleInput request = input("24", "60", "2", "1");
    request.valueSink = &kept;
    const ReadingResult result = MultiCycleReader(*state, request);
    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << failureText(result);
    ASSERT_TRUE(result.recording);
    const Recording& cycle = *result.recording;
    EXPECT_EQ(cycle.name, "cycles.txt");
    ASSERT_EQ(cycle.values.size(), 24u);
    EXPECT_EQ(cycle.values.front(), (25.0 + 49.0) / 2);
    EXPECT_EQ(cycle.values.back(), (48.0 + 72.0) / 2);
    EXPECT_EQ(cycle.spacingHours, 1.0);
    EXPECT_EQ(cycle.metadata,
              (std::vector<std::pair<std::string, std::string>>{{"cycles averaged", "2"},
                                                                {"cycles skipped", "1"}}));
    EXPECT_EQ(kept.hours.size(), 48u);
    EXPECT_EQ(kept.hours.front(), 24.0);
}

TEST(MultiCycleReader, SkipsThenAveragesPointByPoint)
{
    // Hourly values 1..72: cycle 1 skipped, 25..48 averaged with 49..72.
    auto state = diskState(readerFixture("hourly_72.txt"));
    const ReadingResult result = PreparedMultiCycleReader(*state, input("24", "60", "2", "1"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << failureText(result);
    EXPECT_EQ(state->PointCount, 24);
    // Per-cycle means 36.5 and 60.5 (sd 12), half ranges both 11.5 (sd 0).
    EXPECT_EQ(state->ReportHeader,
              "File: CYCLES.TXT\n\r\n\r"
              "Mean: 48.5\r\n"
              "     95% CI: 24.98 to 72.02\r\n"
              "Amplitude: 11.5\r\n"
              "     95% CI: 11.5 to 11.5\r\n");
    // The averages 37, 38, ..., 60 standardised: a ramp of step 1 around 48.5.
    const double sd = std::sqrt((24.0 * 24 - 1) / 12);
    for (long j = 0; j < 24; ++j)
        ASSERT_NEAR(state->Values.at(j), (37 + j - 48.5) / sd, 1e-12) << j;
}

TEST(MultiCycleReader, OneCycleHasNoIntervals)
{
    auto state = diskState(readerFixture("hourly_72.txt"));
    const ReadingResult result = PreparedMultiCycleReader(*state, input("24", "60", "1", "0"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << failureText(result);
    EXPECT_EQ(state->ReportHeader, "File: CYCLES.TXT\n\r\n\rMean: 12.5\r\nAmplitude: 11.5\r\n");
    EXPECT_FALSE(result.summary->meanInterval);
    EXPECT_FALSE(result.summary->amplitudeInterval);
}

TEST(MultiCycleReader, FractionalPointCountKeepsItsFraction)
{
    // 24 h at 7 min: cycles of 205 values; every division uses 205.714...
    const double n = 1440.0 / 7;
    std::vector<double> values;
    for (int i = 0; i < 410; ++i)
        values.push_back((i * 37) % 101);
    // Junk where a 206-value cycle would read: it must never be reached.
    const TempFile file(lines(values) + "junk\n");
    auto state = diskState(file.path());
    const ReadingResult result = PreparedMultiCycleReader(*state, input("24", "7", "2", "0"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << failureText(result);
    EXPECT_EQ(state->PointCount, n);

    const double sum1 = std::accumulate(values.begin(), values.begin() + 205, 0.0);
    const double sum2 = std::accumulate(values.begin() + 205, values.end(), 0.0);
    EXPECT_DOUBLE_EQ(result.summary->mean, (sum1 / n + sum2 / n) / 2);

    // Standardised with n = 205.714...: the mean and variance divide by n over 205 values.
    double s1 = 0;
    double s2 = 0;
    for (int j = 0; j < 205; ++j) {
        const double average
            = (values[static_cast<std::size_t>(j)] + values[static_cast<std::size_t>(j) + 205]) / 2;
        s1 += average;
        s2 += average * average;
    }
    const double sd = std::sqrt((s2 - s1 * s1 / n) / n);
    const double first = (values[0] + values[205]) / 2;
    EXPECT_NEAR(state->Values.at(0L), (first - s1 / n) / sd, 1e-12);
    EXPECT_EQ(state->Values.at(205L), 0);
}

TEST(MultiCycleReader, FractionalCycleCountsReadAndDivideByTheirWholeCycles)
{
    // C = 2.5, K = 0.5: no cycle skipped, two cycles read (the third is junk), every
    // division by 2. Means 2 and 7, half ranges 1 and 2.
    const TempFile file(lines({1, 3, 5, 9}) + "x\nx\n");
    auto state = diskState(file.path());
    const ReadingResult result = PreparedMultiCycleReader(*state, input("2", "60", "2.5", "0.5"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << failureText(result);
    EXPECT_EQ(result.summary->mean, 4.5);
    EXPECT_EQ(result.summary->amplitude, 1.5);
    ASSERT_TRUE(result.summary->meanInterval);
    EXPECT_DOUBLE_EQ(result.summary->meanInterval->first, 4.5 - 1.96 * 2.5);
    EXPECT_DOUBLE_EQ(result.summary->amplitudeInterval->second, 1.5 + 1.96 * 0.5);

    // C = 1.5 averages one cycle, with no intervals: the cycle's own mean, not 1/1.5 of it.
    auto one = diskState(file.path());
    const ReadingResult single = PreparedMultiCycleReader(*one, input("2", "60", "1.5", "1.9"));
    ASSERT_EQ(single.outcome, ReadOutcome::Completed) << failureText(single);
    EXPECT_EQ(single.summary->mean, 7);
    EXPECT_EQ(single.summary->amplitude, 2);
    EXPECT_FALSE(single.summary->meanInterval);
    EXPECT_EQ(one->ReportHeader, "File: CYCLES.TXT\n\r\n\rMean: 7.0\r\nAmplitude: 2.0\r\n");
}

TEST(MultiCycleReader, IdenticalCyclesCollapseTheIntervals)
{
    // Three cycles 0, 0.2: mean and half range 0.1 each time, whose sums leave a
    // variance just below 0 by rounding.
    const TempFile file(lines({0, 0.2, 0, 0.2, 0, 0.2}));
    auto state = diskState(file.path());
    const ReadingResult result = PreparedMultiCycleReader(*state, input("2", "60", "3", "0"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << failureText(result);
    const ReadingSummary& s = *result.summary;
    EXPECT_EQ(s.meanInterval, std::pair(s.mean, s.mean));
    EXPECT_EQ(s.amplitudeInterval, std::pair(s.amplitude, s.amplitude));
    EXPECT_EQ(state->ReportHeader,
              "File: CYCLES.TXT\n\r\n\r"
              "Mean: 0.1\r\n"
              "     95% CI: 0.1 to 0.1\r\n"
              "Amplitude: 0.1\r\n"
              "     95% CI: 0.1 to 0.1\r\n");
}

TEST(MultiCycleReader, ManyCyclesStream)
{
    // 2000 cycles of 240 values over many read blocks.
    constexpr int Cycles = 2000;
    std::string content;
    double expectedMean = 0;
    for (int k = 0; k < Cycles; ++k) {
        for (int j = 0; j < 240; ++j) {
            const double v = 100 + 10 * std::sin(j * 0.0261799) + k % 7;
            content += std::to_string(v) + "\n";
        }
    }
    const TempFile file(content);
    auto state = diskState(file.path());
    const ReadingResult result
        = PreparedMultiCycleReader(*state, input("24", "6", std::to_string(Cycles), "0"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << failureText(result);
    for (int k = 0; k < Cycles; ++k)
        expectedMean += 100 + k % 7;
    expectedMean /= Cycles;
    EXPECT_NEAR(result.summary->mean, expectedMean, 1e-3);
    EXPECT_NEAR(result.summary->amplitude, 10, 1e-3);
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The file's values taken as they are converted, and the same numbers handed over in
// memory (added after each chunk is read), give the same figures to the last bit; a bad
// field leaves the sums of the cycles before its own, whichever way.
TEST(MultiCycleReader, FileAndHeldNumbersGiveTheSameBits)
{
    std::mt19937_64 random{5};
    const std::vector<const char*> formats
        = {"%.4f", "%.4f", "%.4f", "%.2f", "%.0f", "%.6e", "%.12f", "-%.3f"};
    std::string content;
    std::vector<double> numbers;
    for (int i = 0; i < 240 * 30; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, formats[random() % formats.size()],
                      60 + static_cast<double>(random() % 800000) / 10000.0);
        content += text;
        content += (random() % 3 == 0) ? "\n" : "\r\n";
        double value = 0;
        std::from_chars(text, text + std::strlen(text), value);
        numbers.push_back(value);
    }
    for (const bool bad : {false, true}) {
        SCOPED_TRACE(bad ? "a bad field in cycle 21" : "all good");
        std::string fileContent = content;
        if (bad) {
            std::size_t line = 0;
            std::size_t at = 0;
            while (line < 240 * 20 + 17)
                at = fileContent.find('\n', at) + 1, ++line;
            fileContent.insert(at, "12x4\n");
        }
        const TempFile file(fileContent);
        auto fromFile = diskState(file.path());
        const ReadingResult readFromFile = PreparedMultiCycleReader(*fromFile, input("24", "6", "30", "0"));
        auto held = diskState(file.path());
        const std::size_t heldCount = bad ? 240 * 20 : numbers.size(); // the cycles before the bad one
        const ReadingResult readHeld = PreparedMultiCycleReader(*held, input("24", "6", "30", "0"), [&] {
            return std::make_unique<HeldFields>(std::span<const double>(numbers.data(), heldCount));
        });
        ASSERT_EQ(readFromFile.outcome, bad ? ReadOutcome::FatalDataError : ReadOutcome::Completed)
            << failureText(readFromFile);
        ASSERT_EQ(readHeld.outcome, bad ? ReadOutcome::TooFewPoints : ReadOutcome::Completed);
        for (long j = 0; j < 240; ++j)
            ASSERT_TRUE(sameBits(fromFile->Values.at(j), held->Values.at(j))) << "position " << j;
        EXPECT_TRUE(sameBits(fromFile->MaxValue, held->MaxValue));
        EXPECT_TRUE(sameBits(fromFile->MinValue, held->MinValue));
        if (!bad) {
            EXPECT_TRUE(sameBits(readFromFile.summary->mean, readHeld.summary->mean));
            EXPECT_TRUE(sameBits(readFromFile.summary->amplitude, readHeld.summary->amplitude));
            EXPECT_TRUE(
                sameBits(readFromFile.summary->meanInterval->second, readHeld.summary->meanInterval->second));
            EXPECT_TRUE(sameBits(readFromFile.summary->amplitudeInterval->first,
                                 readHeld.summary->amplitudeInterval->first));
        }
    }
}

// Cycle counts that are refused: nothing changes.
class MultiCycleCounts : public testing::TestWithParam<std::pair<const char*, const char*>>
{
};

TEST_P(MultiCycleCounts, RefusesWithoutAWord)
{
    const auto [cycles, skip] = GetParam();
    auto state = diskState("/no/such/file");
    state->PointCount = 17;
    const ReadingResult result = PreparedMultiCycleReader(*state, input("24", "6", cycles, skip));
    EXPECT_EQ(result.outcome, ReadOutcome::InvalidCycleCounts);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_FALSE(result.error);
    EXPECT_EQ(state->PointCount, 17);
    EXPECT_EQ(state->Values.at(0L), Untouched);
    EXPECT_TRUE(state->SameParameters);
}

INSTANTIATE_TEST_SUITE_P(Reader, MultiCycleCounts,
                         testing::Values(std::pair{"0", "0"}, std::pair{"", "0"}, std::pair{"0.99", "0"},
                                         std::pair{"1", "-1"}, std::pair{"-2", "-1"}, std::pair{"abc", "0"}));

TEST(MultiCycleReader, TooManyPointsDoesNotOpenTheFile)
{
    auto state = diskState("/no/such/file");
    const ReadingResult result = PreparedMultiCycleReader(*state, input("24", "0.25", "1", "0"));
    EXPECT_EQ(result.outcome, ReadOutcome::TooManyPoints);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].text,
              "This program has a limit of 4800 data points.  "
              "Your data have exceeded the program's limit.  Sorry for the inconvenience.");
    EXPECT_EQ(result.messages[0].title, "Error");
    EXPECT_TRUE(result.limitNoticeShown);
    EXPECT_EQ(state->PointCount, 5760);
    EXPECT_EQ(state->Values.at(0L), Untouched);
    EXPECT_TRUE(state->SameParameters);
    EXPECT_EQ(state->ReportHeader, "earlier header");
}

TEST(MultiCycleReader, ExactlyMaxPointsIsAccepted)
{
    const TempFile file(lines(ramp(4800)));
    auto state = diskState(file.path());
    const ReadingResult result = PreparedMultiCycleReader(*state, input("4800", "60", "1", "0"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << failureText(result);
    EXPECT_EQ(state->PointCount, 4800);
    EXPECT_TRUE(result.messages.empty());
}

// Files that end in the skipped or in the averaged cycles.
struct ShortFile
{
    const char* name;
    int values; // 1, 2, ... in a file of 4-value cycles
    const char* cycles;
    const char* skip;
    ReadOutcome outcome;
};

class MultiCycleLength : public testing::TestWithParam<ShortFile>
{
};

TEST_P(MultiCycleLength, NeedsSkippedAndAveragedCycles)
{
    const ShortFile& c = GetParam();
    const TempFile file(lines(ramp(c.values)));
    auto state = diskState(file.path());
    const ReadingResult result = PreparedMultiCycleReader(*state, input("4", "60", c.cycles, c.skip));
    ASSERT_EQ(result.outcome, c.outcome) << failureText(result);
    if (c.outcome == ReadOutcome::TooFewPoints) {
        ASSERT_EQ(result.messages.size(), 1u);
        EXPECT_EQ(result.messages[0], (Message{"File does not contain enough data points.", "Error"}));
        EXPECT_FALSE(state->SameParameters);
        EXPECT_EQ(state->ReportHeader, "earlier header");
        EXPECT_FALSE(result.summary);
        EXPECT_EQ(state->Values.at(10L), 0); // cleared before reading
    } else {
        EXPECT_TRUE(state->SameParameters);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, MultiCycleLength,
    testing::Values(ShortFile{"ExactlySkipPlusCycles", 12, "2", "1", ReadOutcome::Completed},
                    ShortFile{"OneValueShort", 11, "2", "1", ReadOutcome::TooFewPoints},
                    ShortFile{"EndsWhileSkipping", 3, "1", "1", ReadOutcome::TooFewPoints},
                    ShortFile{"EmptyFile", 0, "1", "0", ReadOutcome::TooFewPoints}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MultiCycleReader, ShortfallLeavesThePartialSums)
{
    // Cycles 1, 2, 3, 4 and 10, 20, 30, 40 summed, then the third ends early.
    const TempFile file(lines({1, 2, 3, 4, 10, 20, 30, 40, 100, 200}));
    auto state = diskState(file.path());
    const ReadingResult result = PreparedMultiCycleReader(*state, input("4", "60", "3", "0"));
    ASSERT_EQ(result.outcome, ReadOutcome::TooFewPoints);
    EXPECT_EQ(state->Values.at(0L), 111);
    EXPECT_EQ(state->Values.at(1L), 222);
    EXPECT_EQ(state->Values.at(2L), 33);
    EXPECT_EQ(state->Values.at(3L), 44);
    EXPECT_EQ(state->PointCount, 4);
}

// Runs that end in FatalDataError.
struct Fatal
{
    const char* name;
    std::string content;
    const char* period;
    const char* spacing;
    const char* cycles;
    std::string reason;
    long line;
    long field;
};

class MultiCycleFatal : public testing::TestWithParam<Fatal>
{
};

TEST_P(MultiCycleFatal, GivesTheReason)
{
    const Fatal& c = GetParam();
    const TempFile file(c.content);
    auto state = diskState(file.path());
    const ReadingResult result = PreparedMultiCycleReader(*state, input(c.period, c.spacing, c.cycles, "0"));
    EXPECT_EQ(result.outcome, ReadOutcome::FatalDataError);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_FALSE(result.summary);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->reason(), c.reason);
    EXPECT_EQ(result.error->file(), file.path());
    EXPECT_EQ(result.error->line(), c.line);
    EXPECT_EQ(result.error->field(), c.field);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, MultiCycleFatal,
    testing::Values(
        Fatal{"SpacingZero", "1\n2\n", "24", "0", "1", "spacing must not be 0", 0, 0},
        Fatal{"PeriodZero", "1\n2\n", "0", "60", "1", "a cycle holds no data points", 0, 0},
        Fatal{"CycleBelowOnePoint", "1\n2\n", "0.5", "60", "1", "a cycle holds no data points", 0, 0},
        Fatal{"AllEqual", "3\n3\n3\n3\n", "2", "60", "2", "all values are equal", 4, 4},
        Fatal{"CycleOfOneValue", "3\n5\n", "1", "60", "2", "a cycle holds only one data point", 2, 2},
        Fatal{"NotANumber", "1\n2\nNA\n4\n", "2", "60", "2", "'NA' is not a number", 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MultiCycleReader, MissingFileIsFatal)
{
    const std::string missing = (std::filesystem::temp_directory_path() / "korvel-no-such-file.txt").string();
    auto state = diskState(missing);
    const ReadingResult result = PreparedMultiCycleReader(*state, input("24", "6", "1", "0"));
    EXPECT_EQ(result.outcome, ReadOutcome::FatalDataError);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->reason(), "cannot open: No such file or directory");
}

} // namespace
} // namespace korvel
