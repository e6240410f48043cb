/*
 * Runs AnalyseFile on small fixture files and checks the FileOutcome it returns. A good file
 * yields figures, a report and, if asked for, a graph; a bad file, a refused reading or a failed
 * analysis yields an error text and no exception reaching the caller. Each case starts from
 * hourly() and changes the options it needs.
 */
#include "cli/FileAnalysis.h"

#include <gtest/gtest.h>
#include <string>

namespace korvel::cli {
namespace {

std::string fixture(const std::string& name)
{
    return std::string(KORVEL_TEST_DATA) + "/cli/" + name;
}

CliOptions hourly()
{
    CliOptions options;
    options.spacingText = "60";
    return options;
}

TEST(AnalyseFile, KeepsTheFiguresOfTheReadingAndTheRun)
{
    CliOptions options = hourly();
    options.svgDir = "anywhere";
    const FileOutcome outcome = AnalyseFile(options, fixture("cosine.txt"));
    ASSERT_FALSE(outcome.error) << *outcome.error;
    // An assertion that ends the test, because the report is read through this optional below.
    ASSERT_TRUE(outcome.analysis);
    EXPECT_TRUE(outcome.warnings.empty());
    EXPECT_EQ(outcome.points, 24);
    EXPECT_NEAR(outcome.summary.mean, 0, 1e-15);
    EXPECT_FALSE(outcome.summary.meanInterval);
    // The header names the file alone, upper-cased.
    EXPECT_EQ(outcome.analysis->report.rfind("File: COSINE.TXT\n\r\n\rMean: 0.0\r\n", 0), 0u);
    EXPECT_EQ(outcome.svg.rfind("<?xml", 0), 0u);

    EXPECT_EQ(AnalyseFile(hourly(), fixture("cosine.txt")).svg, "") << "no graph without an SVG folder";
}

TEST(AnalyseFile, NamesTheFileOnceInADataError)
{
    const std::string path = fixture("bad.txt");
    const FileOutcome outcome = AnalyseFile(hourly(), path);
    ASSERT_TRUE(outcome.error);
    // The value is first on its line but third in the file, so the message gives both positions.
    // The path is absent from the text and kept in outcome.path, so a caller can put it in front
    // without doubling it.
    EXPECT_EQ(*outcome.error, "line 3: field 1 (field 3 of the file): 'abc' is not a number");
    EXPECT_FALSE(outcome.analysis);
    EXPECT_EQ(outcome.path, path);
}

TEST(AnalyseFile, RefusedReadingGivesTheMessageOnOneLine)
{
    CliOptions options = hourly();
    options.timeMarks = true;
    const FileOutcome outcome = AnalyseFile(options, fixture("two_wraps.txt"));
    ASSERT_TRUE(outcome.error);
    // The two sentences are joined by two spaces, and the two at the end belong to the expected
    // text.
    EXPECT_EQ(*outcome.error,
              "Files containing time marks may not have more than one cycle.  "
              "This file contains more than one cycle!  ");
}

TEST(AnalyseFile, AnalysisErrorIsItsReason)
{
    CliOptions options = hourly();
    options.timeMarks = true;
    options.periodText = "1000000"; // a cycle of a million hourly samples
    const FileOutcome outcome = AnalyseFile(options, fixture("timed.txt"));
    ASSERT_TRUE(outcome.error);
    // The wording is left open here; what counts is that a reason exists and no result comes with
    // it.
    EXPECT_FALSE(outcome.error->empty());
    EXPECT_FALSE(outcome.analysis);
}

} // namespace
} // namespace korvel::cli
