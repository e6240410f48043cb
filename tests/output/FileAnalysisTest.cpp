#include "output/FileAnalysis.h"

#include "analysis/Cosinor.h"
#include "data/FieldReader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korvel {
namespace {

std::string fixture(const std::string& name)
{
    return std::string(KORVEL_TEST_DATA) + "/cli/" + name;
}

AnalysisOptions hourly()
{
    AnalysisOptions options;
    options.spacingText = "60";
    return options;
}

TEST(AnalyseFile, KeepsTheFiguresOfTheReadingAndTheRun)
{
    AnalysisOptions options = hourly();
    options.drawGraph = true;
    const FileOutcome outcome = AnalyseFile(options, fixture("cosine.txt"));
    ASSERT_FALSE(outcome.error) << *outcome.error;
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
    EXPECT_EQ(*outcome.error, "line 3: field 1 (field 3 of the file): 'abc' is not a number");
    EXPECT_FALSE(outcome.analysis);
    EXPECT_EQ(outcome.path, path);
}

TEST(AnalyseFile, RefusedReadingGivesTheMessageOnOneLine)
{
    AnalysisOptions options = hourly();
    options.timeMarks = true;
    const FileOutcome outcome = AnalyseFile(options, fixture("two_wraps.txt"));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error,
              "Files containing time marks may not have more than one cycle.  "
              "This file contains more than one cycle!  ");
}

TEST(AnalyseFile, AnalysisErrorIsItsReason)
{
    AnalysisOptions options = hourly();
    options.timeMarks = true;
    options.periodText = "1000000"; // a cycle of a million hourly samples
    const FileOutcome outcome = AnalyseFile(options, fixture("timed.txt"));
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.error->empty());
    EXPECT_FALSE(outcome.analysis);
}

std::vector<double> fileValues(const std::string& path)
{
    FieldReader reader(path);
    std::vector<double> values;
    while (!reader.AtEnd())
        values.push_back(reader.ReadField());
    return values;
}

// The cosinor sees the raw values the method averaged, each at its own time in the whole
// record: values 25 to 72 of cycles.txt at 5 + 24 h ... 5 + 71 h.
TEST(AnalyseFile, CosinorOfAveragedCyclesUsesTheirPlaceInTheRecord)
{
    AnalysisOptions options = hourly();
    options.cosinor = true;
    options.multiCycle = true;
    options.cyclesText = "2";
    options.skipText = "1";
    options.firstPointText = "5";
    const FileOutcome outcome = AnalyseFile(options, fixture("cycles.txt"));
    ASSERT_FALSE(outcome.error) << *outcome.error;
    ASSERT_TRUE(outcome.cosinor);
    const std::vector<double> all = fileValues(fixture("cycles.txt"));
    std::vector<double> hours, values;
    for (int j = 24; j < 72; ++j) {
        hours.push_back(5 + j);
        values.push_back(all.at(j));
    }
    const CosinorFit expected = FitCosinor(hours, values, 24);
    EXPECT_EQ(outcome.cosinor->n, 48);
    EXPECT_EQ(outcome.cosinor->coefficients.mesor, expected.coefficients.mesor);
    EXPECT_EQ(outcome.cosinor->acrophaseHours, expected.acrophaseHours);
    EXPECT_EQ(outcome.parameters.valuesUsed, 48);
    EXPECT_EQ(outcome.parameters.cycles, 2);
    EXPECT_EQ(outcome.parameters.skip, 1);
}

// Time marks from 8 h past midnight to 7 h: elapsed clock time, so the exact cosine's
// peak at 14 h is found as it is.
TEST(AnalyseFile, CosinorOfTimeMarksAcrossMidnight)
{
    AnalysisOptions options = hourly();
    options.cosinor = true;
    options.timeMarks = true;
    options.firstPointText = "3"; // not used with time marks
    const FileOutcome outcome = AnalyseFile(options, fixture("timed.txt"));
    ASSERT_TRUE(outcome.cosinor);
    EXPECT_NEAR(outcome.cosinor->acrophaseHours, 14, 1e-9);
    EXPECT_NEAR(outcome.cosinor->amplitude, 3, 1e-9);
    EXPECT_FALSE(outcome.parameters.firstPointHours);
    EXPECT_EQ(outcome.parameters.spacingMinutes, 60);
}

} // namespace
} // namespace korvel
