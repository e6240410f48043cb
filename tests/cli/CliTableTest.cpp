// The built korvel-cli run on date-time tables: the two example exports, the phase
// search against the same values in a values-only file, refusals and usage errors.

#include "CliProcess.h"
#include "pipeline/TableAnalysis.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace korvel {
namespace {

namespace fs = std::filesystem;
using test::runCli;

// Blank lines stay as empty strings, and a final newline adds no extra entry: "a\n\nb\n" gives
// "a", "" and "b". Empty text gives an empty vector, so the tests' .at(0) and .at(1) throw there
// instead of reading past the end.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A quote mark switches quoting on or off and is itself dropped, so a comma between quotes stays
// in its field: "a,b",c gives a,b and c. A doubled quote inside a quoted field switches twice and
// leaves nothing behind.
std::vector<std::string> csvFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.push_back(std::exchange(field, {}));
        else
            field += c;
    }
    // The last field has no comma after it and is added here. A line ending in a comma therefore
    // gives an empty last field, and an empty line gives one empty field.
    fields.push_back(field);
    return fields;
}

class CliTable : public testing::Test
{
public:
    // GoogleTest calls this once for each suite, so the parameterised suite derived from this
    // class gets a second folder of its own, made after the first suite's folder is removed. Files
    // a test writes stay there for the later tests of its suite.
    static void SetUpTestSuite()
    {
        // A random number in the name keeps two runs of the tests at the same time out of each
        // other's folder.
        std::mt19937_64 random{std::random_device{}()};
        s_folder = fs::temp_directory_path() / ("korvel-cli-table-test-" + std::to_string(random()));
        // Creates the test folder and its svg subfolder in one call. It has to come before the
        // copies, which need the folder to exist, and before the tests that pass svg as the place
        // for figures.
        fs::create_directories(s_folder / "svg");
        for (const char* name : {"temperature_week.csv", "activity_three_subjects.csv"})
            fs::copy_file(fs::path(KORVEL_EXAMPLES) / name, s_folder / name);
        // Three and a half days every 10 minutes from 06:00, two columns; the values of a
        // in a values-only file too.
        std::ofstream table(s_folder / "even.csv");
        std::ofstream plain(s_folder / "a.txt");
        table << "time,a,b\n";
        for (int i = 0; i < 504; ++i) {
            // Minutes since midnight of 27 February. At i = 396 this is 4320, so day is 3 and the
            // stamp becomes 2024-03-01 00:00; days 0 to 2 give 27, 28 and 29 February.
            const int minutes = 360 + 10 * i;
            const int day = minutes / 1440; // from 27 February, across the leap day
            char stamp[64];
            std::snprintf(stamp, sizeof stamp, "2024-%02d-%02d %02d:%02d:00", day < 3 ? 2 : 3,
                          day < 3 ? 27 + day : day - 2, minutes / 60 % 24, minutes % 60);
            // The value is turned into text once and the same text goes to both files, so both
            // runs read equal numbers and their output can be compared byte for byte. The curve
            // peaks at 15:00: there i is 54 and the text is 13.0400, of which 0.04 comes from the
            // small five-step pattern.
            char a[32];
            std::snprintf(a, sizeof a, "%.4f",
                          10 + 3 * std::cos(2 * M_PI * (minutes / 60.0 - 15) / 24) + 0.01 * (i % 5));
            // Column b has NA at i = 3, 100, 197, 294, 391 and 488, six missing values in all,
            // while column a is complete.
            table << stamp << "," << a << "," << (i % 97 == 3 ? "NA" : std::to_string(i % 13)) << "\n";
            plain << a << "\n";
        }
        std::ofstream(s_folder / "bad.csv") << "time;v\n10:00;1\n11:00;x\n";
        // Three kinds of column in one table: temp has decimal commas, note has text and empty
        // cells, and v has numbers with one #N/A.
        std::ofstream(s_folder / "notes.csv") << "time;temp;note;v\n10:00;36,8;ok;1\n11:00;36,9;;2\n"
                                                 "12:00;37,0;;#N/A\n13:00;37,1;;4\n14:00;37,0;;5\n";
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }

protected:
    // The folder goes along with every call, which is why the tests can name files such as
    // even.csv without a path.
    static test::CliRun run(const std::vector<std::string>& arguments) { return runCli(arguments, s_folder); }
    // Static because the suite's set-up and tear-down are static functions and the tests of a
    // suite share one folder.
    static fs::path s_folder;
};

fs::path CliTable::s_folder;

struct Equivalence
{
    // Becomes part of the test's name through the generator at the instantiation, so it must be
    // unique and made of letters and digits.
    const char* name;
    std::vector<std::string> table; // options besides --table and the file
    std::vector<std::string> plain; // the same with a values-only file
    bool sameCosinor; // cycles given: the cosinor uses the values the method uses
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Equivalence. Without it a failure would show the parameter as raw bytes.
void PrintTo(const Equivalence& c, std::ostream* os)
{
    *os << c.name;
}

class CliTableEquivalence : public CliTable, public testing::WithParamInterface<Equivalence>
{
};

// Report lines after the File: line and the method's csv columns, byte for byte.
TEST_P(CliTableEquivalence, PhaseSearchAsOnAValuesOnlyFile)
{
    const Equivalence& c = GetParam();
    std::vector<std::string> tableArguments = c.table;
    // Naming column a keeps b, with its missing values, out of the run; the test expects nothing
    // on stderr.
    tableArguments.insert(tableArguments.end(), {"--table", "--value-column", "a", "even.csv"});
    std::vector<std::string> plainArguments = c.plain;
    // A values-only file holds no times, so the step of 10 minutes and the start at 6 h are given
    // here to match the stamps in even.csv. The cosinor is asked for as well, since the table run
    // prints it without the option.
    plainArguments.insert(plainArguments.end(),
                          {"--cosinor", "--spacing", "10", "--first-point", "6", "a.txt"});
    const test::CliRun table = run(tableArguments);
    const test::CliRun plain = run(plainArguments);
    ASSERT_EQ(table.status, 0) << table.err;
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(table.err, "");
    // The method's lines: after the File: line, up to the cosinor's block.
    const auto methodLines = [](const std::string& out) {
        std::vector<std::string> all = lines(out);
        // Without a cosinor block the search ends at the end of the output, and all lines after
        // the first are compared.
        const auto cosinor = std::find_if(all.begin(), all.end(), [](const std::string& l) {
            return l.starts_with("Least-squares cosinor");
        });
        return std::vector<std::string>(all.begin() + 1, cosinor);
    };
    ASSERT_EQ(lines(table.out).at(0), "File: EVEN.CSV:A");
    EXPECT_EQ(methodLines(table.out), methodLines(plain.out));
    EXPECT_NE(table.out.find("Least-squares cosinor (period "), std::string::npos);

    // The same two argument lists are used again, with the format put in front, so the csv rows
    // come from the same options as the reports.
    tableArguments.insert(tableArguments.begin(), {"--format", "csv"});
    plainArguments.insert(plainArguments.begin(), {"--format", "csv"});
    const auto tableCsv = lines(run(tableArguments).out);
    // Row 0 is the header and row 1 the single series. The copy is not const because the columns a
    // values-only file lacks are cut from it further down.
    auto tableRow = csvFields(tableCsv.at(1));
    const auto plainRow = csvFields(lines(run(plainArguments).out).at(1));
    EXPECT_EQ(tableRow.at(0), "even.csv");
    // points ... threshold_h, error, and what the method used (period_h ... values_used).
    for (std::size_t i = 1; i <= 21; ++i)
        EXPECT_EQ(tableRow.at(i), plainRow.at(i)) << "column " << i;
    // Column 22 names the value column; a values-only file has none, so its cell is empty.
    EXPECT_EQ(tableRow.at(22), "a");
    EXPECT_EQ(plainRow.at(22), "");
    // The cosinor of the same values at the same times: from running sums here, from the
    // values there, equal to rounding. Without cycles given it has the whole record.
    // A table's row has its group after the cosinor's, and ends with its clock and
    // missing values; the rest lines up with the plain file's.
    ASSERT_EQ(tableRow.size(), plainRow.size() + 3);
    const auto header = csvFields(tableCsv.at(0));
    // The position is looked up in the header, so cosinor columns may be added or removed without
    // a change here.
    const auto group = std::find(header.begin(), header.end(), "group") - header.begin();
    ASSERT_EQ(header.at(header.size() - 2), "clock");
    EXPECT_EQ(tableRow.at(tableRow.size() - 2), "local");
    EXPECT_EQ(tableRow.at(tableRow.size() - 1), "0");
    EXPECT_EQ(tableRow.at(static_cast<std::size_t>(group)), "");
    // The group stands before the last two cells, so cutting those first leaves its index valid.
    // After both steps the row is as long as the plain one and the same index means the same
    // column in both.
    tableRow.resize(tableRow.size() - 2);
    tableRow.erase(tableRow.begin() + group);
    // The plain run is given a number of cycles, and its cosinor follows that number. With
    // EveryWholeCycle it has 3 cycles of 144 values, 432, while the table's cosinor keeps all 504,
    // so the two cannot be compared.
    if (!c.sameCosinor) {
        EXPECT_EQ(tableRow.at(23), "504");
        return;
    }
    EXPECT_EQ(tableRow.at(23), plainRow.at(23)); // cosinor_n
    for (std::size_t i = 24; i < plainRow.size(); ++i) {
        // stod throws on an empty or non-numeric cell, so each column from here to the end must
        // hold a number in both rows.
        const double a = std::stod(tableRow.at(i));
        const double b = std::stod(plainRow.at(i));
        // The tolerance is relative above 1 and absolute below it: 2.5e-7 for a value of 250, and
        // 1e-9 for 0.02.
        EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::abs(b))) << "column " << i;
    }
}

// The plain options spell out the cycles the table run should arrive at by itself. 504 values are
// 3.5 cycles of 24 h, so 3 whole ones, or 2 after one is skipped; at 12 h a cycle has 72 values
// and there are exactly 7.
INSTANTIATE_TEST_SUITE_P(
    Cycles, CliTableEquivalence,
    testing::Values(
        Equivalence{"EveryWholeCycle", {"--threshold", "50"}, {"--threshold", "50", "--average", "3"}, false},
        Equivalence{"SkipOne", {"--skip", "1"}, {"--skip", "1", "--average", "2"}, true},
        Equivalence{"AverageTwo", {"--average", "2"}, {"--average", "2"}, true},
        Equivalence{"Period12", {"--period", "12"}, {"--period", "12", "--average", "7"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTable, ActivityExampleGivesEverySubjectWithAReasonWhereNeeded)
{
    // Series without a phase search are warnings, not failures, so the exit status stays 0.
    const test::CliRun result
        = run({"--table", "--decimal-comma", "--svg", "svg", "activity_three_subjects.csv"});
    EXPECT_EQ(result.status, 0);
    const auto out = lines(result.out);
    EXPECT_EQ(std::count(out.begin(), out.end(), "File: ACTIVITY_THREE_SUBJECTS.CSV:SUBJECT A"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "Phase search not run: 2 missing values"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "Phase search not run: 1 missing value"), 1);
    EXPECT_EQ(result.err,
              "activity_three_subjects.csv:Subject B: warning: phase search not run: 2 missing values\n"
              "activity_three_subjects.csv:Subject C: warning: phase search not run: 1 missing value\n"
              "korvel-cli: warning: the study's figures are not drawn: they pool the series of one variable, "
              "and each of these 3 variables has one (--pool-columns takes a table's columns as one "
              "variable)\n");
    // Every subject gets a figure: B and C of their values with the cosinor.
    for (const char* subject : {"A", "B", "C"}) {
        // The space in a column name becomes an underscore in the file name: "Subject A" is
        // written as Subject_A.
        const std::string svg = test::fileText(
            (s_folder / "svg" / ("activity_three_subjects_Subject_" + std::string(subject) + ".svg"))
                .string());
        // rfind from position 0 can match at the very start and nowhere else, so this checks that
        // the text begins with the XML declaration.
        EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << subject;
        // The profile in the data's units, whether the phase search ran or not.
        EXPECT_NE(svg.find(">Time of day (h)</text>"), std::string::npos) << subject;
    }
}

// A series the phase search did not run on gets the figure of its values; so does one
// whose cosinor is undetermined, saying why. Names in Latin-1 still give well-formed XML.
TEST_F(CliTable, SeriesThePhaseSearchDidNotRunOnGetAFigure)
{
    // The literal is split because b is a hexadecimal digit: written in one piece, the escape
    // would run on and take the b with it. The same split is needed in the names and the title
    // below.
    const std::string name = "d\xE9"
                             "but.csv"; // Latin-1, as some exports name files
    {
        // The inner block closes the file before the program reads it.
        std::ofstream table(s_folder / name);
        table << "time,T\xE9mp,few\n";
        for (int i = 0; i < 60; ++i) {
            // Every third time is 6 minutes late, which gives 00:06, 00:30, 01:00, 01:36 and so
            // on: steps of 24, 30 and 36 minutes.
            const double hours = 0.5 * i + (i % 3 == 0 ? 0.1 : 0); // uneven steps
            char row[96];
            // The cast binds before the division, so 29.5 h gives 29 / 24 = 1 and the stamp falls
            // on 2 May. The minutes are rounded because 1.6 * 60 may come out just below 96.
            // Column few has three values, one short of the four a cosinor needs.
            std::snprintf(row, sizeof row, "2024-05-%02d %02d:%02d:00,%.3f,%s\n",
                          1 + static_cast<int>(hours) / 24, static_cast<int>(hours) % 24,
                          static_cast<int>(std::round(hours * 60)) % 60,
                          20 + 4 * std::cos(2 * M_PI * (hours - 14) / 24), i < 3 ? "1.5" : "NA");
            table << row;
        }
    }
    fs::create_directories(s_folder / "unrun");
    const test::CliRun result = run({"--table", "--svg", "unrun", name});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(
        result.err,
        name + ":T\xE9mp: warning: phase search not run: not evenly spaced\n" + name
            + ":few: warning: phase search not run: not evenly spaced\n" + name
            + ":few: warning: cosinor undetermined: fewer than 4 values\n"
              "korvel-cli: warning: study.profiles.svg, study.clock.svg and study.acrophases.svg are not "
              "drawn: a study's figures need two series or more with a determined cosinor, not 1\n");
    // The file's own name keeps its Latin-1 byte, while the one in the column name becomes an
    // underscore.
    const std::string temp = test::fileText((s_folder / "unrun"
                                             / "d\xE9"
                                               "but_T_mp.svg")
                                                .string());
    const std::string few = test::fileText((s_folder / "unrun"
                                            / "d\xE9"
                                              "but_few.svg")
                                               .string());
    // A lone E9 byte is not valid UTF-8, so the title has the replacement character U+FFFD, bytes
    // EF BF BD, in its place. The messages on stderr keep the original byte.
    EXPECT_NE(temp.find("<title>d\xEF\xBF\xBD"
                        "but.csv:T\xEF\xBF\xBDmp</title>"),
              std::string::npos)
        << temp;
    EXPECT_NE(temp.find(">Cosinor, 95% band</text>"), std::string::npos) << temp;
    // Too few values for a cosinor: the values alone.
    EXPECT_EQ(few.find(">Cosinor, 95% band</text>"), std::string::npos) << few;
    // xmllint is optional: where it is not installed this check is passed over and the ones above
    // still count.
    if (std::system("xmllint --version >/dev/null 2>&1") == 0) {
        for (const char* svg : {"d\xE9"
                                "but_T_mp.svg",
                                "d\xE9"
                                "but_few.svg"})
            EXPECT_EQ(std::system(("xmllint --noout '" + (s_folder / "unrun" / svg).string() + "'").c_str()),
                      0)
                << svg;
    }
}

TEST_F(CliTable, PopulationPoolsOneVariableAcrossTheTables)
{
    // Three subjects' tables of activity and light: one population of each, never the two pooled.
    std::vector<std::string> arguments{"--table", "--population", "--format", "csv"};
    for (int subject = 0; subject < 3; ++subject) {
        const std::string name = "subject" + std::to_string(subject) + ".csv";
        std::ofstream table(s_folder / name);
        table << "time,activity,light\n";
        // One day in half-hour steps, with clock times and no date. Activity peaks at 14, 15 and
        // 16 h for the three subjects and light three hours earlier, so the series differ in
        // phase.
        for (int i = 0; i < 48; ++i)
            table << i / 2 << ":" << (i % 2 ? "30" : "00") << ","
                  << 200 + 100 * std::cos(2 * M_PI * (i / 2.0 - 14 - subject) / 24) << ","
                  << 50 + 40 * std::cos(2 * M_PI * (i / 2.0 - 11 - subject) / 24) << "\n";
        arguments.push_back(name);
    }
    const test::CliRun pooled = run(arguments);
    EXPECT_EQ(pooled.status, 0) << pooled.err;
    const auto rows = lines(pooled.out);
    ASSERT_EQ(rows.size(), 9u); // header, 6 series, 2 populations
    // The population rows follow the six series rows. They have "population" in place of the file
    // name, the number of series in column 1 and the variable in column 22.
    for (const auto& [row, column] : {std::pair{7, "activity"}, std::pair{8, "light"}}) {
        const auto population = csvFields(rows[row]);
        EXPECT_EQ(population.at(0), "population");
        EXPECT_EQ(population.at(1), "3");
        EXPECT_EQ(population.at(22), column);
    }
    // Removes "--format" and "csv", which stand at positions 2 and 3, so the same files now give
    // the text report. The order of the first four arguments matters for this.
    arguments.erase(arguments.begin() + 2, arguments.begin() + 4);
    const test::CliRun report = run(arguments);
    EXPECT_NE(report.out.find("\nPopulation-mean cosinor of activity (3 series, period 24 h):\n"),
              std::string::npos)
        << report.out;
    // One column name: the population is not named.
    const test::CliRun one = run({"--table", "--population", "--value-column", "activity", "subject0.csv",
                                  "subject1.csv", "subject2.csv"});
    EXPECT_NE(one.out.find("\nPopulation-mean cosinor (3 series, period 24 h):\n"), std::string::npos)
        << one.out;
    // A wide table whose columns are subjects of one variable is pooled whole when told so.
    const std::string wide = std::string(KORVEL_EXAMPLES) + "/activity_three_subjects.csv";
    // Without --pool-columns each of the three columns would count as a variable with a single
    // series, leaving nothing to pool.
    const test::CliRun subjects = run({"--table", "--decimal-comma", "--population", "--pool-columns", wide});
    EXPECT_EQ(subjects.status, 0) << subjects.err;
    EXPECT_NE(subjects.out.find("\nPopulation-mean cosinor (3 series, period 24 h):\n"), std::string::npos)
        << subjects.out;
}

TEST_F(CliTable, ActogramBandIsDrawnUnderTheOtherSeries)
{
    std::ofstream table(s_folder / "band.csv");
    table << "time,activity,light\n";
    // Two days of half-hours, the hour written digit by digit: i = 79 is half-hour 31 of day 2,
    // giving 1 and 5, so 2024-06-02T15:30:00. Light is 1000 for half-hours 14 to 39, that is from
    // 07:00 until 20:00, and 0 otherwise.
    for (int i = 0; i < 96; ++i)
        table << "2024-06-0" << 1 + i / 48 << "T" << (i % 48) / 20 << (i % 48) / 2 % 10 << ":"
              << (i % 2 ? "30" : "00") << ":00,"
              << 200 + 100 * std::cos(2 * M_PI * ((i % 48) / 2.0 - 14) / 24) << ","
              << ((i % 48) >= 14 && (i % 48) < 40 ? 1000 : 0) << "\n";
    // The stream is still in scope during the run, so it is closed by hand to have all rows on
    // disk.
    table.close();
    const fs::path figures = s_folder / "band-figures";
    fs::create_directories(figures);
    const test::CliRun drawn
        = run({"--table", "--svg", figures.string(), "--actogram-band", "light", "band.csv"});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    const auto read = [&](const char* name) {
        std::ifstream in(figures / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(read("band_activity.actogram.svg").find("light (band)"), std::string::npos);
    // The band column gets an actogram of its own, but not with itself as the band.
    EXPECT_EQ(read("band_light.actogram.svg").find("(band)"), std::string::npos);
    EXPECT_NE(read("band_activity.actogram.svg").find(">2024-06-02<"), std::string::npos);
    // A band column the table does not hold is named, not passed over.
    const test::CliRun missing
        = run({"--table", "--svg", figures.string(), "--actogram-band", "lux", "band.csv"});
    EXPECT_NE(missing.err.find("band.csv:activity: warning: no band under the actogram: 'lux' is not a value "
                               "column of this table"),
              std::string::npos)
        << missing.err;
}

TEST_F(CliTable, ALongTableDrawsEachSubjectsFigures)
{
    std::ofstream table(s_folder / "long.csv");
    table << "subject,time,activity\n";
    // The subjects' rows follow one another in a single table, two days of hourly values each,
    // with peaks at 14, 16 and 18 h.
    for (const auto& [subject, peak] : {std::pair{"a", 14}, std::pair{"b", 16}, std::pair{"c", 18}})
        for (int i = 0; i < 48; ++i)
            table << subject << ",2024-06-0" << 1 + i / 24 << "T" << (i % 24) / 10 << (i % 24) % 10
                  << ":00:00," << 100 + 50 * std::cos(2 * M_PI * (i % 24 - peak) / 24) << "\n";
    table.close();
    const fs::path figures = s_folder / "long-figures";
    fs::create_directories(figures);
    const test::CliRun drawn = run(
        {"--table", "--subject-column", "subject", "--svg", figures.string(), "--actogram", "long.csv"});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    for (const char* subject : {"a", "b", "c"}) {
        // The name is made of the file, the subject and the value column, so the subjects' figures
        // do not overwrite each other.
        EXPECT_TRUE(fs::exists(figures / (std::string("long_") + subject + "_activity.svg"))) << subject;
        EXPECT_TRUE(fs::exists(figures / (std::string("long_") + subject + "_activity.actogram.svg")))
            << subject;
    }
    // Three series of one variable with a determined cosinor are enough for the study's figures.
    EXPECT_TRUE(fs::exists(figures / "study.clock.svg"));
}

TEST_F(CliTable, DeviceOptionsAreCheckedAndADeviceExportIsAnalysed)
{
    // A usage error ends with status 2, apart from the 1 for a table that is refused.
    const test::CliRun bad = run({"--table", "--device", "fitbit", "even.csv"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--device must be one of auto, table, actilife, actiware, awd, geneactiv, omgui, "
                           "ukbiobank, not 'fitbit'"),
              std::string::npos)
        << bad.err;
    // This variable hides the function lines for the rest of the test.
    const test::CliRun lines = run({"--table", "--skip-lines", "-1", "even.csv"});
    EXPECT_EQ(lines.status, 2);
    const std::string awd = std::string(KORVEL_TEST_DATA) + "/tables/devices/subject.awd";
    // No --device is given, so the format has to be recognised from the file itself.
    const test::CliRun read = run({"--table", "--format", "csv", awd});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.out.find(",activity,780,"), std::string::npos) << read.out;
}

TEST_F(CliTable, TemperatureExampleRunsTheFirstDayWhereTheWeekHasGaps)
{
    const test::CliRun week = run({"--table", "temperature_week.csv"});
    EXPECT_EQ(week.status, 0);
    EXPECT_NE(week.out.find("Phase search not run: 5 missing values"), std::string::npos) << week.out;
    // With one cycle to average, the gaps later in the week no longer matter: the search runs and
    // stderr stays empty.
    const test::CliRun day = run({"--table", "--average", "1", "temperature_week.csv"});
    EXPECT_EQ(day.status, 0);
    EXPECT_EQ(day.err, "");
    EXPECT_NE(day.out.find("Acrophase: 16."), std::string::npos) << day.out;
}

TEST_F(CliTable, ARefusedTableNamesItsLineAndTheOthersGoOn)
{
    const test::CliRun result = run({"--table", "bad.csv", "even.csv"});
    EXPECT_EQ(result.status, 1);
    // The first line alone is compared, since even.csv is analysed next and may add warnings about
    // the gaps in its column b.
    EXPECT_EQ(lines(result.err).at(0), "bad.csv: line 3: column 'v': 'x' is not a number");
    EXPECT_NE(result.out.find("File: EVEN.CSV:A"), std::string::npos);
}

TEST_F(CliTable, AColumnLeftOutIsNamedWithWhy)
{
    const test::CliRun result = run({"--table", "--format", "csv", "notes.csv"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(lines(result.err),
              (std::vector<std::string>{
                  "notes.csv:temp: warning: left out: line 2: '36,8' is not a number (a decimal comma needs "
                  "the decimal-comma option)",
                  "notes.csv:note: warning: left out: line 2: 'ok' is not a number",
                  "notes.csv:v: warning: phase search not run: less than one cycle"}));
    EXPECT_EQ(lines(result.out).size(), 2u) << result.out; // the header and the row of v
}

// A table wider than the memory at hand is refused with why, not ended by the system:
// 200 000 columns analysed within 48 MB more address space than the test holds.
TEST_F(CliTable, ATableTooWideForTheMemoryIsRefusedWithWhy)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a limit on the address space defeats the sanitiser's shadow memory";
#endif
    const fs::path path = s_folder / "wide.csv";
    {
        // About 1.2 MB on disk, 400 006 bytes a row, so it is the number of columns that needs the
        // memory and not the size of the file.
        std::ofstream wide(path);
        for (const char* time : {"00:00", "01:00", "02:00"}) {
            wide << time;
            for (int i = 0; i < 200000; ++i)
                wide << ",1";
            wide << "\n";
        }
    }
    AnalysisOptions options;
    options.cosinor = true;
    // The first row already holds data, so it must not be read as column names.
    options.table.header = false;
    // EXPECT_EXIT runs this in a child process, so neither the limit nor the exit touches the
    // other tests.
    const auto analyseWithinALimit = [&] {
        long pages = 0;
        // The first number in statm is the size of the whole address space in pages; times the
        // page size it gives bytes.
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t bytes = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        // The limit is counted from what the process already holds: with 100 MB mapped, it is 148
        // MB. A fixed figure could lie below the present size and make the first allocation fail.
        const rlimit limit{bytes + (48 << 20), bytes + (48 << 20)};
        setrlimit(RLIMIT_AS, &limit);
        const std::vector<FileOutcome> outcomes = AnalyseTable(options, path.string());
        // EXPECT_EXIT matches its pattern against stderr, so the reason is printed there. If the
        // table were analysed after all, the word "analysed" would fail the match.
        std::fprintf(stderr, "%s\n", outcomes.front().error.value_or("analysed").c_str());
        // A refused table gives one outcome for the file, not one for each column. An uncaught
        // bad_alloc would end the child by a signal and fail the check for exit code 0.
        std::exit(outcomes.size() == 1 ? 0 : 1);
    };
    EXPECT_EXIT(analyseWithinALimit(), testing::ExitedWithCode(0),
                "the table is too wide for the memory at hand: 200000 value columns");
}

// Tables of several series analysed at once write what one after the other writes:
// each table's reports or rows in the order of its columns, the reasons, the pooled
// population, the graphs of series that share a name.
TEST_F(CliTable, JobsWriteWhatOneTableAfterTheOtherWrites)
{
    // Sixteen files, the same four names in four rounds. The repeats make graph names collide, and
    // the refused and the absent file put errors between good results, so any change of order
    // shows.
    std::vector<std::string> files;
    for (int round = 0; round < 4; ++round)
        for (const char* name : {"even.csv", "bad.csv", "temperature_week.csv", "no-such.csv"})
            files.push_back(name);
    // The first list names its type, and the type of the other two is deduced from it.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--population"}, {"--format", "csv", "--population"}, {"--svg", "svg"}}) {
        const auto runWith = [&](const char* jobs) {
            std::vector<std::string> arguments{"--table", "--jobs", jobs};
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.insert(arguments.end(), files.begin(), files.end());
            test::CliRun result = run(arguments);
            std::vector<std::string> graphs;
            // A directory is listed in no particular order, so the names are sorted before they
            // are added to the output. One comparison of out then covers the graphs as well.
            for (const auto& entry : fs::directory_iterator(s_folder / "svg"))
                graphs.push_back(entry.path().filename().string());
            std::sort(graphs.begin(), graphs.end());
            for (const std::string& graph : graphs)
                result.out += graph + "\n";
            return result;
        };
        const test::CliRun serial = runWith("1");
        const test::CliRun parallel = runWith("4");
        SCOPED_TRACE(options.front());
        EXPECT_EQ(parallel.status, serial.status);
        EXPECT_EQ(parallel.out, serial.out);
        EXPECT_EQ(parallel.err, serial.err);
        // Makes sure the absent file was really reported, so the comparison of stderr above is not
        // one of two empty texts.
        EXPECT_NE(serial.err.find("no-such.csv: "), std::string::npos) << serial.err;
    }
}

} // namespace
} // namespace korvel
