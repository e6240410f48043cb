#include "cli/CliOptions.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korvel::cli {
namespace {

TEST(CliOptions, DefaultsAreTheWindowsStartingTexts)
{
    const ParsedCommandLine parsed = ParseCommandLine({"data.txt"});
    ASSERT_EQ(parsed.action, CliAction::Run) << parsed.message;
    const CliOptions& o = parsed.options;
    EXPECT_EQ(o.periodHours, 24);
    EXPECT_EQ(o.spacingMinutes, 6);
    EXPECT_EQ(o.firstPointHours, 0);
    EXPECT_FALSE(o.firstPointGiven);
    EXPECT_FALSE(o.timeMarks);
    EXPECT_FALSE(o.multiCycle);
    EXPECT_EQ(o.cycles, 1);
    EXPECT_EQ(o.skipped, 0);
    EXPECT_FALSE(o.thresholdTicked);
    EXPECT_EQ(o.format, OutputFormat::Report);
    EXPECT_FALSE(o.svgDir);
    EXPECT_EQ(o.files, std::vector<std::string>{"data.txt"});
}

TEST(CliOptions, ValuesAreReadAsTypedNumbersAndTheCriterionKeptAsGiven)
{
    const ParsedCommandLine parsed
        = ParseCommandLine({"--period", "23.50", "a.txt", "--spacing=07", "--first-point", "07.25",
                            "--threshold", " 20 ", "--format=csv", "--", "--times", "-"});
    ASSERT_EQ(parsed.action, CliAction::Run) << parsed.message;
    const CliOptions& o = parsed.options;
    EXPECT_EQ(o.periodHours, 23.5);
    EXPECT_EQ(o.spacingMinutes, 7);
    EXPECT_EQ(o.firstPointHours, 7.25);
    EXPECT_TRUE(o.firstPointGiven);
    EXPECT_TRUE(o.thresholdTicked);
    EXPECT_EQ(o.criterionPercent, 20);
    EXPECT_EQ(o.criterionText, " 20 ");
    EXPECT_EQ(o.format, OutputFormat::Csv);
    EXPECT_FALSE(o.timeMarks);
    EXPECT_EQ(o.files, (std::vector<std::string>{"a.txt", "--times", "-"}));
}

TEST(CliOptions, AverageOrSkipChoosesSeveralCycles)
{
    const ParsedCommandLine average = ParseCommandLine({"--average", "2.5", "a.txt"});
    EXPECT_TRUE(average.options.multiCycle);
    EXPECT_EQ(average.options.cycles, 2.5);
    EXPECT_EQ(average.options.skipped, 0);

    const ParsedCommandLine skip = ParseCommandLine({"--skip", "0", "a.txt"});
    EXPECT_TRUE(skip.options.multiCycle);
    EXPECT_EQ(skip.options.cycles, 1);
    EXPECT_EQ(skip.options.skipped, 0);
}

TEST(CliOptions, TimeMarksRefuseSeveralCyclesWithTheSorryText)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--times", "--average", "1", "a.txt"},
          std::vector<std::string>{"--skip", "2", "--times"}}) {
        const ParsedCommandLine parsed = ParseCommandLine(arguments);
        EXPECT_EQ(parsed.action, CliAction::Refuse);
        EXPECT_EQ(parsed.message,
                  "korvel-cli: This option is not available for files containing time units.");
    }
}

TEST(CliOptions, SvgFolderMustExist)
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    const ParsedCommandLine parsed = ParseCommandLine({"--svg", folder, "a.txt"});
    ASSERT_EQ(parsed.action, CliAction::Run) << parsed.message;
    EXPECT_EQ(parsed.options.svgDir, folder);
    EXPECT_EQ(ParseCommandLine({"--svg", folder + "/no-such-folder-here", "a.txt"}).action,
              CliAction::Refuse);
    EXPECT_EQ(ParseCommandLine({"--svg=", "a.txt"}).action, CliAction::Refuse);
}

struct FaultCase
{
    std::vector<std::string> arguments;
    CliAction action;
    std::string message; // with Refuse
};

class CliArguments : public testing::TestWithParam<FaultCase>
{
};

TEST_P(CliArguments, FirstDecidingArgumentWins)
{
    const ParsedCommandLine parsed = ParseCommandLine(GetParam().arguments);
    EXPECT_EQ(parsed.action, GetParam().action);
    if (GetParam().action == CliAction::Refuse) {
        EXPECT_EQ(parsed.message, GetParam().message);
    }
}

const std::string Hint = "; try 'korvel-cli --help'";

INSTANTIATE_TEST_SUITE_P(
    Cases, CliArguments,
    testing::Values(
        FaultCase{{}, CliAction::Refuse, "korvel-cli: no data file given" + Hint},
        FaultCase{{"--help"}, CliAction::ShowHelp, ""},
        FaultCase{{"--version", "--help"}, CliAction::ShowVersion, ""},
        FaultCase{{"a.txt", "--help", "--period", "0"}, CliAction::ShowHelp, ""},
        FaultCase{{"--period", "0", "--help"},
                  CliAction::Refuse,
                  "korvel-cli: --period must be above 0, not '0'" + Hint},
        FaultCase{{"--period", "-0.0", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --period must be above 0, not '-0.0'" + Hint},
        FaultCase{{"--spacing", " 0 ", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --spacing must be above 0, not ' 0 '" + Hint},
        FaultCase{{"--average", "0.99", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --average must be 1 or more, not '0.99'" + Hint},
        FaultCase{{"--skip", "-0.5", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --skip must be 0 or more, not '-0.5'" + Hint},
        FaultCase{{"--period", "x1", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --period: 'x1' is not a plain decimal number" + Hint},
        FaultCase{{"--first-point", "", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --first-point: '' is not a plain decimal number" + Hint},
        FaultCase{{"--format", "Report", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --format must be report or csv, not 'Report'" + Hint},
        FaultCase{{"--period"}, CliAction::Refuse, "korvel-cli: option '--period' needs a value" + Hint},
        FaultCase{{"--help=1"}, CliAction::Refuse, "korvel-cli: option '--help' takes no value" + Hint},
        FaultCase{
            {"--periods", "24", "a"}, CliAction::Refuse, "korvel-cli: unknown option '--periods'" + Hint},
        FaultCase{{"--per=24", "a"}, CliAction::Refuse, "korvel-cli: unknown option '--per'" + Hint},
        FaultCase{{"--period", "12\n", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --period: '12 ' is not a plain decimal number" + Hint},
        FaultCase{{"-x", "a"}, CliAction::Refuse, "korvel-cli: unknown option '-x'" + Hint},
        FaultCase{{"--jobs", "0", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --jobs must be a whole number from 1 to 1024, not '0'" + Hint},
        FaultCase{{"--jobs=2.5", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --jobs must be a whole number from 1 to 1024, not '2.5'" + Hint},
        FaultCase{{"--jobs", "1025", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --jobs must be a whole number from 1 to 1024, not '1025'" + Hint},
        FaultCase{{"--jobs", "-1", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --jobs must be a whole number from 1 to 1024, not '-1'" + Hint},
        FaultCase{{"--jobs", "007", "a"}, CliAction::Run, ""},
        // A value is taken whatever it looks like, so negative numbers need no "=".
        FaultCase{{"--threshold", "-3", "a"}, CliAction::Run, ""},
        // The first point is a clock time, and time marks have their own.
        FaultCase{{"--first-point", "23.99", "a"}, CliAction::Run, ""},
        FaultCase{{"--first-point", "24", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --first-point must be a clock time from 0 to below 24, not '24'" + Hint},
        FaultCase{{"--first-point=-0.5", "a"},
                  CliAction::Refuse,
                  "korvel-cli: --first-point must be a clock time from 0 to below 24, not '-0.5'" + Hint},
        FaultCase{{"--first-point", "0", "a", "--times"},
                  CliAction::Refuse,
                  "korvel-cli: --first-point cannot be used with --times: time marks are clock times already"
                      + Hint},
        FaultCase{{"-h", "--bogus"}, CliAction::ShowHelp, ""},
        FaultCase{{"a", "-h"}, CliAction::ShowHelp, ""}, FaultCase{{"--", "-h"}, CliAction::Run, ""},
        FaultCase{{"--", "--help"}, CliAction::Run, ""}));

TEST(CliOptions, HelpAndVersionTexts)
{
    EXPECT_EQ(VersionText("1.2.3"), "korvel-cli 1.2.3\n");
    const std::string usage = UsageText();
    EXPECT_EQ(usage.rfind("Usage: korvel-cli [OPTION]... FILE...\n", 0), 0u);
    for (const char* option : {"--period H", "--spacing MIN", "--first-point H", "--times", "--average C",
                               "--skip K", "--threshold PCT", "--format", "--svg DIR", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(usage.back(), '\n');
}

} // namespace
} // namespace korvel::cli
