#include "input/SingleCycleReader.h"

#include "pipeline/MethodReading.h"
#include "ReaderTestFiles.h"
#include "state/TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvel {
namespace {

// The reading with the method's first step on what it read, as the window and the
// command line run them.
ReadingResult PreparedSingleCycleReader(AnalysisState& state, const SingleCycleInput& input,
                                        const FieldOpener& open = {})
{
    ReadingResult result = open ? SingleCycleReader(state, input, open) : SingleCycleReader(state, input);
    PrepareMethodFromReading(result, state);
    return result;
}

using test::lines;
using test::ramp;
using test::readerFixture;
using test::TempFile;

constexpr double Untouched = -777; // marks elements a run must not write

std::unique_ptr<AnalysisState> diskState(const std::string& path, bool hasTimeMarks = false)
{
    auto state = std::make_unique<AnalysisState>();
    state->DataSource = DataSource::Disk;
    state->DataFilePath = path;
    state->HasTimeMarks = hasTimeMarks;
    state->ReportHeader = "earlier header";
    for (long i = 0; i <= MaxPoints; ++i) {
        state->Values.at(i) = Untouched;
        state->TimeMarks.at(i) = Untouched;
    }
    return state;
}

// The figures as the window reads them from its boxes.
SingleCycleInput input(const std::string& period, const std::string& spacing)
{
    return {ParseTypedNumber(period), ParseTypedNumber(spacing), "data.txt"};
}

// Population z-scores, the form the series takes after a completed reading.
std::vector<double> zScores(std::vector<double> v)
{
    const double n = static_cast<double>(v.size());
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / n;
    double squares = 0;
    for (const double x : v)
        squares += (x - mean) * (x - mean);
    const double sd = std::sqrt(squares / n);
    for (double& x : v)
        x = (x - mean) / sd;
    return v;
}

// Values-only files that complete: how many values the file holds, how many a cycle
// needs, and the raw mean and amplitude as shown.
struct OneCycle
{
    const char* name;
    int valuesInFile;
    const char* period;
    const char* spacing;
    int pointsRead;
    const char* mean;
    const char* amplitude;
};

class SingleCycleValues : public testing::TestWithParam<OneCycle>
{
};

TEST_P(SingleCycleValues, ReadsOneCycleAndStandardises)
{
    const OneCycle& c = GetParam();
    // Junk after the values a cycle needs: it must never be read.
    const TempFile file(lines(ramp(c.valuesInFile)) + "junk\n");
    auto state = diskState(file.path());
    state->SameParameters = true;
    state->CycleMode = CycleMode::SeveralCycles;

    const ReadingResult result = PreparedSingleCycleReader(*state, input(c.period, c.spacing));

    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << (result.error ? result.error->what() : "");
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(state->PointCount, c.pointsRead);
    EXPECT_EQ(state->CycleMode, CycleMode::OneCycle);
    EXPECT_TRUE(state->SameParameters);
    ASSERT_TRUE(result.summaryTexts);
    EXPECT_EQ(result.summaryTexts->mean, c.mean);
    EXPECT_EQ(result.summaryTexts->amplitude, c.amplitude);
    ASSERT_TRUE(result.summary);
    EXPECT_DOUBLE_EQ(result.summary->mean, (c.pointsRead + 1) / 2.0);
    EXPECT_FALSE(result.summary->meanInterval);
    EXPECT_EQ(state->ReportHeader,
              std::string("File: DATA.TXT\n\r\n\rMean: ") + c.mean + "\r\nAmplitude: " + c.amplitude
                  + "\r\n");
    EXPECT_EQ(state->MeanValue, 0);
    const std::vector<double> expected = zScores(ramp(c.pointsRead));
    for (int i = 0; i < c.pointsRead; ++i)
        ASSERT_NEAR(state->Values.at(static_cast<long>(i)), expected[static_cast<std::size_t>(i)], 1e-12)
            << i;
    EXPECT_NEAR(state->MaxValue, expected.back(), 1e-12);
    EXPECT_EQ(state->Values.at(static_cast<long>(c.pointsRead)), Untouched);
    EXPECT_EQ(state->TimeMarks.at(0L), Untouched);
}

INSTANTIATE_TEST_SUITE_P(Reader, SingleCycleValues,
                         testing::Values(OneCycle{"ExactCycle", 240, "24", "6", 240, "120.5", "119.5"},
                                         OneCycle{"LongerFile", 300, "24", "6", 240, "120.5", "119.5"},
                                         // 205.714... points: 206 are read and counted.
                                         OneCycle{"FractionalCount", 210, "24", "7", 206, "103.5", "102.5"},
                                         OneCycle{"TypedTexts", 30, " 2 h", "6 min", 20, "10.5", "9.5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Values-only files that end before the cycle does.
struct Short
{
    const char* name;
    int valuesInFile;
    const char* period;
    const char* spacing;
    double target;
    const char* message;
};

class SingleCycleShortfall : public testing::TestWithParam<Short>
{
};

TEST_P(SingleCycleShortfall, ReportsTheCountsAndKeepsTheTarget)
{
    const Short& c = GetParam();
    const TempFile file(lines(ramp(c.valuesInFile, 10)));
    auto state = diskState(file.path());
    state->SameParameters = true;

    const ReadingResult result = PreparedSingleCycleReader(*state, input(c.period, c.spacing));

    EXPECT_EQ(result.outcome, ReadOutcome::TooFewPoints);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].text, c.message);
    EXPECT_EQ(result.messages[0].title, "Error");
    EXPECT_FALSE(state->SameParameters);
    EXPECT_EQ(state->PointCount, c.target);
    EXPECT_EQ(state->CycleMode, CycleMode::OneCycle);
    EXPECT_EQ(state->ReportHeader, "earlier header");
    EXPECT_FALSE(result.summary);
    EXPECT_FALSE(result.summaryTexts);
    // The raw values read so far, and nothing beyond them.
    for (int i = 0; i < c.valuesInFile; ++i)
        ASSERT_EQ(state->Values.at(static_cast<long>(i)), 10 + i);
    EXPECT_EQ(state->Values.at(static_cast<long>(c.valuesInFile)), Untouched);
    const double n = c.valuesInFile;
    EXPECT_EQ(state->ValueSum, n * 10 + n * (n - 1) / 2);
    if (c.valuesInFile > 0) {
        EXPECT_EQ(state->MinValue, 10);
        EXPECT_EQ(state->MaxValue, 10 + n - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, SingleCycleShortfall,
    testing::Values(
        Short{"TwoHundredOf240", 200, "24", "6", 240, " 240 data points expected\n\r 200 data points found"},
        Short{"EmptyFile", 0, "24", "6", 240, " 240 data points expected\n\r 0 data points found"},
        Short{"FractionalTarget", 100, "24", "7", 1440.0 / 7,
              " 205.714285714286 data points expected\n\r 100 data points found"}),
    [](const auto& info) { return std::string(info.param.name); });

// What follows the cycle is not read as numbers: the window stops at the cycle, and a
// caller that asks has the rest counted, a field that is no number included.
TEST(SingleCycleReader, CountsTheRestOnlyWhenAsked)
{
    const TempFile file(lines(ramp(4)) + "abc\n7\n");
    for (const bool countRest : {false, true}) {
        auto state = diskState(file.path());
        SingleCycleInput request = input("4", "60");
        request.countRest = countRest;
        const ReadingResult result = PreparedSingleCycleReader(*state, request);
        ASSERT_EQ(result.outcome, ReadOutcome::Completed) << countRest;
        EXPECT_EQ(result.unreadFields, countRest ? std::optional<long>(2) : std::nullopt);
        EXPECT_FALSE(result.twoFieldsOnEveryLine);
    }
}

TEST(SingleCycleReader, TellsAFileOfPairsReadAsValues)
{
    const TempFile file("8 1\n9 2\n10 4\n");
    auto state = diskState(file.path());
    const ReadingResult shortfall = PreparedSingleCycleReader(*state, input("24", "60"));
    EXPECT_EQ(shortfall.outcome, ReadOutcome::TooFewPoints);
    EXPECT_TRUE(shortfall.twoFieldsOnEveryLine); // read to its end, so known
    // As time marks, the same file is what it should be.
    state = diskState(file.path(), 1);
    EXPECT_FALSE(PreparedSingleCycleReader(*state, input("24", "60")).twoFieldsOnEveryLine);
}

TEST(SingleCycleReader, TimeMarksOverMidnight)
{
    auto state = diskState(readerFixture("evening_to_morning.txt"), 1);
    const ReadingResult result = PreparedSingleCycleReader(*state, input("24", "0"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << (result.error ? result.error->what() : "");
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(state->PointCount, 48);
    EXPECT_EQ(state->TimeMarks.at(0L), 8.0);
    EXPECT_EQ(state->TimeMarks.at(31L), 23.5);
    EXPECT_EQ(state->TimeMarks.at(32L), 0.0);
    EXPECT_EQ(state->TimeMarks.at(47L), 7.5);
    EXPECT_EQ(state->TimeMarks.at(48L), Untouched);
    EXPECT_EQ(state->Values.at(48L), Untouched);
}

// What the reader hands on: the values raw (the state's series too, until the method
// standardises them), with their times, named by the file.
TEST(SingleCycleReader, HandsOnTheRawRecording)
{
    const TempFile file(lines({5, 7, 6, 9, 8}));
    auto state = diskState(file.path());
    SingleCycleInput request = input("4", "60");
    request.firstPointHours = 6.5;
    const ReadingResult result = SingleCycleReader(*state, request);
    ASSERT_EQ(result.outcome, ReadOutcome::Completed);
    ASSERT_TRUE(result.recording);
    const Recording& recording = *result.recording;
    EXPECT_EQ(recording.name, "data.txt");
    EXPECT_EQ(recording.path, file.path());
    EXPECT_EQ(recording.values, (std::vector<double>{5, 7, 6, 9}));
    EXPECT_EQ(HoursOf(recording), (std::vector<double>{6.5, 7.5, 8.5, 9.5}));
    EXPECT_EQ(state->Values.at(0L), 5); // not standardised by the reader
    EXPECT_EQ(state->StandardisedBy.sd, 1);

    auto marked = diskState(readerFixture("evening_to_morning.txt"), true);
    const ReadingResult pairs = SingleCycleReader(*marked, input("24", "0"));
    ASSERT_TRUE(pairs.recording);
    ASSERT_EQ(pairs.recording->hours.size(), 48u);
    EXPECT_FALSE(pairs.recording->spacingHours);
    EXPECT_EQ(pairs.recording->origin.firstClockHours, 8.0);
    EXPECT_EQ(pairs.recording->hours[31], 23.5);
    EXPECT_EQ(pairs.recording->hours[32], 24.0); // past midnight: elapsed hours
    EXPECT_EQ(ClockHoursOf(*pairs.recording, 47), 7.5);
    EXPECT_EQ(marked->TimeMarks.at(32L), 0.0); // the clock marks as read
}

// A series the method cannot standardise fails the reading at the place where it ended,
// as when the reader standardised; the reading alone completes.
TEST(SingleCycleReader, TheMethodsRefusalIsTheReadingsFailureAtItsEnd)
{
    const TempFile file(lines({5, 5, 5, 5}));
    auto state = diskState(file.path());
    ReadingResult result = SingleCycleReader(*state, input("4", "60"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed);
    PrepareMethodFromReading(result, *state);
    EXPECT_EQ(result.outcome, ReadOutcome::FatalDataError);
    EXPECT_FALSE(result.summary || result.summaryTexts || result.recording);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->reason(), "all values are equal");
    EXPECT_EQ(result.error->line(), 4);
    EXPECT_EQ(result.error->field(), 4);
}

// Time-marked files: which outcome each sequence of marks gives.
struct Marks
{
    const char* name;
    std::string content;
    ReadOutcome outcome;
    std::vector<double> storedMarks = {}; // TimeMarks from index 0, when given
};

class SingleCycleTimeMarks : public testing::TestWithParam<Marks>
{
};

TEST_P(SingleCycleTimeMarks, ChecksRangeAndWraps)
{
    const Marks& c = GetParam();
    const TempFile file(c.content);
    auto state = diskState(file.path(), 1);
    const ReadingResult result = PreparedSingleCycleReader(*state, input("24", "6"));
    ASSERT_EQ(result.outcome, c.outcome) << (result.error ? result.error->what() : "");
    switch (c.outcome) {
    case ReadOutcome::TimeOutOfRange:
        ASSERT_EQ(result.messages.size(), 1u);
        EXPECT_EQ(result.messages[0].text, "A time point in your file is outside the 0.0 to 23.9 range.");
        EXPECT_EQ(result.messages[0].title, "Error");
        break;
    case ReadOutcome::SecondClockWrap:
        ASSERT_EQ(result.messages.size(), 1u);
        EXPECT_EQ(result.messages[0].text,
                  "Files containing time marks may not have more than one cycle.\n\r"
                  "This file contains more than one cycle!\n\r");
        EXPECT_EQ(result.messages[0].title, "Error");
        break;
    default:
        EXPECT_TRUE(result.messages.empty());
    }
    for (std::size_t i = 0; i < c.storedMarks.size(); ++i)
        EXPECT_EQ(state->TimeMarks.at(static_cast<long>(i)), c.storedMarks[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Reader, SingleCycleTimeMarks,
    testing::Values(
        Marks{"TwentyFourIsMidnight", "8 1\n23.5 2\n24 3\n1 4\n", ReadOutcome::Completed, {8, 23.5, 0, 1}},
        // Taken as 0, a first 24 leaves room for one drop.
        Marks{"LeadingTwentyFour", "24 1\n12 2\n6 3\n", ReadOutcome::Completed, {0, 12, 6}},
        // 24 becomes 0, a drop from 23.5: the later drop is the second.
        Marks{"TwentyFourCountsAsWrap", "22 1\n23.5 2\n24 3\n1 4\n0.5 5\n", ReadOutcome::SecondClockWrap},
        Marks{"JustBelow24", "1 1\n23.99 2\n", ReadOutcome::Completed},
        Marks{"Above24", "1 1\n24.01 2\n", ReadOutcome::TimeOutOfRange, {1, 24.01}},
        Marks{"Negative", "1 1\n-0.5 2\n", ReadOutcome::TimeOutOfRange},
        Marks{"EqualMarksAreNoWrap", "5 1\n5 2\n5 3\n6 4\n", ReadOutcome::Completed},
        Marks{"OneSmallDrop", "12 1\n11.9 2\n13 3\n", ReadOutcome::Completed},
        Marks{"BigThenSmallDrop", "20 1\n2 2\n1 3\n", ReadOutcome::SecondClockWrap},
        Marks{"CommaSeparated", "8,1\n9,2\n10,3\n", ReadOutcome::Completed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleCycleReader, TwoWrapsFixtureKeepsThePairsReadSoFar)
{
    auto state = diskState(readerFixture("two_wraps.txt"), 1);
    state->SameParameters = true;
    const ReadingResult result = PreparedSingleCycleReader(*state, input("24", "6"));
    EXPECT_EQ(result.outcome, ReadOutcome::SecondClockWrap);
    EXPECT_EQ(state->PointCount, MaxPoints);
    EXPECT_TRUE(state->SameParameters);
    // Marks 1, 2, 1, 2 with their values, then the refused mark without its value.
    const std::vector<double> marks{1, 2, 1, 2, 1};
    for (long i = 0; i < 5; ++i)
        EXPECT_EQ(state->TimeMarks.at(i), marks[static_cast<std::size_t>(i)]) << i;
    for (long i = 0; i < 4; ++i)
        EXPECT_EQ(state->Values.at(i), 10.0 * (i + 1)) << i;
    EXPECT_EQ(state->Values.at(4L), Untouched);
    EXPECT_EQ(state->ValueSum, 100);
    EXPECT_EQ(state->MinValue, 10);
    EXPECT_EQ(state->MaxValue, 40);
    EXPECT_EQ(state->ReportHeader, "earlier header");
}

TEST(SingleCycleReader, TimeOutOfRangeKeepsThePairsReadSoFar)
{
    const TempFile file("1 10\n2 30\n24.01 50\n3 70\n");
    auto state = diskState(file.path(), 1);
    state->SameParameters = true;
    const ReadingResult result = PreparedSingleCycleReader(*state, input("24", "6"));
    EXPECT_EQ(result.outcome, ReadOutcome::TimeOutOfRange);
    EXPECT_EQ(state->PointCount, MaxPoints);
    EXPECT_EQ(state->CycleMode, CycleMode::OneCycle);
    EXPECT_TRUE(state->SameParameters);
    EXPECT_EQ(state->TimeMarks.at(2L), 24.01);
    EXPECT_EQ(state->Values.at(1L), 30);
    EXPECT_EQ(state->Values.at(2L), Untouched);
    EXPECT_EQ(state->ValueSum, 40);
    EXPECT_EQ(state->MinValue, 10);
    EXPECT_EQ(state->MaxValue, 30);
}

TEST(SingleCycleReader, TimeMarkedFileReadsAtMost4800Pairs)
{
    std::string content;
    for (int i = 0; i < 5000; ++i)
        content += std::to_string(i * 0.004) + " " + std::to_string(i % 100) + "\n";
    const TempFile file(content);
    auto state = diskState(file.path(), 1);
    const ReadingResult result = PreparedSingleCycleReader(*state, input("24", "6"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed) << (result.error ? result.error->what() : "");
    EXPECT_TRUE(result.messages.empty());
    EXPECT_FALSE(result.limitNoticeShown);
    EXPECT_EQ(state->PointCount, MaxPoints);
    EXPECT_DOUBLE_EQ(state->TimeMarks.at(4799L), 4799 * 0.004);
    EXPECT_EQ(state->TimeMarks.at(4800L), Untouched);
    EXPECT_DOUBLE_EQ(result.summary->mean, 49.5); // 48 whole runs of 0..99
}

// Values-only cycles longer than the limit: the notice at the 4801st value, then
// whatever the file and the target make of it.
TEST(SingleCycleReader, LimitNotice)
{
    const Message notice{"This program has a limit of 4800 data points.  "
                         "Your data have exceeded the program's limit.  Sorry for the inconvenience.",
                         "Error"};
    {
        // 4801 values needed: the analysis uses them all.
        const TempFile file(lines(ramp(4801)));
        for (const char* period : {"4801", "4800.5"}) {
            auto state = diskState(file.path());
            const ReadingResult result = PreparedSingleCycleReader(*state, input(period, "60"));
            ASSERT_EQ(result.outcome, ReadOutcome::Completed) << period;
            EXPECT_EQ(result.messages, std::vector<Message>{notice});
            EXPECT_TRUE(result.limitNoticeShown);
            EXPECT_EQ(state->PointCount, 4801);
        }
    }
    {
        // More needed and the file goes on: the next value has no place.
        const TempFile file(lines(ramp(4803)));
        auto state = diskState(file.path());
        const ReadingResult result = PreparedSingleCycleReader(*state, input("4802", "60"));
        EXPECT_EQ(result.outcome, ReadOutcome::FatalDataError);
        EXPECT_EQ(result.messages, std::vector<Message>{notice});
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->reason(),
                  "more than 4801 values needed: index 4801 beyond the limit of 4800 data points");
        EXPECT_EQ(result.error->line(), 4801);
        EXPECT_EQ(result.error->field(), 4801);
        EXPECT_EQ(result.error->file(), file.path());
    }
    {
        // More needed and the file ends at once: the shortfall follows the notice.
        const TempFile file(lines(ramp(4801)));
        auto state = diskState(file.path());
        const ReadingResult result = PreparedSingleCycleReader(*state, input("4802", "60"));
        EXPECT_EQ(result.outcome, ReadOutcome::TooFewPoints);
        ASSERT_EQ(result.messages.size(), 2u);
        EXPECT_EQ(result.messages[0], notice);
        EXPECT_EQ(result.messages[1].text, " 4802 data points expected\n\r 4801 data points found");
    }
}

// Values are taken many at a time: a field that fails after many good ones leaves the
// state as a reading of one value after another would, wherever the failure falls.
TEST(SingleCycleReader, AFailingFieldLeavesTheValuesReadBeforeIt)
{
    for (const int good : {0, 1, 511, 512, 513, 700}) {
        std::vector<double> values = ramp(good, 10);
        std::reverse(values.begin(), values.end());
        const TempFile file(lines(values) + "abc\n1\n");
        auto state = diskState(file.path());
        const ReadingResult result = PreparedSingleCycleReader(*state, input("100", "6"));
        ASSERT_EQ(result.outcome, ReadOutcome::FatalDataError) << good;
        EXPECT_EQ(result.error->reason(), "'abc' is not a number");
        EXPECT_EQ(result.error->line(), good + 1);
        for (int i = 0; i < good; ++i)
            ASSERT_EQ(state->Values.at(static_cast<long>(i)), values[static_cast<std::size_t>(i)]) << good;
        EXPECT_EQ(state->Values.at(static_cast<long>(good)), Untouched);
        EXPECT_EQ(state->ValueSum, std::accumulate(values.begin(), values.end(), 0.0)) << good;
        if (good > 0) {
            EXPECT_EQ(state->MaxValue, values.front());
            EXPECT_EQ(state->MinValue, values.back());
        }
    }
}

TEST(SingleCycleReader, LargeValuesGiveTheTrueAmplitude)
{
    const TempFile file(lines({150000, 250000, 150000, 250000}));
    auto state = diskState(file.path());
    const ReadingResult result = PreparedSingleCycleReader(*state, input("0.4", "6"));
    ASSERT_EQ(result.outcome, ReadOutcome::Completed);
    EXPECT_EQ(result.summaryTexts->mean, "200000.0");
    EXPECT_EQ(result.summaryTexts->amplitude, "50000.0");
    EXPECT_EQ(state->ReportHeader, "File: DATA.TXT\n\r\n\rMean: 200000.0\r\nAmplitude: 50000.0\r\n");
}

// Runs that end in FatalDataError, with the reason and where reading stood.
struct Fatal
{
    const char* name;
    std::string content;
    bool hasTimeMarks;
    std::string period;
    std::string spacing;
    std::string reason;
    long line;
    long field;
};

class SingleCycleFatal : public testing::TestWithParam<Fatal>
{
};

TEST_P(SingleCycleFatal, GivesTheReason)
{
    const Fatal& c = GetParam();
    const TempFile file(c.content);
    auto state = diskState(file.path(), c.hasTimeMarks);
    const ReadingResult result = PreparedSingleCycleReader(*state, input(c.period, c.spacing));
    EXPECT_EQ(result.outcome, ReadOutcome::FatalDataError);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_FALSE(result.summary);
    EXPECT_FALSE(result.summaryTexts);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->reason(), c.reason);
    EXPECT_EQ(result.error->file(), file.path());
    EXPECT_EQ(result.error->line(), c.line);
    EXPECT_EQ(result.error->field(), c.field);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, SingleCycleFatal,
    testing::Values(Fatal{"SpacingZero", "1\n2\n", 0, "24", "0", "spacing must not be 0", 0, 0},
                    Fatal{"SpacingEmpty", "1\n2\n", 0, "24", "", "spacing must not be 0", 0, 0},
                    Fatal{"EndlessCycle", "1\n2\n", 0, "1" + std::string(400, '0'), "6",
                          "period and spacing give no finite number of data points", 0, 0},
                    Fatal{"MarkWithoutValue", "8 1\n9\n", 1, "24", "6", "value missing: the file ends", 2, 3},
                    Fatal{"MarkNotANumber", "8 1\nx 2\n", 1, "24", "6", "'x' is not a number", 2, 3},
                    Fatal{"EmptyTimeMarked", "", 1, "24", "6", "the file holds no data points", 0, 0},
                    Fatal{"AllEqual", "5\n5\n5\n5\n9\n", 0, "0.4", "6", "all values are equal", 4, 4},
                    Fatal{"OneValue", "5\n9\n", 0, "0.1", "6", "a cycle holds only one data point", 1, 1},
                    Fatal{"ValueNotANumber", "1\n2\nabc\n4\n", 0, "24", "6", "'abc' is not a number", 3, 3},
                    Fatal{"EmptyField", "1\n2,\n3\n", 0, "24", "6", "empty field", 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleCycleReader, FilesThatCannotBeOpened)
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string missing = folder + "/korvel-no-such-file.txt";
    for (const auto& [path, reason] : {std::pair{missing, "cannot open: No such file or directory"},
                                       std::pair{folder, "cannot open: Is a directory"}}) {
        auto state = diskState(path);
        const ReadingResult result = PreparedSingleCycleReader(*state, input("24", "6"));
        EXPECT_EQ(result.outcome, ReadOutcome::FatalDataError);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->reason(), reason);
        EXPECT_EQ(result.error->file(), path);
        EXPECT_EQ(state->CycleMode, CycleMode::OneCycle); // written before the file is opened
    }
}

} // namespace
} // namespace korvel
