// Files a researcher may pick by mistake or export from elsewhere, and what each reader
// makes of them: the refusal the reader defines, a data error that names the line and
// the field, or a reading whose every field counted. A completed reading then goes
// through the analysis, and its report must show no figure computed from garbage.

#include "analysis/AnalysisRun.h"
#include "input/MultiCycleReader.h"
#include "input/SingleCycleReader.h"
#include "pipeline/MethodReading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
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

// The reading with the method's first step on what it read, as the window and the
// command line run them.
ReadingResult PreparedMultiCycleReader(AnalysisState& state, const MultiCycleInput& input,
                                       const FieldOpener& open = {})
{
    ReadingResult result = open ? MultiCycleReader(state, input, open) : MultiCycleReader(state, input);
    PrepareMethodFromReading(result, state);
    return result;
}

namespace fs = std::filesystem;

enum class Reader
{
    Values,
    Timed,
    Cycles
};

std::string badFixture(const std::string& name)
{
    return std::string(KORVEL_TEST_DATA) + "/bad/" + name;
}

std::unique_ptr<AnalysisState> diskState(const std::string& path, Reader reader)
{
    auto state = std::make_unique<AnalysisState>();
    state->DataSource = DataSource::Disk;
    state->DataFilePath = path;
    state->HasTimeMarks = reader == Reader::Timed;
    return state;
}

// Values only and time marks: one day, hourly (24 values). Several cycles: cycles of 4
// values, one skipped and one averaged.
ReadingResult readFile(AnalysisState& state, Reader reader, const std::string& name)
{
    if (reader == Reader::Cycles)
        return PreparedMultiCycleReader(state, {4, 60, 1, 1, name});
    return PreparedSingleCycleReader(state, {24, 60, name});
}

bool showsNonFinite(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

std::string describe(const ReadingResult& result)
{
    std::string text;
    for (const Message& m : result.messages)
        text += "[" + m.title + "] " + m.text + "\n";
    if (result.error)
        text += "reason: " + result.error->reason() + " (line " + std::to_string(result.error->line())
            + ", field " + std::to_string(result.error->field()) + ")";
    return text;
}

// A completed reading: every field in the file counted, the raw figures finite, and the
// whole analysis composing a report with finite figures only.
void expectHonestReading(const AnalysisState& state, const ReadingResult& result,
                         const std::vector<double>& values)
{
    ASSERT_TRUE(result.summary && result.summaryTexts);
    EXPECT_EQ(state.PointCount, static_cast<double>(values.size()));
    const double sum = std::accumulate(values.begin(), values.end(), 0.0);
    EXPECT_EQ(result.summary->mean, sum / static_cast<double>(values.size()))
        << "a field was skipped or misread";
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    EXPECT_EQ(result.summary->amplitude, (*high - *low) / 2);
    EXPECT_FALSE(showsNonFinite(state.ReportHeader)) << state.ReportHeader;

    const AnalysisResult analysis = RunAnalysis(state, {24, 60, 0, true, 50, "50"});
    EXPECT_FALSE(showsNonFinite(analysis.report)) << analysis.report;
    EXPECT_TRUE(std::isfinite(analysis.fit.AcrophaseClock) && std::isfinite(analysis.fit.FitIndex));
}

std::vector<double> ramp(int first, int last)
{
    std::vector<double> values;
    for (int v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

const std::string NoneFound = " 24 data points expected\n\r 0 data points found";

struct BadFile
{
    const char* name;
    const char* fixture; // under tests/data/bad/
    Reader reader;
    ReadOutcome outcome;
    std::string expected{}; // the message of a refusal, the reason of a data error
    long line = 0; // of a data error
    long field = 0;
    std::vector<double> values{}; // completed: the raw values in file order
    std::vector<double> marks{}; // completed with time marks: the stored time marks
};

void PrintTo(const BadFile& row, std::ostream* os)
{
    *os << row.name;
}

class BadFileTest : public testing::TestWithParam<BadFile>
{
};

TEST_P(BadFileTest, GivesItsOutcomeAndNothingFromGarbage)
{
    const BadFile& row = GetParam();
    auto state = diskState(badFixture(row.fixture), row.reader);
    const ReadingResult result = readFile(*state, row.reader, row.fixture);
    ASSERT_EQ(result.outcome, row.outcome) << describe(result);

    switch (row.outcome) {
    case ReadOutcome::Completed:
        EXPECT_TRUE(result.messages.empty()) << describe(result);
        expectHonestReading(*state, result, row.values);
        for (std::size_t i = 0; i < row.marks.size(); ++i)
            EXPECT_EQ(state->TimeMarks.at(static_cast<long>(i)), row.marks[i]) << "time mark " << i;
        break;
    case ReadOutcome::FatalDataError:
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->reason(), row.expected);
        EXPECT_EQ(result.error->file(), state->DataFilePath);
        EXPECT_EQ(result.error->line(), row.line);
        EXPECT_EQ(result.error->field(), row.field);
        EXPECT_FALSE(result.summary || result.summaryTexts);
        break;
    default:
        ASSERT_EQ(result.messages.size(), 1u) << describe(result);
        EXPECT_EQ(result.messages[0], (Message{row.expected, "Error"}));
        EXPECT_FALSE(result.error || result.summary || result.summaryTexts);
        break;
    }
}

using enum ReadOutcome;

INSTANTIATE_TEST_SUITE_P(
    Readers, BadFileTest,
    testing::Values(
        // Nothing to read.
        BadFile{"Empty", "empty.txt", Reader::Values, TooFewPoints, NoneFound},
        BadFile{"OnlyBlanks", "blanks.txt", Reader::Values, TooFewPoints, NoneFound},
        BadFile{"EmptyWithTimeMarks", "empty.txt", Reader::Timed, FatalDataError,
                "the file holds no data points"},
        // Encodings and line ends that read as the same 24 values.
        BadFile{"Utf8ByteOrderMark", "bom.txt", Reader::Values, Completed, {}, 0, 0, ramp(1, 24)},
        BadFile{"CarriageReturnsOnly", "cr_only.txt", Reader::Values, Completed, {}, 0, 0, ramp(1, 24)},
        BadFile{"LineFeedsOnly", "lf_only.txt", Reader::Values, Completed, {}, 0, 0, ramp(1, 24)},
        BadFile{"MixedLineEnds", "mixed_breaks.txt", Reader::Values, Completed, {}, 0, 0, ramp(1, 24)},
        // Spreadsheet exports: commas separate fields; a heading or quotes are not numbers.
        BadFile{"SpreadsheetRow", "spreadsheet_row.txt", Reader::Values, Completed, {}, 0, 0, ramp(1, 24)},
        BadFile{"SpreadsheetPairs",
                "timed_spreadsheet.txt",
                Reader::Timed,
                Completed,
                {},
                0,
                0,
                {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5},
                {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        BadFile{"SpreadsheetHeading", "spreadsheet_header.txt", Reader::Values, FatalDataError,
                "'value' is not a number", 1, 1},
        BadFile{"QuotedNumber", "quoted.txt", Reader::Values, FatalDataError, "'\"3\"' is not a number", 3,
                3},
        // Missing and non-finite values are refused where they stand.
        BadFile{"NA", "na.txt", Reader::Values, FatalDataError, "'NA' is not a number", 5, 5},
        BadFile{"NaN", "nan.txt", Reader::Values, FatalDataError, "'nan' is not a number", 2, 2},
        BadFile{"Infinity", "inf.txt", Reader::Values, FatalDataError, "'inf' is not a number", 24, 24},
        BadFile{"BeyondADouble", "1e400.txt", Reader::Values, FatalDataError, "'1e400' is out of range", 10,
                10},
        BadFile{"MinusZero",
                "minus_zero.txt",
                Reader::Values,
                Completed,
                {},
                0,
                0,
                [] {
                    auto v = ramp(2, 24);
                    v.insert(v.begin(), -0.0);
                    return v;
                }()},
        // "10,5" is two fields, 10 and 5, by the comma rule (see docs/data-format.md).
        BadFile{"DecimalComma", "decimal_comma.txt", Reader::Values, Completed, {}, 0, 0, {10, 5,  11, 5,  12,
                                                                                           5,  13, 5,  14, 5,
                                                                                           15, 5,  16, 5,  17,
                                                                                           5,  18, 5,  19, 5,
                                                                                           20, 5,  21, 5}},
        // Not text of this format at all.
        BadFile{"NulBytes", "nul.txt", Reader::Values, FatalDataError, "'\\x00' is not a number", 3, 3},
        BadFile{"BinaryJunk", "binary.bin", Reader::Values, FatalDataError, "'\\x89PNG' is not a number", 1,
                1},
        BadFile{"Utf16", "utf16.txt", Reader::Values, FatalDataError, "'\\xFF\\xFE1\\x00' is not a number", 1,
                1},
        // Values the standardisation cannot use reach no report.
        BadFile{"AllValuesEqual", "all_equal.txt", Reader::Values, FatalDataError, "all values are equal", 24,
                24},
        BadFile{"NearTheLargestDouble", "huge_values.txt", Reader::Values, FatalDataError,
                "the amplitude of the data overflows", 24, 24},
        // Time marks.
        BadFile{"TimeMarkWithoutValue", "timed_mark_without_value.txt", Reader::Timed, FatalDataError,
                "value missing: the file ends", 3, 5},
        BadFile{"TimeMarksBackTwice", "timed_two_wraps.txt", Reader::Timed, SecondClockWrap,
                "Files containing time marks may not have more than one cycle.\n\r"
                "This file contains more than one cycle!\n\r"},
        BadFile{
            "TimeMark24", "timed_24.txt", Reader::Timed, Completed, {}, 0, 0, {1, 2, 3, 4}, {22, 23, 0, 1}},
        BadFile{"TimeMark24_01", "timed_24_01.txt", Reader::Timed, TimeOutOfRange,
                "A time point in your file is outside the 0.0 to 23.9 range."},
        // A skipped cycle is read too: its bad field is not passed over.
        BadFile{"BadFieldInSkippedCycle", "cycles_bad_in_skipped.txt", Reader::Cycles, FatalDataError,
                "'NA' is not a number", 3, 3}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// A file of 10^7 values, 400000 cycles of 25, averaged in one streaming pass.
TEST(BadInput, TenMillionValuesForTheMultiCycleReader)
{
    const fs::path folder
        = fs::temp_directory_path() / ("korvel-bad-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    const fs::path path = folder / "long.txt";
    {
        std::string cycle;
        for (int j = 0; j < 25; ++j)
            cycle += std::to_string(j * 2) + "\n";
        std::string block;
        for (int k = 0; k < 1000; ++k)
            block += cycle;
        std::ofstream out(path, std::ios::binary);
        for (int k = 0; k < 400; ++k)
            out << block;
        ASSERT_TRUE(out.good());
    }
    auto state = diskState(path.string(), Reader::Cycles);
    const ReadingResult all = PreparedMultiCycleReader(*state, {25, 60, 400000, 0, "long.txt"});
    ASSERT_EQ(all.outcome, Completed) << describe(all);
    EXPECT_EQ(state->ReportHeader,
              "File: LONG.TXT\n\r\n\rMean: 24.0\r\n     95% CI: 24.0 to 24.0\r\n"
              "Amplitude: 24.0\r\n     95% CI: 24.0 to 24.0\r\n");
    // One cycle more than the file holds.
    const ReadingResult beyond = PreparedMultiCycleReader(*state, {25, 60, 1, 400000, "long.txt"});
    EXPECT_EQ(beyond.outcome, TooFewPoints) << describe(beyond);
    fs::remove_all(folder);
}

// Paths that are not a readable file, and names the header must carry unchanged.
struct PathCase
{
    const char* name;
    // Makes the path to read inside an empty temporary folder.
    std::function<std::string(const fs::path& folder)> prepare;
    ReadOutcome outcome;
    std::string expected; // the reason, or the first line of the report header
};

void PrintTo(const PathCase& row, std::ostream* os)
{
    *os << row.name;
}

class PathTest : public testing::TestWithParam<PathCase>
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("korvel-bad-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_folder, ec);
    }
    fs::path m_folder;
};

std::string writeHourly(const fs::path& path)
{
    std::ofstream out(path, std::ios::binary);
    for (int v = 1; v <= 24; ++v)
        out << v << "\r\n";
    return path.string();
}

TEST_P(PathTest, ReadsOrSaysWhy)
{
    const PathCase& row = GetParam();
    if (std::string(row.name) == "Unreadable" && geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permissions";
    const std::string path = row.prepare(m_folder);
    auto state = diskState(path, Reader::Values);
    const std::string name = fs::path(path).filename().string();
    const ReadingResult result = readFile(*state, Reader::Values, name);
    ASSERT_EQ(result.outcome, row.outcome) << describe(result);
    if (row.outcome == FatalDataError) {
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->reason(), row.expected);
        EXPECT_EQ(result.error->file(), path);
        EXPECT_EQ(result.error->line(), 0);
        EXPECT_EQ(result.error->field(), 0);
    } else {
        EXPECT_EQ(state->ReportHeader.substr(0, state->ReportHeader.find('\n')), row.expected);
        expectHonestReading(*state, result, ramp(1, 24));
    }
}

const std::string LongName = std::string(240, 'n') + ".txt"; // within the usual 255-byte limit

INSTANTIATE_TEST_SUITE_P(
    Files, PathTest,
    testing::Values(
        PathCase{"Folder", [](const fs::path& folder) { return folder.string(); }, FatalDataError,
                 "cannot open: Is a directory"},
        PathCase{"Unreadable",
                 [](const fs::path& folder) {
                     const std::string path = writeHourly(folder / "locked.txt");
                     chmod(path.c_str(), 0);
                     return path;
                 },
                 FatalDataError, "cannot open: Permission denied"},
        // Chosen, then removed before the reader opens it.
        PathCase{"VanishedAfterChoosing",
                 [](const fs::path& folder) {
                     const std::string path = writeHourly(folder / "gone.txt");
                     fs::remove(path);
                     return path;
                 },
                 FatalDataError, "cannot open: No such file or directory"},
        PathCase{"NameTooLong",
                 [](const fs::path& folder) { return (folder / (std::string(300, 'n') + ".txt")).string(); },
                 FatalDataError, "cannot open: File name too long"},
        // Only ASCII letters are upper-cased; other bytes stay as they are.
        PathCase{
            "NonAsciiName",
            [](const fs::path& folder) { return writeHourly(folder / "Messung_\xC3\xA4_\xE6\x97\xA5.txt"); },
            Completed, "File: MESSUNG_\xC3\xA4_\xE6\x97\xA5.TXT"},
        PathCase{"LongName", [](const fs::path& folder) { return writeHourly(folder / LongName); }, Completed,
                 "File: " + std::string(240, 'N') + ".TXT"}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvel
