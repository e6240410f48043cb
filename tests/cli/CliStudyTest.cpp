// korvel-cli's study analyses: the csv holds the figures the core computes on the same
// values (each core function is checked against its reference in tests/analysis).
#include "analysis/Periodogram.h"
#include "analysis/PopulationComparison.h"
#include "analysis/RestActivity.h"
#include "analysis/SeriesComparison.h"
#include "cli/CliRun.h"
#include "cli/CsvRows.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace korvel::cli {
namespace {

namespace fs = std::filesystem;

using Row = std::map<std::string, std::string>;

// Splits at every comma and knows no quoting, so a quoted cell holding a comma would come apart.
// The list starts with one empty cell, which keeps empty cells in their places: "a,,b" gives three
// cells, "a," gives two, and an empty line gives one.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out(1);
    for (char c : line)
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

// Takes the first line as the column names and keys the cells of the later lines by them, so the
// tests name a column instead of counting its position. Text without a line after the header gives
// no rows.
std::vector<Row> csvRows(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> names = fields(line);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = fields(line);
        Row row;
        // The shorter of the two lists ends the loop: cells beyond the header are dropped, and a
        // column that a short line doesn't reach stays absent from its row, so that at() throws
        // there instead of yielding an empty text.
        for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i)
            row[names[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// Throws when the column is missing, and also when the cell doesn't start with a number, such as
// "NA" or an empty cell. A figure that wasn't determined thus fails the test rather than passing
// as zero.
double num(const Row& row, const std::string& name)
{
    return std::stod(row.at(name));
}

// Gives each test a fresh directory with eight series files and their groups.csv. The files, their
// paths and their values are kept in the same order: index k is series k % 4 of group k / 4, so
// files[5] is s11.txt, whose numbers are values[5].
class CliStudy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's files.
        // Tests within one process share the path, which is why TearDown removes the whole
        // directory.
        dir = fs::temp_directory_path() / ("korvel-study-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // The fixed seed makes the series the same from run to run. The draws are taken in
        // sequence from one generator, so an added or reordered draw changes the numbers of all
        // that follow it.
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0, 1);
        for (int g = 0; g < 2; ++g)
            for (int s = 0; s < 4; ++s) {
                const std::string name = "s" + std::to_string(g) + std::to_string(s) + ".txt";
                std::ofstream out(dir / name);
                // Seventeen significant digits are enough for a double to read back unchanged, so
                // a figure computed from the file can be held against one computed from the stored
                // values.
                out.precision(17);
                std::vector<double> series;
                // The second group lies about 2 higher in mesor and 1 higher in amplitude, and
                // peaks about 2 h later, with a random shift for each series. This gives the group
                // comparison real differences to find.
                const double mesor = 10 + 2 * g + noise(random), amplitude = 3 + g + 0.3 * noise(random);
                const double peak = 14 + 2 * g + noise(random);
                // 240 samples a day at 0.1 h make seven full days, the last sample at 167.9 h. The
                // tests pass --spacing 6 for these files, as 0.1 h is 6 minutes.
                for (int i = 0; i < 7 * 240; ++i) {
                    const double t = i * 0.1;
                    // The floor at zero is applied before the value is both written and stored, so
                    // the file and the vector agree even where it takes effect.
                    const double v = std::max(
                        0.0, mesor + amplitude * std::cos(2 * M_PI * (t - peak) / 24) + noise(random));
                    out << v << '\n';
                    series.push_back(v);
                }
                files.push_back((dir / name).string());
                values.push_back(series);
            }
        std::ofstream groups(dir / "groups.csv");
        groups << "series,group\n";
        // The series are named by file name without the directory, although the command line gets
        // full paths. The first four indices are the g = 0 files and become A.
        for (int k = 0; k < 8; ++k)
            groups << fs::path(files[k]).filename().string() << ',' << (k < 4 ? "A" : "B") << '\n';
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the command in process and replaces both texts, so a test that runs it twice sees the
    // second run's output alone. The arguments are taken by value, which leaves the caller's list
    // intact for reuse.
    int run(std::vector<std::string> arguments, std::string& out, std::string& err)
    {
        std::ostringstream o, e;
        const int status = RunCli(std::move(arguments), "test", o, e);
        out = o.str();
        err = e.str();
        return status;
    }

    fs::path dir;
    std::vector<std::string> files;
    std::vector<std::vector<double>> values;
};

// Feeds the per-file coefficients printed in the csv back into the core comparison and expects the
// csv's own comparison row to match. The expectation therefore rests on what the file rows say,
// not on a second fit.
TEST_F(CliStudy, GroupsComparedHoldTheCoreComparisonOfTheFilesCosinors)
{
    // The format option must stay in the first two places, because the second run drops it by
    // erasing exactly those two elements.
    std::vector<std::string> arguments{"--format",  "csv", "--spacing", "6",
                                       "--average", "7",   "--groups",  (dir / "groups.csv").string()};
    arguments.insert(arguments.end(), files.begin(), files.end());
    std::string out, err;
    ASSERT_EQ(run(arguments, out, err), ExitAnalysed) << err;
    const std::vector<Row> rows = csvRows(out);
    ASSERT_EQ(rows.size(), 11u); // 8 files, 2 groups, the comparison
    std::vector<std::vector<CosinorCoefficients>> groups(2);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(rows[k].at("group"), k < 4 ? "A" : "B");
        // Integer division sorts the rows into the two groups: rows 0 to 3 go to index 0 and rows
        // 4 to 7 to index 1, in the same order as A and B. Swapping them would turn the sign of
        // the differences, which are B minus A.
        groups[k / 4].push_back(
            {num(rows[k], "cosinor_mesor"), num(rows[k], "cosinor_beta"), num(rows[k], "cosinor_gamma")});
        EXPECT_GT(num(rows[k], "cosinor_beta_se"), 0);
    }
    EXPECT_EQ(rows[8].at("file"), "population");
    EXPECT_EQ(rows[8].at("group"), "A");
    EXPECT_EQ(rows[9].at("group"), "B");
    const Row& comparison = rows[10];
    EXPECT_EQ(comparison.at("file"), "comparison");
    const PopulationComparison expected = ComparePopulationCosinors(groups, 24);
    // Stops the test here if there is no comparison, since the differences are dereferenced below.
    ASSERT_TRUE(expected.determined());
    // The csv's figures read back as the shortest round trip: the same doubles.
    const auto near = [](double a, double b) { EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::abs(b))); };
    near(num(comparison, "compare_mesor_f"), expected.mesor.f);
    near(num(comparison, "compare_mesor_p"), expected.mesor.p);
    near(num(comparison, "compare_rhythm_f"), expected.rhythm.f);
    near(num(comparison, "compare_rhythm_p"), expected.rhythm.p);
    near(num(comparison, "compare_amplitude_p"), expected.amplitude.p);
    near(num(comparison, "compare_acrophase_p"), expected.acrophase.p);
    near(num(comparison, "diff_mesor"), expected.differences->mesor.value);
    near(num(comparison, "diff_amplitude_ci_low"), expected.differences->amplitude.interval.first);
    near(num(comparison, "diff_acrophase_h"), expected.differences->acrophaseHours.value);
    near(num(comparison, "diff_acrophase_ci_high_h"), expected.differences->acrophaseHours.interval.second);
    // The report shows the same comparison.
    arguments.erase(arguments.begin(), arguments.begin() + 2);
    ASSERT_EQ(run(arguments, out, err), ExitAnalysed) << err;
    EXPECT_NE(out.find("Groups compared (2 groups, 8 subjects, period 24 h):"), std::string::npos);
    EXPECT_NE(out.find("Acrophase difference (B minus A): "), std::string::npos);
}

std::string fileText(const fs::path& path)
{
    // Binary mode keeps the bytes as written. A file that can't be opened gives an empty text, so
    // a check that something is absent needs another beside it that something is present.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each match of a pattern, in order: its groups joined by spaces.
std::vector<std::string> matches(const std::string& text, const std::string& pattern)
{
    std::vector<std::string> found;
    // The iterators refer to the expression and don't copy it, so it needs a name that outlives
    // the loop.
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        // The pattern needs at least one group, as the whole match is not what is returned. For a
        // table row whose captured cells are MESOR, 12.35 and 0.0210, the result is "MESOR 12.35
        // 0.0210".
        std::string joined = (*it)[1];
        for (std::size_t g = 2; g < it->size(); ++g)
            joined += " " + (*it)[g].str();
        found.push_back(joined);
    }
    return found;
}

// Rounds a csv figure to the decimals the report shows, so that the two can be compared as text:
// "6.0371" with 2 decimals gives "6.04". A cell that isn't a number throws.
std::string fixedText(const std::string& number, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::stod(number));
    return buffer;
}

// Two groups of two subjects, each with activity and temperature peaking hours apart: the
// study report and the summary table pool each (group, variable) as the csv's population
// rows do, and compare the groups within each variable. Pooling a group's two variables
// together (four series a group) would give other rows and other comparisons.
TEST_F(CliStudy, StudyOutputsPoolEachGroupsVariableAsThePopulationRowsDo)
{
    {
        // The inner block closes the table before the command reads it; otherwise the last rows
        // could still be in the stream's buffer.
        std::ofstream table(dir / "long.csv");
        table << "subject,group,time,activity,temperature\n";
        const struct
        {
            const char* subject;
            const char* group;
            double activityPeak, temperaturePeak;
        } subjects[]{{"s1", "A", 14, 4}, {"s2", "A", 15, 5}, {"s3", "B", 20, 8}, {"s4", "B", 21, 9.5}};
        for (const auto& s : subjects)
            for (int k = 0; k < 96; ++k) {
                const double t = 0.5 * k;
                char row[128];
                std::snprintf(
                    row, sizeof row, "%s,%s,2024-03-%02d %02d:%02d:00,%.3f,%.4f\n", s.subject, s.group,
                    1 + k / 48, (k / 2) % 24, 30 * (k % 2),
                    100 + 40 * std::cos(2 * M_PI * (t - s.activityPeak) / 24) + 3 * std::sin(1.7 * k),
                    37 + 0.5 * std::cos(2 * M_PI * (t - s.temperaturePeak) / 24) + 0.05 * std::sin(2.3 * k));
                table << row;
            }
    }
    fs::create_directories(dir / "svg");
    std::string out, err;
    run({"--table", "--subject-column", "subject", "--group-column", "group", "--format", "csv", "--svg",
         (dir / "svg").string(), "--summary", (dir / "summary.csv").string(), "--html",
         (dir / "study.html").string(), (dir / "long.csv").string()},
        out, err);
    // Two subjects a group: each group's population is undetermined, its comparison is not.
    std::vector<std::string> pools; // "group,variable,n,determined" as the csv gives them
    std::map<std::string, Row> comparisons;
    for (const Row& row : csvRows(out)) {
        // In a population row the points column holds the number of pooled subjects, so a pool of
        // both variables would show 4 where 2 is expected. NA in the mesor marks the pool as
        // undetermined.
        if (row.at("file") == "population")
            pools.push_back(row.at("group") + "," + row.at("series") + "," + row.at("points") + ","
                            + (row.at("cosinor_mesor") == "NA" ? "undetermined" : "determined"));
        if (row.at("file") == "comparison")
            comparisons[row.at("series")] = row;
    }
    // The order counts too: both groups of activity come before both groups of temperature. The
    // summary table is held to the same order below.
    ASSERT_EQ(pools,
              (std::vector<std::string>{"A,activity,2,undetermined", "B,activity,2,undetermined",
                                        "A,temperature,2,undetermined", "B,temperature,2,undetermined"}))
        << out;
    ASSERT_EQ(comparisons.size(), 2u);

    // The summary's group rows, in the same order, of the same series.
    std::vector<std::string> summary;
    // The pattern captures the whole line. The nested finds then reach the third comma, so the
    // text before it keeps group, label and count, as in "A,Population mean of activity,2", while
    // the word undetermined is looked for anywhere in the line.
    for (const std::string& line : matches(fileText(dir / "summary.csv"), "([^\n]*Population mean[^\n]*)"))
        summary.push_back(
            line.substr(0, line.find(',', line.find(',', line.find(',') + 1) + 1))
            + (line.find("undetermined") != std::string::npos ? ",undetermined" : ",determined"));
    EXPECT_EQ(summary,
              (std::vector<std::string>{"A,Population mean of activity,2,undetermined",
                                        "B,Population mean of activity,2,undetermined",
                                        "A,Population mean of temperature,2,undetermined",
                                        "B,Population mean of temperature,2,undetermined"}));

    // The report's comparisons: one per variable, each with the csv's figures as it rounds them.
    const std::string html = fileText(dir / "study.html");
    EXPECT_EQ(matches(html, "<h3>([^<]*)</h3>"),
              (std::vector<std::string>{"Comparison of the groups of activity (B minus A)",
                                        "Comparison of the groups of temperature (B minus A)"}));
    // Two groups times two variables make four population rows in the report.
    EXPECT_EQ(matches(html, "<tr><td>(A|B)</td><td>Population mean").size(), 4u);
    std::vector<std::string> expected;
    // The expected lines are built in the order the report prints them, variable by variable and
    // then test by test, because the comparison below is between ordered lists.
    for (const char* variable : {"activity", "temperature"})
        for (const auto& [test, key] :
             std::vector<std::pair<std::string, std::string>>{{"MESOR", "mesor"},
                                                              {"Amplitude and acrophase together", "rhythm"},
                                                              {"Amplitude", "amplitude"},
                                                              {"Acrophase", "acrophase"}}) {
            const Row& c = comparisons.at(variable);
            const std::string p = c.at("compare_" + key + "_p");
            // F is shown with two decimals and p with four. A p below 0.0001 is shown as a bound,
            // with the less-than sign escaped as html needs it: an F of 48.213 and a p of 0.00002
            // for the mesor give "MESOR 48.21 &lt; 0.0001".
            expected.push_back(test + " " + fixedText(c.at("compare_" + key + "_f"), 2) + " "
                               + (std::stod(p) < 0.0001 ? "&lt; 0.0001" : fixedText(p, 4)));
        }
    // The third cell of the row is matched but not captured, so the joined text holds the test,
    // its F and its p.
    EXPECT_EQ(matches(html,
                      "<tr><td>(MESOR|Amplitude and acrophase together|Amplitude|Acrophase)</td>"
                      "<td>([^<]*)</td><td>[^<]*</td><td>([^<]*)</td></tr>"),
              expected);
    // The capture ends at the first space and so takes the estimate alone, leaving out what
    // follows it in the cell.
    const std::vector<std::string> acrophases = matches(html, "<tr><td>Acrophase \\(h\\)</td><td>([^ ]*) ");
    ASSERT_EQ(acrophases.size(), 2u);
    EXPECT_EQ(acrophases[0], fixedText(comparisons.at("activity").at("diff_acrophase_h"), 2));
    EXPECT_EQ(acrophases[1], fixedText(comparisons.at("temperature").at("diff_acrophase_h"), 2));
    // The peaks set above give the differences: for activity the groups average 20.5 and 14.5, so
    // 6 h; for temperature 8.75 and 4.5, so 4.25 h. The tolerance leaves room for the ripple.
    EXPECT_NEAR(std::stod(acrophases[0]), 6, 0.1);
    EXPECT_NEAR(std::stod(acrophases[1]), 4.25, 0.1);

    // A set of study figures per variable, each of its own series only.
    for (const char* variable : {"activity", "temperature"}) {
        const std::string forest
            = fileText(dir / "svg" / (std::string("study.") + variable + ".acrophases.svg"));
        // Finding the series' own label first shows that the figure was written, which gives the
        // absence check after it its meaning.
        EXPECT_NE(forest.find(std::string("long.csv:s4:") + variable), std::string::npos) << variable;
        // One side is made a std::string so that the texts are compared and not the pointers.
        EXPECT_EQ(forest.find(variable == std::string("activity") ? ":temperature" : ":activity"),
                  std::string::npos)
            << variable;
    }
    // With two variables the figure names carry the variable, so no figure may appear under the
    // plain study name.
    EXPECT_FALSE(fs::exists(dir / "svg" / "study.clock.svg"));
}

// Asks for several analyses in one run and checks that their rows follow in a set order: the
// file's row, then its components, then its days. The fixed indices below depend on that order.
TEST_F(CliStudy, PeriodogramsRestActivityCyclesAndComponentsAreTheCoresFigures)
{
    std::string out, err;
    ASSERT_EQ(run({"--format", "csv", "--spacing", "6", "--average", "7", "--periodogram", "--rest-activity",
                   "--per-cycle", "--harmonics", "2", files[0]},
                  out, err),
              ExitAnalysed)
        << err;
    const std::vector<Row> rows = csvRows(out);
    ASSERT_EQ(rows.size(), 1u + 2 + 7); // the file, its 2 components, its 7 days
    // The hours are rebuilt from the spacing, since the file holds values without times.
    std::vector<double> hours(values[0].size());
    for (std::size_t i = 0; i < hours.size(); ++i)
        hours[i] = i * 0.1;
    const LombScarglePeriodogram ls = ComputeLombScargle(hours, values[0]);
    const RestActivity rest = ComputeRestActivity(hours, values[0], 0, {});
    const Row& row = rows[0];
    EXPECT_DOUBLE_EQ(num(row, "ls_period_h"), ls.peakPeriodHours);
    EXPECT_DOUBLE_EQ(num(row, "ls_power"), ls.peakPower);
    EXPECT_DOUBLE_EQ(num(row, "is"), rest.is);
    EXPECT_DOUBLE_EQ(num(row, "iv"), rest.iv);
    EXPECT_DOUBLE_EQ(num(row, "l5_onset_h"), rest.l5OnsetHours);
    EXPECT_EQ(row.at("chisq_significant"), "TRUE");
    // Two harmonics of the 24 h period are 24 h itself and 24 / 2 = 12 h.
    EXPECT_EQ(rows[1].at("component_period_h"), "24");
    EXPECT_EQ(rows[2].at("component_period_h"), "12");
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(rows[3 + day].at("cycle"), std::to_string(day));
        EXPECT_EQ(rows[3 + day].at("cycle_date"), ""); // values-only files have no dates
    }
    // The first file's peak was drawn around 14 h with a standard deviation of 1 h, hence the wide
    // tolerance.
    EXPECT_NEAR(num(row, "cycles_acrophase_h"), 14, 2);
}

// A variable whose every series is flat has no pool: the figures of the other are drawn,
// and the one left out is named.
TEST_F(CliStudy, AVariableWithoutADeterminedCosinorIsNamedWhenTheOthersFiguresAreDrawn)
{
    {
        // Light is 0 in every row for all three subjects, while activity peaks at 14, 15 and 16 h.
        // The inner block again closes the table before it is read.
        std::ofstream table(dir / "flat.csv");
        table << "subject,time,activity,light\n";
        for (int s = 0; s < 3; ++s)
            for (int k = 0; k < 96; ++k) {
                char row[96];
                std::snprintf(row, sizeof row, "s%d,2024-03-%02d %02d:%02d:00,%.3f,0\n", s, 1 + k / 48,
                              (k / 2) % 24, 30 * (k % 2),
                              100 + 40 * std::cos(2 * M_PI * (0.5 * k - 14 - s) / 24)
                                  + 3 * std::sin(1.7 * k));
                table << row;
            }
    }
    std::string out, err;
    run({"--table", "--subject-column", "subject", "--format", "csv", "--html", (dir / "flat.html").string(),
         (dir / "flat.csv").string()},
        out, err);
    EXPECT_NE(
        err.find("korvel-cli: warning: the study figures of light are not drawn: none of its series has a "
                 "determined cosinor\n"),
        std::string::npos)
        << err;
    // The warning doesn't stop the report: it still holds a drawing.
    EXPECT_NE(fileText(dir / "flat.html").find("<svg"), std::string::npos);
}

// Reads an example table whose path is set when the tests are built. The series' own row comes
// first, so day 0 is at index 1 and carries 2024-03-01.
TEST_F(CliStudy, ADatedTablesCyclesCarryTheirDates)
{
    std::string out, err;
    ASSERT_EQ(
        run({"--table", "--format", "csv", "--per-cycle", std::string(KORVEL_EXAMPLES) + "/study/s01.csv"},
            out, err),
        ExitAnalysed)
        << err;
    const std::vector<Row> rows = csvRows(out);
    ASSERT_EQ(rows.size(), 1u + 4); // the series and its four days
    for (int day = 0; day < 4; ++day)
        EXPECT_EQ(rows[1 + day].at("cycle_date"), "2024-03-0" + std::to_string(1 + day));
}

TEST_F(CliStudy, FaultyStudyOptionsAreRefused)
{
    std::string out, err;
    // The last entry joins two options. --harmonics 2 is accepted without --components in the test
    // of the core's figures, so here it is the pairing that is refused.
    const std::vector<std::vector<std::string>> faulty{{"--harmonics", "1"},
                                                       {"--components", "24,x"},
                                                       {"--period-range", "32,16"},
                                                       {"--bin", "7"},
                                                       {"--harmonics", "2", "--components", "24,12"}};
    // The loop copies each list, so adding the file to it leaves the table of cases unchanged.
    for (std::vector<std::string> arguments : faulty) {
        arguments.push_back(files[0]);
        EXPECT_EQ(run(arguments, out, err), ExitUsage) << arguments[0];
    }
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the next one reads it. Its line has a space where the comma belongs, and the message must
    // name that line.
    std::ofstream(dir / "bad.csv") << "s00.txt A\n";
    EXPECT_EQ(run({"--groups", (dir / "bad.csv").string(), files[0], files[1], files[2]}, out, err),
              ExitUsage);
    EXPECT_NE(err.find("line 1: a series and its group"), std::string::npos) << err;
}

// korvel-cli compare: two tables of hours and values, the core's two-series cosinor on
// the same numbers; FILE2 minus FILE1.
TEST_F(CliStudy, CompareGivesTheTwoSeriesCosinor)
{
    std::vector<double> hours, first, second;
    for (int i = 0; i < 96; ++i) {
        const double t = i * 0.5;
        hours.push_back(t);
        // The second series peaks at 16 h and the first at 14 h, so the acrophase difference is
        // about 2 h, with mesors of 6 and 5. The small terms at other frequencies keep the fits
        // from being exact.
        first.push_back(5 + 2 * std::cos(2 * M_PI * (t - 14) / 24) + 0.1 * std::sin(3.1 * t));
        second.push_back(6 + 1.5 * std::cos(2 * M_PI * (t - 16) / 24) + 0.1 * std::cos(2.3 * t));
    }
    // Writes one series against the shared hours and returns its path. The stream closes on
    // return, and the 17 digits bring back the same doubles, which the exact comparisons below
    // need.
    const auto table = [&](const std::string& name, const std::vector<double>& values) {
        std::ofstream out(dir / name);
        out.precision(17);
        out << "hours,value\n";
        for (std::size_t i = 0; i < values.size(); ++i)
            out << hours[i] << ',' << values[i] << '\n';
        return (dir / name).string();
    };
    const std::string a = table("a.csv", first), b = table("b.csv", second);
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"compare", "--format", "csv", a, b}, "test", out, err), ExitAnalysed) << err.str();
    const std::vector<Row> rows = csvRows(out.str());
    ASSERT_EQ(rows.size(), 1u);
    const SeriesComparison expected = CompareSeriesCosinors(hours, first, hours, second, 24);
    ASSERT_TRUE(expected.determined());
    EXPECT_EQ(rows[0].at("series1"), a);
    EXPECT_EQ(num(rows[0], "n2"), 96);
    // These are exact comparisons, not near ones: neither the table nor the csv may lose a digit
    // on the way.
    EXPECT_EQ(num(rows[0], "diff_mesor"), expected.diffMesor.value);
    EXPECT_EQ(num(rows[0], "diff_amplitude_ci_low"), expected.diffAmplitude.interval.first);
    EXPECT_EQ(num(rows[0], "diff_acrophase_h"), expected.diffAcrophaseHours.value);
    EXPECT_EQ(num(rows[0], "diff_acrophase_p"), expected.diffAcrophaseHours.p);
    EXPECT_NEAR(expected.diffAcrophaseHours.value, 2, 0.05);

    std::ostringstream text, textErr;
    ASSERT_EQ(RunCli({"compare", "--period", "24", a, b}, "test", text, textErr), ExitAnalysed);
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the report begins with the heading. The second file is named first, as it is the one
    // subtracted from.
    EXPECT_EQ(text.str().rfind(
                  "Two series compared (" + b + " minus " + a + ", period 24 h, 96 and 96 values):", 0),
              0u)
        << text.str();
    EXPECT_NE(text.str().find("Acrophase difference: 2."), std::string::npos) << text.str();

    // A missing second file, a zero period, a format compare doesn't give and an option that
    // belongs to the analysis of files are all usage errors.
    for (const std::vector<std::string>& faulty :
         std::vector<std::vector<std::string>>{{"compare", a},
                                               {"compare", "--period", "0", a, b},
                                               {"compare", "--format", "svg", a, b},
                                               {"compare", "--spacing", "6", a, b}}) {
        std::ostringstream o, e;
        EXPECT_EQ(RunCli(faulty, "test", o, e), ExitUsage) << faulty[1];
    }
    std::ostringstream o, e;
    // A well-formed command whose file is absent has a status of its own, apart from the usage
    // errors above, and the message names the file.
    EXPECT_EQ(RunCli({"compare", a, (dir / "absent.csv").string()}, "test", o, e), ExitFileFailed);
    EXPECT_NE(e.str().find("absent.csv"), std::string::npos) << e.str();
}

} // namespace
} // namespace korvel::cli
