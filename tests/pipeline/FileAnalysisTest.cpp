#include "pipeline/FileAnalysis.h"

#include "analysis/Cosinor.h"
#include "input/FieldReader.h"
#include "output/Outcomes.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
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
    options.spacingMinutes = 60;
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
    EXPECT_EQ(OutcomeFigureSvg(outcome).rfind("<?xml", 0), 0u);

    EXPECT_EQ(OutcomeFigureSvg(AnalyseFile(hourly(), fixture("cosine.txt"))), "")
        << "no graph without an SVG folder";
}

// A run's shared tables (FileRunTables) and a run without report texts change no figure
// and no refusal: the figures to the bit, the same errors, the report only left out.
TEST(AnalyseFile, SharedTablesAndNoReportTextsKeepEveryFigureAndRefusal)
{
    const std::string overflowing = testing::TempDir() + "korvel-overflowing.txt";
    {
        std::ofstream file(overflowing, std::ios::binary);
        for (int i = 0; i < 24; ++i)
            file << (i % 2 == 0 ? "1.7e308\n" : "1.6e308\n");
    }
    AnalysisOptions averaged = hourly();
    averaged.cosinor = true;
    averaged.multiCycle = true;
    averaged.cycles = 2;
    averaged.skipped = 1;
    AnalysisOptions single = hourly();
    single.cosinor = true;
    struct Case
    {
        AnalysisOptions options;
        std::string path;
    };
    for (const Case& c : {Case{single, fixture("cosine.txt")}, Case{averaged, fixture("cycles.txt")},
                          Case{single, fixture("bad.txt")}, Case{single, overflowing}}) {
        SCOPED_TRACE(c.path);
        const FileOutcome plain = AnalyseFile(c.options, c.path);
        const RunTables tables = FileRunTables(c.options);
        ASSERT_TRUE(tables.cosinor && tables.phase);
        AnalysisOptions figuresOnly = c.options;
        figuresOnly.reportTexts = false;
        for (const FileOutcome& other :
             {AnalyseFile(c.options, c.path, &tables), AnalyseFile(figuresOnly, c.path, &tables)}) {
            EXPECT_EQ(other.error, plain.error);
            EXPECT_EQ(other.warnings, plain.warnings);
            ASSERT_EQ(other.analysis.has_value(), plain.analysis.has_value());
            if (!plain.analysis)
                continue;
            const PhaseFit& a = other.analysis->fit;
            const PhaseFit& b = plain.analysis->fit;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.BestShift), std::bit_cast<std::uint64_t>(b.BestShift));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.FitIndex), std::bit_cast<std::uint64_t>(b.FitIndex));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.CiLow), std::bit_cast<std::uint64_t>(b.CiLow));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(other.summary.mean),
                      std::bit_cast<std::uint64_t>(plain.summary.mean));
            ASSERT_TRUE(other.cosinor && plain.cosinor);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(other.cosinor->coefficients.mesor),
                      std::bit_cast<std::uint64_t>(plain.cosinor->coefficients.mesor));
        }
        if (plain.analysis) {
            EXPECT_FALSE(plain.analysis->report.empty());
            EXPECT_EQ(AnalyseFile(c.options, c.path, &tables).analysis->report, plain.analysis->report);
            EXPECT_EQ(AnalyseFile(figuresOnly, c.path, &tables).analysis->report, "");
        }
    }
    std::remove(overflowing.c_str());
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
    options.periodHours = 1000000; // a cycle of a million hourly samples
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
    options.cycles = 2;
    options.skipped = 1;
    options.firstPointHours = 5;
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
    options.firstPointHours = 3; // not used with time marks
    const FileOutcome outcome = AnalyseFile(options, fixture("timed.txt"));
    ASSERT_TRUE(outcome.cosinor);
    EXPECT_NEAR(outcome.cosinor->acrophaseHours, 14, 1e-9);
    EXPECT_NEAR(outcome.cosinor->amplitude, 3, 1e-9);
    EXPECT_FALSE(outcome.parameters.firstPointHours);
    EXPECT_EQ(outcome.parameters.spacingMinutes, 60);
}

struct HeldCase
{
    std::string name;
    std::string file;
    AnalysisOptions options;
};

class HeldValues : public testing::TestWithParam<HeldCase>
{
};

// The bindings hand over numbers instead of files: the figures must be those of the
// file that holds them, to the last bit.
TEST_P(HeldValues, GiveTheFiguresOfTheFileThatHoldsThem)
{
    const HeldCase& c = GetParam();
    const std::string path = fixture(c.file);
    const FileOutcome fromFile = AnalyseFile(c.options, path);
    ASSERT_TRUE(fromFile.analysis) << fromFile.error.value_or("");

    const std::vector<double> fields = fileValues(path);
    std::vector<double> values = fields;
    std::vector<double> marks;
    if (c.options.timeMarks) {
        values.clear();
        for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
            marks.push_back(fields[i]);
            values.push_back(fields[i + 1]);
        }
    }
    const FileOutcome held = AnalyseValues(c.options, values, marks, c.file, RecordingSource::Python);
    ASSERT_TRUE(held.analysis) << held.error.value_or("");
    EXPECT_EQ(held.analysis->report, fromFile.analysis->report);
    EXPECT_EQ(held.points, fromFile.points);
    EXPECT_EQ(held.summary.mean, fromFile.summary.mean);
    EXPECT_EQ(held.summary.amplitude, fromFile.summary.amplitude);
    EXPECT_EQ(held.summary.meanInterval, fromFile.summary.meanInterval);
    EXPECT_EQ(held.analysis->fit.AcrophaseClock, fromFile.analysis->fit.AcrophaseClock);
    EXPECT_EQ(held.analysis->fit.CiLow, fromFile.analysis->fit.CiLow);
    EXPECT_EQ(held.analysis->fit.CiHigh, fromFile.analysis->fit.CiHigh);
    EXPECT_EQ(held.analysis->fit.FitIndex, fromFile.analysis->fit.FitIndex);
    EXPECT_EQ(held.analysis->threshold.ClockTime, fromFile.analysis->threshold.ClockTime);
    ASSERT_EQ(held.cosinor.has_value(), fromFile.cosinor.has_value());
    if (held.cosinor) {
        EXPECT_EQ(held.cosinor->coefficients.mesor, fromFile.cosinor->coefficients.mesor);
        EXPECT_EQ(held.cosinor->coefficients.beta, fromFile.cosinor->coefficients.beta);
        EXPECT_EQ(held.cosinor->p, fromFile.cosinor->p);
        EXPECT_EQ(held.cosinor->acrophaseInterval, fromFile.cosinor->acrophaseInterval);
    }
}

AnalysisOptions timeMarked()
{
    AnalysisOptions options;
    options.timeMarks = true;
    options.cosinor = true;
    return options;
}

AnalysisOptions averaged()
{
    AnalysisOptions options = hourly();
    options.multiCycle = true;
    options.cycles = 2;
    options.skipped = 1;
    options.cosinor = true;
    return options;
}

AnalysisOptions withThreshold()
{
    AnalysisOptions options = hourly();
    options.thresholdTicked = true;
    options.criterionPercent = 30;
    options.criterionText = "30";
    return options;
}

INSTANTIATE_TEST_SUITE_P(Readers, HeldValues,
                         testing::Values(HeldCase{"OneCycle", "cosine.txt", withThreshold()},
                                         HeldCase{"TimeMarks", "timed.txt", timeMarked()},
                                         HeldCase{"AveragedCycles", "cycles.txt", averaged()}),
                         [](const auto& info) { return info.param.name; });

TEST(HeldValues, ANumberThatIsNotFiniteIsRefusedWhereAFileWouldBe)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> values{1, 2, nan, 4};
    EXPECT_EQ(AnalyseValues(hourly(), values, {}, "", RecordingSource::Python).error,
              "line 3: field 1 (field 3 of the file): 'nan' is not a number");
    const std::vector<double> marks{1, 2, -inf, 4};
    EXPECT_EQ(AnalyseValues(timeMarked(), std::vector<double>{1, 2, 3, 4}, marks, "", RecordingSource::Python)
                  .error,
              "line 3: field 1 (field 5 of the file): '-inf' is not a number");
}

// A refusal names the place of the same file, however the numbers come: the last field
// read, not the end the rest of the numbers was counted to.
TEST(HeldValues, ARefusalNamesThePlaceOfTheFile)
{
    struct Case
    {
        std::vector<double> values;
        double spacing;
        double cycles; // 0: one cycle
        std::string error;
    };
    const std::vector<double> equal(600, 5);
    for (const Case& c :
         {Case{equal, 5, 0, "line 288: field 1 (field 288 of the file): all values are equal"},
          Case{equal, 5, 2, "line 576: field 1 (field 576 of the file): all values are equal"},
          Case{{3, 5}, 1440, 0, "line 1: field 1 (field 1 of the file): a cycle holds only one data point"},
          Case{{3, 5, 7},
               1440,
               2,
               "line 2: field 1 (field 2 of the file): a cycle holds only one data point"}}) {
        AnalysisOptions options;
        options.spacingMinutes = c.spacing;
        options.multiCycle = c.cycles > 0;
        options.cycles = c.cycles > 0 ? c.cycles : 1;
        const std::string path = testing::TempDir() + "korvel-held-place.txt";
        {
            std::ofstream file(path, std::ios::binary);
            for (const double v : c.values)
                file << v << "\n";
        }
        EXPECT_EQ(AnalyseFile(options, path).error, c.error);
        EXPECT_EQ(AnalyseValues(options, c.values, {}, "x", RecordingSource::Python).error, c.error);
        std::remove(path.c_str());
    }
}

TEST(HeldValues, EachValueNeedsItsTimeMark)
{
    const std::vector<double> values{1, 2, 3};
    const std::vector<double> marks{0, 1};
    EXPECT_EQ(AnalyseValues(timeMarked(), values, marks, "x", RecordingSource::Python).error,
              "2 time marks for 3 values: each value needs its time mark");
}

TEST(HeldValues, WithoutANameTheReportHasTheTypedDataHeader)
{
    const std::vector<double> values = fileValues(fixture("cosine.txt"));
    const FileOutcome outcome = AnalyseValues(hourly(), values, {}, "", RecordingSource::Python);
    ASSERT_TRUE(outcome.analysis) << outcome.error.value_or("");
    EXPECT_EQ(outcome.analysis->report.rfind(" \n\rMean: ", 0), 0u);
    EXPECT_EQ(outcome.path, "");
}

} // namespace
} // namespace korvel
