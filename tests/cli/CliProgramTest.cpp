// The built korvel-cli run on small data files: its output, its diagnostics and its
// exit status.

#include "cli/CliOptions.h"
#include "CliProcess.h"
#include "state/NumberFormat.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace korvel {
namespace {

namespace fs = std::filesystem;
using test::fileText;
using test::runCli;

// The standardised exact cosine of 24 hourly values peaking at value 6.
const std::string CosineReport = "File: COSINE.TXT\n"
                                 "\n"
                                 "Mean: 0.0\n"
                                 "Amplitude: 1.0\n"
                                 "Acrophase: 6.0 h\n"
                                 "     95% CI: 6.0 to 6.0\n"
                                 "     Goodness of fit: 0.0    p < 0.001\n"
                                 "     SIGNIFICANT\n";
const std::string LatePeakReport = "File: LATE_PEAK.TXT\n"
                                   "\n"
                                   "Mean: 50.0\n"
                                   "Amplitude: 20.0\n"
                                   "Acrophase: 15.0 h\n"
                                   "     95% CI: 15.0 to 15.0\n"
                                   "     Goodness of fit: 0.0    p < 0.001\n"
                                   "     SIGNIFICANT\n";
const std::string TimedReport = "File: TIMED.TXT\n"
                                "\n"
                                "Mean: 10.0\n"
                                "Amplitude: 3.0\n"
                                "Acrophase: 14.0 h\n"
                                "     95% CI: 14.0 to 14.0\n"
                                "     Goodness of fit: 0.0    p < 0.001\n"
                                "     SIGNIFICANT\n";
// One subject's hourly values (values multiples of 1/256, peak near 14 h), and the block
// of its cosinor; the figures agree with R's lm on the same values.
const std::string Subject1Report = "File: SUBJECT1.TXT\n"
                                   "\n"
                                   "Mean: 65.113\n"
                                   "Amplitude: 8.189\n"
                                   "Acrophase: 14.0 h\n"
                                   "     95% CI: 12.75 to 15.25\n"
                                   "     Goodness of fit: 0.082    p < 0.001\n"
                                   "     SIGNIFICANT\n";
const std::string Subject1Cosinor = "Least-squares cosinor (period 24 h, 24 values):\n"
                                    "MESOR: 65.11 (95% CI 64.15 to 66.07)\n"
                                    "Amplitude: 5.5 (95% CI 3.8 to 7.2)\n"
                                    "Acrophase: 14.01 h, -210.1\u00B0 (95% CI 12.80 to 15.22 h)\n"
                                    "Zero-amplitude test: F(2, 21) = 35.83, p < 0.0001\n"
                                    "Percent rhythm: 77.3 %\n";
const std::string LimitNotice = "This program has a limit of 4800 data points.  "
                                "Your data have exceeded the program's limit.  "
                                "Sorry for the inconvenience.";

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A folder with copies of the fixtures and the files a test needs besides them (odd
// names, a long series), in which the program runs.
class CliProgram : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        std::mt19937_64 random{std::random_device{}()};
        s_folder = fs::temp_directory_path() / ("korvel-cli-test-" + std::to_string(random()));
        fs::create_directories(s_folder);
        for (const auto& entry : fs::directory_iterator(fs::path(KORVEL_TEST_DATA) / "cli"))
            fs::copy_file(entry.path(), s_folder / entry.path().filename());
        for (const char* name : {"a,b.txt", "say \"hi\".txt", "-dash.txt"})
            fs::copy_file(s_folder / "cosine.txt", s_folder / name);
        fs::create_directory(s_folder / "subdir");
        // 4801 values: one more than the limit, which one cycle of 480.1 h at 6 min holds.
        std::ofstream longFile(s_folder / "long.txt");
        for (int k = 0; k < 4801; ++k)
            longFile << std::cos(2 * M_PI * k / 4801) << '\n';
        // 4803 pairs of time marks and values, three beyond the limit.
        std::ofstream longTimed(s_folder / "long_timed.txt");
        for (int k = 0; k < 4803; ++k)
            longTimed << 24.0 * k / 4803 << ' ' << std::cos(2 * M_PI * k / 4803) << '\n';
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }

protected:
    static test::CliRun run(const std::vector<std::string>& arguments) { return runCli(arguments, s_folder); }
    static fs::path s_folder;
};

fs::path CliProgram::s_folder;

struct ExactCase
{
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const ExactCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliExact : public CliProgram, public testing::WithParamInterface<ExactCase>
{
};

TEST_P(CliExact, WritesExactlyThis)
{
    const ExactCase& c = GetParam();
    // Standard input holds the cosine, for "-".
    const test::CliRun result = runCli(c.arguments, s_folder, {}, (s_folder / "cosine.txt").string());
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliExact,
    testing::Values(
        ExactCase{"ExactCosineWithThreshold",
                  {"--period", "24", "--spacing", "60", "--threshold", "20", "cosine.txt"},
                  0,
                  CosineReport + "Threshold (20%): 21.6 h\n",
                  ""},
        ExactCase{"EqualsForms",
                  {"--period=24", "--spacing=60", "--threshold=20", "cosine.txt"},
                  0,
                  CosineReport + "Threshold (20%): 21.6 h\n",
                  ""},
        // The criterion is shown as given, without its surrounding blanks.
        ExactCase{"ThresholdNotFound",
                  {"--spacing", "60", "--threshold", " 150", "cosine.txt"},
                  0,
                  CosineReport + "Threshold: can't be determined\n",
                  ""},
        ExactCase{"SeveralFilesOneEmptyLineApart",
                  {"--spacing", "60", "cosine.txt", "late_peak.txt", "cosine.txt"},
                  0,
                  CosineReport + "\n" + LatePeakReport + "\n" + CosineReport,
                  "korvel-cli: 3 files: 3 analysed, 0 failed, 0 warned\n"},
        ExactCase{"LastValueOfAnOptionCounts",
                  {"--spacing", "6", "cosine.txt", "--spacing", "60"},
                  0,
                  CosineReport,
                  ""},
        ExactCase{"DoubleDashEndsOptions",
                  {"--spacing", "60", "--", "-dash.txt"},
                  0,
                  replaced(CosineReport, "COSINE.TXT", "-DASH.TXT"),
                  ""},
        ExactCase{"BadFileAmongGoodOnes",
                  {"--spacing", "60", "cosine.txt", "bad.txt", "late_peak.txt"},
                  1,
                  CosineReport + "\n" + LatePeakReport,
                  "bad.txt: line 3: field 1 (field 3 of the file): 'abc' is not a number\n"
                  "korvel-cli: 3 files: 2 analysed, 1 failed, 0 warned\n"},
        ExactCase{"AllValuesEqual",
                  {"--period", "4", "--spacing", "60", "flat.txt"},
                  1,
                  "",
                  "flat.txt: line 4: field 1 (field 4 of the file): all values are equal\n"},
        // Defaults: 24 h at 6 min is 240 values. The message's line break becomes two blanks.
        ExactCase{"TooFewValues",
                  {"short.txt"},
                  1,
                  "",
                  "short.txt:  240 data points expected   10 data points found\n"},
        ExactCase{"SecondClockWrap",
                  {"--times", "two_wraps.txt"},
                  1,
                  "",
                  "two_wraps.txt: Files containing time marks may not have more than one cycle.  "
                  "This file contains more than one cycle!  \n"},
        ExactCase{"TimeOutOfRange",
                  {"--times", "out_of_range.txt"},
                  1,
                  "",
                  "out_of_range.txt: A time point in your file is outside the 0.0 to 23.9 range.\n"},
        // With time marks the values are an hour apart whatever --spacing says.
        ExactCase{"TimeMarks", {"--times", "timed.txt"}, 0, TimedReport, ""},
        ExactCase{"TimeMarksIgnoreSpacing", {"--times", "--spacing", "5", "timed.txt"}, 0, TimedReport, ""},
        // Several cycles whose means square beyond a double: no interval to give.
        ExactCase{"SpreadOverflows",
                  {"--period", "4", "--spacing", "60", "--average", "2", "huge_cycles.txt"},
                  1,
                  "",
                  "huge_cycles.txt: line 8: field 1 (field 8 of the file): the 95% interval of the mean "
                  "overflows\n"},
        // Names with line breaks still give one line each.
        ExactCase{"NameWithLineBreaks",
                  {"--spacing", "60", "no\nsuch\r\nfile.txt"},
                  1,
                  "",
                  "no such  file.txt: cannot open: No such file or directory\n"},
        ExactCase{"StandardInput",
                  {"--spacing", "60", "-"},
                  0,
                  replaced(CosineReport, "COSINE.TXT", "(STANDARD INPUT)"),
                  ""},
        ExactCase{"AveragedCycles",
                  {"--spacing", "60", "--average", "3", "--skip", "1", "cycles.txt"},
                  0,
                  "File: CYCLES.TXT\n"
                  "\n"
                  "Mean: 12.0\n"
                  "     95% CI: 8.799 to 15.201\n"
                  "Amplitude: 5.0\n"
                  "     95% CI: 3.4 to 6.6\n"
                  "Acrophase: 6.0 h\n"
                  "     95% CI: 6.0 to 6.0\n"
                  "     Goodness of fit: 0.0    p < 0.001\n"
                  "     SIGNIFICANT\n",
                  ""},
        ExactCase{"AveragedCyclesRunShort",
                  {"--spacing", "60", "--average", "5", "cycles.txt"},
                  1,
                  "",
                  "cycles.txt: File does not contain enough data points.\n"},
        // Too many points for one cycle is the refusal itself, not a warning.
        ExactCase{"AveragedCycleTooLong",
                  {"--spacing", "0.25", "--skip", "0", "cosine.txt"},
                  1,
                  "",
                  "cosine.txt: " + LimitNotice + "\n"},
        ExactCase{"LimitNoticeIsAWarning",
                  {"--period", "480.1", "--spacing", "6", "long.txt"},
                  0,
                  "File: LONG.TXT\n\nMean: 0.0\nAmplitude: 1.0\nAcrophase: 0.0 h\n     95% CI: 0.0 to 0.0\n"
                  "     Goodness of fit: 0.0    p < 0.001\n     SIGNIFICANT\n",
                  "long.txt: warning: " + LimitNotice + "\n"},
        ExactCase{"TimeMarksWithSeveralCyclesSorry",
                  {"--times", "--average", "2", "timed.txt"},
                  2,
                  "",
                  "korvel-cli: This option is not available for files containing time units.\n"},
        ExactCase{"TimeMarksWithSkipSorry",
                  {"--skip=0", "timed.txt", "--times"},
                  2,
                  "",
                  "korvel-cli: This option is not available for files containing time units.\n"},
        ExactCase{"Cosinor",
                  {"--spacing", "60", "--cosinor", "subject1.txt"},
                  0,
                  Subject1Report + "\n" + Subject1Cosinor,
                  ""},
        // Three values: the method's results stand; the cosinor says why it has none.
        ExactCase{"CosinorUndetermined",
                  {"--period", "3", "--spacing", "60", "--cosinor", "subject1.txt"},
                  0,
                  "File: SUBJECT1.TXT\n\nMean: 59.984\nAmplitude: 2.158\nAcrophase: 23.1 h\n"
                  "     95% CI: 22.72 to 23.48\n     Goodness of fit: 0.011    p < 0.01\n     SIGNIFICANT\n\n"
                  "Least-squares cosinor (period 3 h, 3 values): undetermined: fewer than 4 values\n",
                  "subject1.txt: warning: 21 values after the first cycle were not read; --average reads "
                  "several cycles\n"
                  "subject1.txt: warning: cosinor undetermined: fewer than 4 values\n"},
        ExactCase{"Version", {"--version"}, 0, "korvel-cli " KORVEL_VERSION "\n", ""},
        ExactCase{"VersionBeforeAFault", {"--version", "--bogus"}, 0, "korvel-cli " KORVEL_VERSION "\n", ""},
        ExactCase{"Help", {"--help"}, 0, cli::UsageText(), ""},
        ExactCase{"ShortHelp", {"-h"}, 0, cli::UsageText(), ""},
        ExactCase{
            "HelpBeforeAFault", {"--period", "24", "--help", "--period", "x"}, 0, cli::UsageText(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What a reading leaves out is told on standard error; the report is unchanged.
struct WarningCase
{
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string err;
};

void PrintTo(const WarningCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliWarning : public CliProgram, public testing::WithParamInterface<WarningCase>
{
};

TEST_P(CliWarning, SaysWhatWasLeftOut)
{
    const test::CliRun result = run(GetParam().arguments);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(result.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliWarning,
    testing::Values(
        WarningCase{"ValuesAfterTheFirstCycle",
                    {"--spacing", "60", "cycles.txt"},
                    0,
                    "cycles.txt: warning: 72 values after the first cycle were not read; --average reads "
                    "several cycles\n"},
        WarningCase{"OneValueAfterTheFirstCycle",
                    {"--period", "23", "--spacing", "60", "cosine.txt"},
                    0,
                    "cosine.txt: warning: 1 value after the first cycle was not read; --average reads "
                    "several cycles\n"},
        WarningCase{"ValuesAfterTheAveragedCycles",
                    {"--spacing", "60", "--average", "2", "--skip", "1", "cycles.txt"},
                    0,
                    "cycles.txt: warning: 24 values after the averaged cycles were not read\n"},
        WarningCase{"NothingLeftOut", {"--spacing", "60", "--average", "4", "cycles.txt"}, 0, ""},
        WarningCase{"FractionalCycleCounts",
                    {"--spacing", "60", "--average", "2.5", "--skip", "1.5", "cycles.txt"},
                    0,
                    "cycles.txt: warning: 2.5 cycles typed: 2 are averaged\n"
                    "cycles.txt: warning: 1.5 cycles to skip typed: 1 are skipped\n"
                    "cycles.txt: warning: 24 values after the averaged cycles were not read\n"},
        WarningCase{
            "PairsAfterTheLimit",
            {"--times", "long_timed.txt"},
            0,
            "long_timed.txt: warning: 3 pairs after the first 4800 were not read; 4800 data points is "
            "the limit\n"},
        // Time marks and values read as values only: the hint comes with the shortfall.
        WarningCase{
            "PairsReadAsValues",
            {"timed.txt"},
            1,
            "timed.txt: warning: every line holds two numbers; use --times for clock times and values\n"
            "timed.txt:  240 data points expected   48 data points found\n"},
        WarningCase{
            "PairsReadAsValuesInFull",
            {"--period", "12", "--spacing", "15", "timed.txt"},
            0,
            "timed.txt: warning: every line holds two numbers; use --times for clock times and values\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A large offset leaves every figure of the report but the mean as it was; the values
// are multiples of 1/8, so that the shifted files hold the same series exactly.
TEST_F(CliProgram, LargeOffsetGivesTheUnshiftedReport)
{
    auto report = [](double offset, bool cycles) {
        const std::string name = "offset.txt";
        std::ofstream file(s_folder / name);
        file.precision(17);
        for (int k = 0; k < (cycles ? 72 : 24); ++k) {
            const double value = std::round(8 * (10 + 3 * std::cos(2 * M_PI * (k % 24 - 6) / 24))) / 8
                + (k % 5) * 0.25 + k / 24;
            file << offset + value << '\n';
        }
        file.close();
        std::vector<std::string> arguments{"--spacing", "60", "--threshold", "30", name};
        if (cycles)
            arguments.insert(arguments.end(), {"--average", "3"});
        const test::CliRun result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return result.out;
    };
    for (const bool cycles : {false, true}) {
        const std::string plain = report(0, cycles);
        for (const double offset : {1e8, 1e12}) {
            const std::string shifted = report(offset, cycles);
            // The mean line and, for cycles, its interval carry the offset.
            const std::size_t from = plain.find("Mean: ");
            const std::size_t to = plain.find("Amplitude: ");
            EXPECT_EQ(shifted.substr(shifted.find("Amplitude: ")), plain.substr(to)) << offset;
            EXPECT_EQ(shifted.substr(0, from), plain.substr(0, from));
            if (cycles) {
                // The mean's interval, shown to 15 digits, moves with the offset alone.
                const auto bounds = [](const std::string& text) {
                    const std::size_t at = text.find("95% CI: ") + 8;
                    char* rest = nullptr;
                    const double low = std::strtod(text.c_str() + at, &rest);
                    return std::pair(low, std::strtod(rest + 4, nullptr));
                };
                const auto [low, high] = bounds(plain);
                const auto [shiftedLow, shiftedHigh] = bounds(shifted);
                EXPECT_NEAR(shiftedLow - offset, low, 0.051) << offset;
                EXPECT_NEAR(shiftedHigh - offset, high, 0.051) << offset;
                EXPECT_LT(low + 0.5, high);
            }
        }
    }
}

// Graphs of files that share a name never overwrite one another.
TEST_F(CliProgram, SvgOfFilesThatShareANameGetDistinctNames)
{
    fs::create_directory(s_folder / "shared");
    fs::copy_file(s_folder / "cosine.txt", s_folder / "subdir" / "cosine.txt",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(s_folder / "cosine.txt", s_folder / "cosine.dat", fs::copy_options::overwrite_existing);
    const test::CliRun result
        = run({"--svg", "shared", "--spacing", "60", "cosine.txt", "subdir/cosine.txt", "cosine.dat"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(
        result.err,
        "subdir/cosine.txt: warning: the graph is written as shared/cosine-2.svg; shared/cosine.svg holds "
        "the graph of an earlier file\n"
        "cosine.dat: warning: the graph is written as shared/cosine-3.svg; shared/cosine.svg holds the "
        "graph of an earlier file\n"
        "korvel-cli: 3 files: 3 analysed, 0 failed, 0 warned\n");
    for (const char* name : {"cosine.svg", "cosine-2.svg", "cosine-3.svg"})
        EXPECT_TRUE(fs::exists(s_folder / "shared" / name)) << name;
    fs::remove_all(s_folder / "shared");
    fs::remove(s_folder / "subdir" / "cosine.txt");
    fs::remove(s_folder / "cosine.dat");
}

// Reasons the core words itself: the file named once, then its reason, on one line.
struct ReasonCase
{
    const char* name;
    std::vector<std::string> arguments;
    std::string start;
};

void PrintTo(const ReasonCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliReason : public CliProgram, public testing::WithParamInterface<ReasonCase>
{
};

TEST_P(CliReason, NamesTheFileOnce)
{
    const test::CliRun result = run(GetParam().arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind(GetParam().start, 0), 0u) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    const std::string file = GetParam().start.substr(0, GetParam().start.find(':'));
    EXPECT_EQ(result.err.find(file, file.size()), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliReason,
    testing::Values(ReasonCase{"MissingFile", {"missing.txt"}, "missing.txt: cannot open: "},
                    ReasonCase{"Folder", {"subdir"}, "subdir: cannot open"},
                    ReasonCase{
                        "AnalysisRefused", {"--times", "--period", "1000000", "timed.txt"}, "timed.txt: "}),
    [](const auto& info) { return std::string(info.param.name); });

struct UsageCase
{
    const char* name;
    std::vector<std::string> arguments;
    std::string fragment;
};

void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliUsage : public CliProgram, public testing::WithParamInterface<UsageCase>
{
};

TEST_P(CliUsage, IsRefusedOnOneLine)
{
    const test::CliRun result = run(GetParam().arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("korvel-cli: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(GetParam().fragment), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsage,
    testing::Values(
        UsageCase{"NoFile", {}, "no data file"}, UsageCase{"OnlyOptions", {"--period", "12"}, "no data file"},
        UsageCase{"PeriodZero", {"--period", "0", "cosine.txt"}, "--period"},
        UsageCase{"PeriodNegative", {"--period=-24", "cosine.txt"}, "--period"},
        UsageCase{"SpacingZero", {"--spacing", "0.0", "cosine.txt"}, "--spacing"},
        UsageCase{"SpacingZeroWithTimeMarks", {"--times", "--spacing", "0", "timed.txt"}, "--spacing"},
        UsageCase{"PeriodNotANumber", {"--period", "abc", "cosine.txt"}, "'abc'"},
        UsageCase{"PeriodWithUnit", {"--period", "24h", "cosine.txt"}, "'24h'"},
        UsageCase{"PeriodWithExponent", {"--period", "2.4e1", "cosine.txt"}, "'2.4e1'"},
        UsageCase{"PeriodEmpty", {"--period=", "cosine.txt"}, "--period"},
        UsageCase{"PeriodTooLarge", {"--period", "1" + std::string(400, '0'), "cosine.txt"}, "--period"},
        UsageCase{"FirstPointNotANumber", {"--first-point", "8:30", "cosine.txt"}, "--first-point"},
        UsageCase{"FirstPointNotAClockTime", {"--first-point", "25", "cosine.txt"}, "--first-point"},
        UsageCase{"FirstPointWithTimeMarks", {"--times", "--first-point", "2", "timed.txt"}, "--first-point"},
        UsageCase{"ThresholdNotANumber", {"--threshold", "20%", "cosine.txt"}, "--threshold"},
        UsageCase{"AverageBelowOne", {"--average", "0.5", "cycles.txt"}, "--average"},
        UsageCase{"AverageZero", {"--average=0", "cycles.txt"}, "--average"},
        UsageCase{"SkipNegative", {"--skip", "-1", "cycles.txt"}, "--skip"},
        UsageCase{"UnknownFormat", {"--format", "xml", "cosine.txt"}, "--format"},
        UsageCase{"UnknownOption", {"--bogus", "cosine.txt"}, "'--bogus'"},
        UsageCase{"UnknownShortOption", {"-p", "24", "cosine.txt"}, "'-p'"},
        UsageCase{"OptionLikeFileWithoutDoubleDash", {"-dash.txt"}, "'-dash.txt'"},
        UsageCase{"MissingValue", {"cosine.txt", "--period"}, "'--period' needs a value"},
        UsageCase{"FlagWithValue", {"--times=1", "timed.txt"}, "'--times' takes no value"},
        UsageCase{"PopulationOfTwo", {"--population", "subject1.txt", "subject2.txt"}, "at least 3"},
        UsageCase{"CosinorWithValue", {"--cosinor=yes", "subject1.txt"}, "'--cosinor' takes no value"},
        UsageCase{"SvgFolderMissing", {"--svg", "no-such-folder", "cosine.txt"}, "no-such-folder"},
        UsageCase{"SvgFolderIsAFile", {"--svg", "cosine.txt", "cosine.txt"}, "--svg"},
        // The first fault decides, as --help would if it came first.
        UsageCase{"FaultBeforeHelp", {"--bogus", "--help"}, "'--bogus'"},
        UsageCase{"TableOptionWithoutTable", {"--delimiter", ";", "cosine.txt"}, "--delimiter needs --table"},
        UsageCase{"TableFlagWithoutTable", {"--no-header", "cosine.txt"}, "--no-header needs --table"},
        UsageCase{
            "TableWithTimes", {"--table", "--times", "cosine.txt"}, "--times does not apply to --table"},
        UsageCase{"TableWithSpacing",
                  {"--table", "--spacing", "10", "cosine.txt"},
                  "--spacing does not apply to --table"},
        UsageCase{"DecimalCommaWithComma",
                  {"--table", "--delimiter", ",", "--decimal-comma", "cosine.txt"},
                  "--decimal-comma needs ';' or tab as the delimiter"},
        UsageCase{"BadDelimiter",
                  {"--table", "--delimiter", ":", "cosine.txt"},
                  "--delimiter must be ',', ';' or tab, not ':'"},
        UsageCase{"BadDateOrder",
                  {"--table", "--date-order", "ymd", "cosine.txt"},
                  "--date-order must be dmy or mdy, not 'ymd'"}),
    [](const auto& info) { return std::string(info.param.name); });

// RFC 4180 fields of one row.
std::vector<std::string> csvFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::string> csvLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the output does not end with a line break";
    return lines;
}

// A number in its shortest round-trip form, near the expected value.
void expectNumber(const std::string& text, double expected, double tolerance)
{
    ASSERT_FALSE(text.empty());
    const double value = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(RoundTripText(value), text);
    EXPECT_NEAR(value, expected, tolerance) << text;
}

const char* const CsvHeader
    = "file,points,mean,mean_ci_low,mean_ci_high,amplitude,amplitude_ci_low,"
      "amplitude_ci_high,acrophase_h,acrophase_ci_low_h,acrophase_ci_high_h,fit_index,"
      "p_class,significant,threshold_h,error,period_h,spacing_min,first_point_h,cycles,skip,values_used,"
      "series";

TEST_F(CliProgram, CsvHasOneRowPerFileWithQuotedNames)
{
    const test::CliRun result = run({"--format", "csv", "--spacing", "60", "--threshold", "20", "cosine.txt",
                                     "a,b.txt", "say \"hi\".txt", "bad.txt", "short.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "bad.txt: line 3: field 1 (field 3 of the file): 'abc' is not a number\n"
              "short.txt:  24 data points expected   10 data points found\n"
              "korvel-cli: 5 files: 3 analysed, 2 failed, 0 warned\n");
    const std::vector<std::string> lines = csvLines(result.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], CsvHeader);

    const std::vector<std::string> row = csvFields(lines[1]);
    ASSERT_EQ(row.size(), 23u);
    EXPECT_EQ(row[0], "cosine.txt");
    EXPECT_EQ(row[1], "24");
    expectNumber(row[2], 0, 1e-15);
    for (const int empty : {3, 4, 6, 7, 15})
        EXPECT_EQ(row[empty], "") << "column " << empty;
    EXPECT_EQ(row[5], "1");
    expectNumber(row[8], 6, 1e-9);
    expectNumber(row[9], 6, 1e-4);
    expectNumber(row[10], 6, 1e-4);
    EXPECT_LT(std::strtod(row[9].c_str(), nullptr), std::strtod(row[10].c_str(), nullptr));
    expectNumber(row[11], 0, 1e-9);
    EXPECT_EQ(row[12], "< 0.001");
    EXPECT_EQ(row[13], "TRUE");
    expectNumber(row[14], 21.6, 1e-9);
    // What the analysis used: period, spacing, first point, one cycle, 24 values.
    EXPECT_EQ(std::vector<std::string>(row.begin() + 16, row.end()),
              (std::vector<std::string>{"24", "60", "0", "1", "0", "24", ""}));

    // The same figures under the quoted names.
    const std::string figures = lines[1].substr(lines[1].find(','));
    EXPECT_EQ(lines[2], "\"a,b.txt\"" + figures);
    EXPECT_EQ(lines[3], "\"say \"\"hi\"\".txt\"" + figures);
    EXPECT_EQ(lines[4],
              "bad.txt,,,,,,,,,,,,,,,line 3: field 1 (field 3 of the file): 'abc' is not a number,,,,,,,");
    EXPECT_EQ(lines[5], "short.txt,,,,,,,,,,,,,,, 24 data points expected   10 data points found,,,,,,,");
}

TEST_F(CliProgram, CsvGivesIntervalsOfAveragedCycles)
{
    const test::CliRun result
        = run({"--format=csv", "--spacing", "60", "--average", "3", "--skip", "1", "cycles.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = csvLines(result.out);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> row = csvFields(lines[1]);
    ASSERT_EQ(row.size(), 23u);
    EXPECT_EQ(row[1], "24");
    expectNumber(row[2], 12, 1e-12);
    expectNumber(row[3], 12 - 1.96 * std::sqrt(8.0 / 3), 1e-9);
    expectNumber(row[4], 12 + 1.96 * std::sqrt(8.0 / 3), 1e-9);
    expectNumber(row[5], 5, 1e-12);
    expectNumber(row[6], 5 - 1.96 * std::sqrt(2.0 / 3), 1e-9);
    expectNumber(row[7], 5 + 1.96 * std::sqrt(2.0 / 3), 1e-9);
    EXPECT_EQ(row[14], ""); // no --threshold
    EXPECT_EQ(row[15], "");
    // Three cycles of 24 averaged after one skipped: 72 values used.
    EXPECT_EQ(std::vector<std::string>(row.begin() + 16, row.end()),
              (std::vector<std::string>{"24", "60", "0", "3", "1", "72", ""}));
}

const std::vector<std::string> Subjects{"subject1.txt", "subject2.txt", "subject3.txt", "subject4.txt"};

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A fractional count reads and divides by its whole cycles: the very figures of the whole
// counts, which the cycles and skip columns hold.
TEST_F(CliProgram, FractionalCycleCountsGiveTheFiguresOfTheirWholeCycles)
{
    for (const auto& [typed, whole] :
         {std::pair{std::vector<std::string>{"--average", "1.5"}, std::vector<std::string>{"--average", "1"}},
          std::pair{std::vector<std::string>{"--average", "2.99", "--skip", "1.5"},
                    std::vector<std::string>{"--average", "2", "--skip", "1"}}}) {
        for (const char* format : {"--format=csv", "--format=report"}) {
            std::vector<std::string> arguments{format, "--spacing", "60"};
            const test::CliRun fractional = run(joined(joined(arguments, typed), {"cycles.txt"}));
            const test::CliRun counted = run(joined(joined(arguments, whole), {"cycles.txt"}));
            EXPECT_EQ(fractional.status, 0);
            EXPECT_EQ(fractional.out, counted.out) << typed[1];
        }
    }
}

// The population's block comes last, after each file's report and cosinor. R gives MESOR
// 72.20 (62.57 to 81.84), amplitude 7.893 (0.4675 to 16.07), acrophase 14.924 h (10.128
// to 20.381 h), F = 21.48, p = 0.04449.
TEST_F(CliProgram, PopulationBlockFollowsTheFiles)
{
    const test::CliRun result = run(joined({"--spacing", "60", "--population"}, Subjects));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "korvel-cli: 4 files: 4 analysed, 0 failed, 0 warned\n");
    EXPECT_EQ(result.out.rfind(Subject1Report + "\n" + Subject1Cosinor + "\nFile: SUBJECT2.TXT\n", 0), 0u);
    const std::string block = "\nPopulation-mean cosinor (4 files, period 24 h):\n"
                              "MESOR: 72.2 (95% CI 62.6 to 81.8)\n"
                              "Amplitude: 7.9 (95% CI 0.5 to 16.1)\n"
                              "Acrophase: 14.92 h, -223.9\u00B0 (95% CI 10.13 to 20.38 h)\n"
                              "Zero-amplitude test: F(2, 2) = 21.48, p = 0.0445\n";
    ASSERT_GE(result.out.size(), block.size());
    EXPECT_EQ(result.out.substr(result.out.size() - block.size()), block);
}

// A file that fails is left out and named; two cosinors are too few for a population,
// which is then only explained.
TEST_F(CliProgram, PopulationOfTooFewCosinorsFails)
{
    const test::CliRun result = run(
        {"--spacing", "60", "--format", "csv", "--population", "subject1.txt", "bad.txt", "subject2.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "bad.txt: line 3: field 1 (field 3 of the file): 'abc' is not a number\n"
              "korvel-cli: population cosinor undetermined: fewer than 3 determined cosinors (2 of 3 files "
              "with a determined cosinor)\n"
              "korvel-cli: 3 files: 2 analysed, 1 failed, 0 warned\n");
    const std::vector<std::string> lines = csvLines(result.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].rfind("subject2.txt,", 0), 0u);
}

// The cosinor columns against R (lm on cos and sin; the population from the subjects'
// coefficients): figures to 1e-9, the region's intervals to 1e-7.
TEST_F(CliProgram, CsvCosinorColumnsAndPopulationRow)
{
    const test::CliRun result = run(joined({"--format", "csv", "--spacing", "60", "--population"}, Subjects));
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> lines = csvLines(result.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0],
              std::string(CsvHeader)
                  + ",cosinor_n,cosinor_mesor,cosinor_mesor_ci_low,cosinor_mesor_ci_high,cosinor_amplitude,"
                    "cosinor_amplitude_ci_low,cosinor_amplitude_ci_high,cosinor_acrophase_h,"
                    "cosinor_acrophase_deg,cosinor_acrophase_ci_low_h,cosinor_acrophase_ci_high_h,"
                    "cosinor_f,cosinor_df_residual,cosinor_p,cosinor_percent_rhythm,cosinor_residual_sd,"
                    "cosinor_beta,cosinor_beta_se,cosinor_gamma,cosinor_gamma_se");
    const auto expectFigures = [](const std::vector<std::string>& row, const std::vector<double>& expected) {
        ASSERT_EQ(row.size(), 43u);
        EXPECT_EQ(row[23], RoundTripText(expected[0]));
        for (std::size_t k = 1; k < expected.size(); ++k) {
            if (std::isnan(expected[k])) {
                EXPECT_EQ(row[23 + k], "NA") << "column " << 23 + k;
                continue;
            }
            const bool region = k == 5 || k == 6 || k == 9 || k == 10;
            const double tolerance = (region ? 1e-7 : 1e-9) * std::max(1.0, std::abs(expected[k]));
            expectNumber(row[23 + k], expected[k], tolerance);
        }
    };
    const double na = NAN;
    expectFigures(csvFields(lines[1]),
                  {24, 65.113444010416671, 64.15448552958722, 66.072402491246123, 5.5203134431448326,
                   3.8031505269778978, 7.237476359311767, 14.00874311154268, -360 * 14.00874311154268 / 24,
                   12.800524586455765, 15.216961636629593, 35.828883541095458, 21, 1.7023285325916586e-07,
                   77.335952871201613, 2.2590337802393865});
    const std::vector<std::string> population = csvFields(lines[5]);
    EXPECT_EQ(population[0], "population");
    EXPECT_EQ(population[1], "4");
    EXPECT_EQ(population[16], "24");
    for (const int empty : {2, 8, 11, 12, 13, 15, 17, 18, 19, 20, 21})
        EXPECT_EQ(population[empty], "") << "column " << empty;
    expectFigures(population,
                  {4, 72.201171875000014, 62.56726197298596, 81.835081777014068, 7.8927145594515391,
                   0.46754701483931499, 16.068430695161318, 14.923776590657988,
                   -360 * 14.923776590657988 / 24, 10.127722588576166, 20.381350878415841, 21.47913242865706,
                   2, 0.044485702603236178, na, na});
}

TEST_F(CliProgram, CsvThresholdNotFoundIsNA)
{
    const test::CliRun result
        = run({"--format", "csv", "--spacing", "60", "--threshold", "150", "cosine.txt"});
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> lines = csvLines(result.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(csvFields(lines[1])[14], "NA");
}

TEST_F(CliProgram, SvgOfEachAnalysedFile)
{
    fs::create_directory(s_folder / "graphs");
    const test::CliRun result
        = run({"--svg=graphs", "--spacing", "60", "cosine.txt", "bad.txt", "late_peak.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, CosineReport + "\n" + LatePeakReport);
    EXPECT_EQ(result.err,
              "bad.txt: line 3: field 1 (field 3 of the file): 'abc' is not a number\n"
              "korvel-cli: 3 files: 2 analysed, 1 failed, 0 warned\n");
    for (const char* name : {"cosine.svg", "late_peak.svg"}) {
        const std::string svg = fileText((s_folder / "graphs" / name).string());
        EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << name;
        EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos) << name;
        EXPECT_NE(svg.find("<circle"), std::string::npos) << name; // the data markers
        EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n") << name;
    }
    EXPECT_FALSE(fs::exists(s_folder / "graphs" / "bad.svg"));
    fs::remove_all(s_folder / "graphs");
}

TEST_F(CliProgram, SvgThatCannotBeWrittenFailsTheFile)
{
    // A folder standing where the picture should go.
    fs::create_directories(s_folder / "blocked" / "cosine.svg");
    const test::CliRun result = run({"--svg", "blocked", "--spacing", "60", "cosine.txt", "late_peak.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, CosineReport + "\n" + LatePeakReport);
    EXPECT_EQ(result.err.rfind("cosine.txt: cannot write blocked/cosine.svg", 0), 0u) << result.err;
    // The failure's line, then the summary.
    EXPECT_EQ(result.err.substr(result.err.find('\n') + 1),
              "korvel-cli: 2 files: 2 analysed, 0 failed, 0 warned\n")
        << result.err;
    EXPECT_TRUE(fs::exists(s_folder / "blocked" / "late_peak.svg"));
    fs::remove_all(s_folder / "blocked");
}

TEST_F(CliProgram, OutputThatCannotBeWrittenFails)
{
    const test::CliRun result = runCli({"--spacing", "60", "cosine.txt"}, s_folder.string(), "/dev/full");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("korvel-cli: cannot write the output"), std::string::npos) << result.err;
}

// Files analysed at once write what one after the other writes, byte for byte: reports,
// csv rows, warnings and reasons in the order of the arguments, the exit status, and the
// graph of the later of two files of one name.
TEST_F(CliProgram, JobsWriteWhatOneFileAfterTheOtherWrites)
{
    fs::create_directories(s_folder / "sub");
    fs::copy_file(s_folder / "late_peak.txt", s_folder / "sub" / "cosine.txt",
                  fs::copy_options::overwrite_existing);
    std::vector<std::string> files;
    for (int round = 0; round < 6; ++round)
        for (const char* name : {"cosine.txt", "bad.txt", "flat.txt", "long.txt", "no-such-file.txt",
                                 "late_peak.txt", "short.txt", "subdir", "sub/cosine.txt"})
            files.push_back(name);
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--threshold", "20"},
                                                    {"--format", "csv", "--threshold", "50"},
                                                    {"--period", "480.1", "--svg", "jobs-graphs"}}) {
        fs::create_directories(s_folder / "jobs-graphs");
        const auto runWith = [&](std::vector<std::string> jobs) {
            jobs.insert(jobs.end(), options.begin(), options.end());
            jobs.insert(jobs.end(), files.begin(), files.end());
            test::CliRun result = run(jobs);
            if (fs::exists(s_folder / "jobs-graphs" / "cosine.svg"))
                result.out += fileText((s_folder / "jobs-graphs" / "cosine.svg").string());
            return result;
        };
        const test::CliRun serial = runWith({"--jobs", "1"});
        EXPECT_EQ(serial.status, 1);
        for (const std::vector<std::string>& jobs :
             {std::vector<std::string>{"--jobs", "4"}, {"--jobs=15"}, std::vector<std::string>{}}) {
            SCOPED_TRACE(options.front() + " " + (jobs.empty() ? "default jobs" : jobs.back()));
            const test::CliRun parallel = runWith(jobs);
            EXPECT_EQ(parallel.status, serial.status);
            EXPECT_EQ(parallel.out, serial.out);
            EXPECT_EQ(parallel.err, serial.err);
        }
    }
}

} // namespace
} // namespace korvel
