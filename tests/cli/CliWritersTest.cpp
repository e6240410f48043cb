#include "cli/SvgFile.h"
#include "output/CsvWriter.h"
#include "output/ReportWriter.h"
#include "pipeline/FileAnalysis.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace korvel::cli {
namespace {

struct TextCase
{
    std::string text;
    std::string expected;
};

TEST(ReportWriter, SeparatesReportsByOneEmptyLine)
{
    std::ostringstream out;
    ReportWriter writer(out);
    writer.write("File: A\n\r\n\rMean: 1.0\r\nx");
    writer.write(" \n\rMean: 2.0\r\ny");
    EXPECT_EQ(out.str(), "File: A\n\nMean: 1.0\nx\n\n \nMean: 2.0\ny\n");

    // Reports joined on another thread are written as the writer writes them one by one.
    std::string joined;
    AppendPrintedReport(joined, "File: B\r\nMean: 3.0");
    AppendPrintedReport(joined, "File: C");
    writer.writePrinted(joined);
    writer.write("File: D");
    EXPECT_EQ(out.str(),
              "File: A\n\nMean: 1.0\nx\n\n \nMean: 2.0\ny\n\nFile: B\nMean: 3.0\n\nFile: C\n\nFile: D\n");
}

class CsvQuoting : public testing::TestWithParam<TextCase>
{
};

TEST_P(CsvQuoting, QuotesOnlyWhereNeeded)
{
    EXPECT_EQ(CsvField(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvQuoting,
    testing::Values(TextCase{"plain.txt", "plain.txt"}, TextCase{"", ""}, TextCase{"a,b", "\"a,b\""},
                    TextCase{"say \"hi\"", "\"say \"\"hi\"\"\""}, TextCase{"two\nlines", "\"two\nlines\""},
                    TextCase{"cr\r", "\"cr\r\""}, TextCase{"< 0.001", "< 0.001"}, TextCase{"it's", "it's"}));

FileOutcome analysedOutcome()
{
    FileOutcome outcome;
    outcome.path = "dir/x.txt";
    outcome.points = 205.71428571428572;
    outcome.summary.mean = 0.1;
    outcome.summary.amplitude = 2.5;
    AnalysisResult result;
    result.fit.AcrophaseClock = 6.000000000000028;
    result.fit.CiLow = -0.3;
    result.fit.CiHigh = 24.5;
    result.fit.FitIndex = 1.0 / 3;
    result.grade = {"> 0.05", false};
    result.threshold.Found = true;
    result.threshold.ClockTime = 21.6;
    outcome.analysis = result;
    outcome.parameters = {24, 7, -1.5, 1, 0, 205, "", {}, {}, {}};
    return outcome;
}

constexpr CsvColumns WithThreshold{true, false};
constexpr CsvColumns Plain{false, false};
const std::string Parameters = ",24,7,-1.5,1,0,205,";

TEST(CsvRow, WritesShortestRoundTripNumbers)
{
    EXPECT_EQ(
        CsvRow(analysedOutcome(), WithThreshold),
        "dir/x.txt,205.71428571428572,0.1,,,2.5,,,6.000000000000028,-0.3,24.5,0.3333333333333333,> 0.05,"
        "FALSE,21.6,"
            + Parameters);
    FileOutcome significant = analysedOutcome();
    significant.analysis->grade = {"< 0.001", true};
    EXPECT_EQ(
        CsvRow(significant, Plain),
        "dir/x.txt,205.71428571428572,0.1,,,2.5,,,6.000000000000028,-0.3,24.5,0.3333333333333333,< 0.001,"
        "TRUE,,"
            + Parameters);
}

TEST(CsvRow, IntervalsAndThresholdNotFound)
{
    FileOutcome outcome = analysedOutcome();
    outcome.summary.meanInterval = {{-1e-20, 1.5}};
    outcome.summary.amplitudeInterval = {{2, 3}};
    outcome.analysis->threshold.Found = false;
    outcome.parameters = {12, 60, std::nullopt, 2.5, 1, 24, "", {}, {}, {}};
    EXPECT_EQ(CsvRow(outcome, WithThreshold),
              "dir/x.txt,205.71428571428572,0.1,-1e-20,1.5,2.5,2,3,6.000000000000028,-0.3,"
              "24.5,0.3333333333333333,> 0.05,FALSE,NA,,12,60,,2.5,1,24,");
}

TEST(CsvRow, FileNotAnalysedHasOnlyNameAndError)
{
    FileOutcome outcome;
    outcome.path = "a,b.txt";
    outcome.error = "line 3: field 3: 'x,y' is not a number";
    EXPECT_EQ(CsvRow(outcome, WithThreshold),
              "\"a,b.txt\",,,,,,,,,,,,,,,\"line 3: field 3: 'x,y' is not a number\",,,,,,,");
    EXPECT_EQ(CsvRow(outcome, {false, true}),
              "\"a,b.txt\",,,,,,,,,,,,,,,\"line 3: field 3: 'x,y' is not a number\"" + std::string(27, ','));
}

CosinorFit determinedCosinor()
{
    CosinorFit fit;
    fit.periodHours = 24;
    fit.n = 240;
    fit.coefficients = {68.125, -8, -4.5};
    fit.mesorInterval = {67.9, 68.35};
    fit.amplitude = 9.25;
    fit.amplitudeInterval = {8.5, 10};
    fit.acrophaseHours = 13.5;
    fit.acrophaseDegrees = -202.5;
    fit.acrophaseInterval = Interval{13.25, 24.75};
    fit.f = 1234.5;
    fit.dfResidual = 237;
    fit.p = 1.5e-120;
    fit.percentRhythm = 91.25;
    fit.residualSd = 2.5;
    return fit;
}

TEST(CsvRow, CosinorColumnsFollowTheParameters)
{
    const CsvColumns columns{false, true};
    FileOutcome outcome = analysedOutcome();
    outcome.cosinor = determinedCosinor();
    const std::string method = "dir/x.txt,205.71428571428572,0.1,,,2.5,,,6.000000000000028,-0.3,24.5,"
                               "0.3333333333333333,> 0.05,FALSE,,"
        + Parameters;
    EXPECT_EQ(
        CsvRow(outcome, columns),
        method + ",240,68.125,67.9,68.35,9.25,8.5,10,13.5,-202.5,13.25,24.75,1234.5,237,1.5e-120,91.25,2.5,-8,NA,-4.5,NA");
    // beta and gamma with their standard errors, when known.
    outcome.cosinorErrors = CoefficientErrors{0.25, 0.5};
    EXPECT_EQ(CsvRow(outcome, columns).substr(CsvRow(outcome, columns).rfind("2.5,") + 4), "-8,0.25,-4.5,0.5");
    outcome.cosinorErrors.reset();
    // Without a phase interval, and undetermined: n kept, NA elsewhere.
    outcome.cosinor->acrophaseInterval.reset();
    EXPECT_EQ(CsvRow(outcome, columns),
              method + ",240,68.125,67.9,68.35,9.25,8.5,10,13.5,-202.5,NA,NA,1234.5,237,1.5e-120,91.25,2.5,-8,NA,-4.5,NA");
    CosinorFit undetermined;
    undetermined.n = 3;
    undetermined.undeterminedReason = "fewer than 4 values";
    outcome.cosinor = undetermined;
    EXPECT_EQ(CsvRow(outcome, columns), method + ",3,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,,,,");
}

TEST(CsvRow, PopulationRowHoldsTheCountPeriodAndCosinor)
{
    CosinorFit population = determinedCosinor();
    population.n = 5;
    population.dfResidual = 3;
    population.percentRhythm.reset();
    population.residualSd.reset();
    EXPECT_EQ(CsvPopulationRow(population, {true, true}),
              "population,5,,,,,,,,,,,,,,,24,,,,,,,5,68.125,67.9,68.35,9.25,8.5,10,13.5,-202.5,13.25,24.75,"
              "1234.5,3,"
              "1.5e-120,NA,NA,-8,NA,-4.5,NA");
}

TEST(CsvWriter, HeaderThenOneLinePerFile)
{
    std::ostringstream out;
    CsvWriter writer(out, Plain);
    FileOutcome failed;
    failed.path = "f";
    failed.error = "why";
    writer.write(failed);
    const std::string method
        = "file,points,mean,mean_ci_low,mean_ci_high,amplitude,amplitude_ci_low,amplitude_ci_high,"
          "acrophase_h,acrophase_ci_low_h,acrophase_ci_high_h,fit_index,p_class,significant,threshold_h,"
          "error,"
          "period_h,spacing_min,first_point_h,cycles,skip,values_used,series";
    EXPECT_EQ(out.str(), method + "\nf,,,,,,,,,,,,,,,why,,,,,,,\n");
    // Rows joined on another thread, as the series of a table are.
    std::string rows;
    AppendCsvRow(rows, failed, Plain);
    failed.path = "g";
    AppendCsvRow(rows, failed, Plain);
    writer.writeRows(rows);
    EXPECT_EQ(out.str(),
              method
                  + "\nf,,,,,,,,,,,,,,,why,,,,,,,\nf,,,,,,,,,,,,,,,why,,,,,,,\ng,,,,,,,,,,,,,,,why,,,,,,,\n");
    EXPECT_EQ(CsvHeader(Plain), method);
    EXPECT_EQ(
        CsvHeader({false, true}),
        method
            + ",cosinor_n,cosinor_mesor,cosinor_mesor_ci_low,cosinor_mesor_ci_high,cosinor_amplitude,"
              "cosinor_amplitude_ci_low,cosinor_amplitude_ci_high,cosinor_acrophase_h,cosinor_acrophase_deg,"
              "cosinor_acrophase_ci_low_h,cosinor_acrophase_ci_high_h,cosinor_f,cosinor_df_residual,cosinor_"
              "p,"
              "cosinor_percent_rhythm,cosinor_residual_sd,cosinor_beta,cosinor_beta_se,cosinor_gamma,cosinor_gamma_se");
}

TEST(SvgFile, IsNamedAfterTheDataFile)
{
    EXPECT_EQ(SvgPath("out", "data/rat 7.txt"), "out/rat 7.svg");
    EXPECT_EQ(SvgPath("out/", "series.v2.csv"), "out/series.v2.svg");
    EXPECT_EQ(SvgPath("out", "noext"), "out/noext.svg");
    EXPECT_EQ(SvgPath("out", "-"), "out/stdin.svg");
    EXPECT_EQ(BaseName("data/rat 7.txt"), "rat 7.txt");
    EXPECT_EQ(BaseName("plain.txt"), "plain.txt");
    EXPECT_EQ(BaseName("-"), "(standard input)");
}

// Files that share a name get graphs of distinct names, the same on every run; a
// name of a later file that a numbered one took moves on too.
TEST(SvgFile, NamesNoGraphOfTheRunTwice)
{
    SvgNames names;
    std::vector<std::string> chosen;
    for (const char* data : {"a.txt", "sub/a.txt", "a.dat", "a-2.txt", "b.txt"}) {
        chosen.push_back(names.choose("out", data));
        names.markWritten(chosen.back());
    }
    EXPECT_EQ(
        chosen,
        (std::vector<std::string>{"out/a.svg", "out/a-2.svg", "out/a-3.svg", "out/a-2-2.svg", "out/b.svg"}));
    // A graph that could not be written leaves its name free.
    EXPECT_EQ(names.choose("out", "c.txt"), "out/c.svg");
    EXPECT_EQ(names.choose("out", "c.txt"), "out/c.svg");
}

TEST(SvgFile, WritesOrSaysWhyNot)
{
    const auto folder = std::filesystem::temp_directory_path() / "korvel-svg-file-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    EXPECT_EQ(WriteSvgFile((folder / "x.svg").string(), "<svg/>\n"), std::nullopt);
    std::ifstream in(folder / "x.svg");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "<svg/>");

    const auto failure = WriteSvgFile((folder / "missing" / "x.svg").string(), "<svg/>");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->rfind("cannot write " + (folder / "missing" / "x.svg").string() + ": ", 0), 0u)
        << *failure;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace korvel::cli
