#include "input/TableReader.h"

#include "input/CivilDate.h"
#include "input/TableCell.h"
#include "ReaderTestFiles.h"
#include "state/Errors.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace korvel {
namespace {

using test::TempFile;

constexpr double NA = std::numeric_limits<double>::quiet_NaN();

struct Recorded
{
    TableLayout layout;
    std::vector<double> hours;
    std::vector<std::vector<double>> values; // per row
};

class RecordingSink : public TableSink
{
public:
    void begin(const TableLayout& layout) override { recorded.layout = layout; }
    void row(double elapsedHours, const double* values) override
    {
        recorded.hours.push_back(elapsedHours);
        recorded.values.emplace_back(values, values + recorded.layout.valueCandidates.size());
    }
    Recorded recorded;
};

struct Outcome
{
    Recorded recorded;
    std::optional<TableSummary> summary;
    std::optional<DataError> error;
};

Outcome readText(const std::string& content, const TableOptions& options = {})
{
    const TempFile file(content);
    RecordingSink sink;
    Outcome out;
    try {
        out.summary = ReadTable(file.path(), options, sink);
    } catch (const DataError& e) {
        out.error = e;
    }
    out.recorded = sink.recorded;
    return out;
}

TableOptions withDelimiter(char d, bool decimalComma = false)
{
    TableOptions o;
    o.delimiter = d;
    o.decimalComma = decimalComma;
    return o;
}

TableOptions noHeader()
{
    TableOptions o;
    o.header = false;
    return o;
}

TableOptions columns(std::string time, std::string date = {}, std::vector<std::string> values = {})
{
    TableOptions o;
    o.timeColumn = std::move(time);
    o.dateColumn = std::move(date);
    o.valueColumns = std::move(values);
    return o;
}

TableOptions order(DateOrder d)
{
    TableOptions o;
    o.dateOrder = d;
    return o;
}

TableOptions elapsedClock()
{
    TableOptions options;
    options.clock = TableClock::Elapsed;
    return options;
}

TableOptions inZone(const char* zone)
{
    TableOptions options;
    options.timeZone = zone;
    return options;
}

TableOptions bySubject(const char* subject, const char* group)
{
    TableOptions options;
    options.subjectColumn = subject;
    options.groupColumn = group;
    return options;
}

struct Accepted
{
    const char* name;
    std::string content;
    TableOptions options;
    std::vector<double> hours; // elapsed hours of every row
    double firstClock;
    std::vector<std::vector<double>> values; // per row, one per value column (NaN missing)
};

void PrintTo(const Accepted& c, std::ostream* os)
{
    *os << c.name;
}

class TableReaderAccepts : public testing::TestWithParam<Accepted>
{
};

TEST_P(TableReaderAccepts, RowsTimesAndValues)
{
    const Accepted& c = GetParam();
    const Outcome out = readText(c.content, c.options);
    ASSERT_FALSE(out.error) << out.error->what();
    ASSERT_EQ(out.recorded.hours.size(), c.hours.size());
    for (std::size_t i = 0; i < c.hours.size(); ++i)
        EXPECT_NEAR(out.recorded.hours[i], c.hours[i], 1e-12) << "row " << i;
    EXPECT_NEAR(out.summary->layout.firstClockHours, c.firstClock, 1e-12);
    ASSERT_EQ(out.recorded.values.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        ASSERT_EQ(out.recorded.values[i].size(), c.values[i].size()) << "row " << i;
        for (std::size_t k = 0; k < c.values[i].size(); ++k) {
            if (std::isnan(c.values[i][k]))
                EXPECT_TRUE(std::isnan(out.recorded.values[i][k])) << "row " << i << " column " << k;
            else
                EXPECT_EQ(out.recorded.values[i][k], c.values[i][k]) << "row " << i << " column " << k;
        }
    }
}

const double H10 = 10.0 / 60;

INSTANTIATE_TEST_SUITE_P(
    Tables, TableReaderAccepts,
    testing::Values(
        Accepted{"IsoCommaHeader",
                 "time,temp\n2024-03-01T08:00,36.5\n2024-03-01T08:10,36.6\n",
                 {},
                 {0, H10},
                 8,
                 {{36.5}, {36.6}}},
        Accepted{"IsoBlankSecondsFraction",
                 "time,v\n2024-03-01 08:00:00.25,1\n2024-03-01 08:00:30.75,2\n",
                 {},
                 {0, 30.5 / 3600},
                 8 + 0.25 / 3600,
                 {{1}, {2}}},
        Accepted{"IsoMidnightAndMonthEnd",
                 "time,v\n2024-01-31T23:50,1\n2024-02-01T00:00,2\n",
                 {},
                 {0, H10},
                 23 + 50.0 / 60,
                 {{1}, {2}}},
        Accepted{"LeapDay",
                 "time,v\n2024-02-28T12:00,1\n2024-03-01T12:00,2\n2025-02-28T12:00,3\n2025-03-01T12:00,4\n",
                 {},
                 {0, 48, 366 * 24, 367 * 24},
                 12,
                 {{1}, {2}, {3}, {4}}},
        Accepted{"CenturyNotLeap", "time,v\n2100-02-28,1\n2100-03-01,2\n", {}, {0, 24}, 0, {{1}, {2}}},
        // 08:00 at +02:00 is 06:00Z: the second row is an hour later, the clock is as written.
        // Offsets: real elapsed time with the elapsed clock, the clock as written with the local one.
        Accepted{"OffsetsElapsed",
                 "time,v\n2024-03-01T08:00+02:00,1\n2024-03-01T07:00Z,2\n2024-03-01T03:30-04:00,3\n",
                 elapsedClock(),
                 {0, 1, 1.5},
                 8,
                 {{1}, {2}, {3}}},
        Accepted{"OffsetsLocal",
                 "time,v\n2024-03-01T08:00+02:00,1\n2024-03-01T09:00+02:00,2\n2024-03-01T09:30+01:00,3\n",
                 {},
                 {0, 1, 1.5},
                 8,
                 {{1}, {2}, {3}}},
        // A zone takes every time to its clock: 07:00Z is 08:00 in Paris in winter.
        Accepted{"ZoneClock",
                 "time,v\n2024-03-01T07:00Z,1\n2024-03-01T10:00+02:00,2\n",
                 inZone("Europe/Paris"),
                 {0, 1},
                 8,
                 {{1}, {2}}},
        Accepted{"ClockOnlyRollsOverTwice",
                 "clock,v\n22:00,1\n23:30,2\n01:00,3\n23:00,4\n00:30:30,5\n",
                 {},
                 {0, 1.5, 3, 25, 26.5 + 30.0 / 3600},
                 22,
                 {{1}, {2}, {3}, {4}, {5}}},
        Accepted{"DayMonthYearSlash",
                 "date,v\n13/03/2024 08:00,1\n14/03/2024 08:00,2\n",
                 {},
                 {0, 24},
                 8,
                 {{1}, {2}}},
        Accepted{"MonthDayYearSlash",
                 "date,v\n03/12/2024 8:00:00 PM,1\n03/13/2024 8:00:00 AM,2\n",
                 {},
                 {0, 12},
                 20,
                 {{1}, {2}}},
        Accepted{"DotDateIsDayFirst", "date,v\n01.02.2024,1\n02.02.2024,2\n", {}, {0, 24}, 0, {{1}, {2}}},
        Accepted{"DateOrderGiven",
                 "date,v\n01/02/2024,1\n01/03/2024,2\n",
                 order(DateOrder::MonthDay),
                 {0, 24},
                 0,
                 {{1}, {2}}},
        Accepted{"DateAndClockColumns",
                 "Date;Time;A;B\n31/12/2023;23:30;1,5;2\n01/01/2024;00:00;NA;3\n01/01/2024;00:30;2,25;-\n",
                 withDelimiter(';', true),
                 {0, 0.5, 1},
                 23.5,
                 {{1.5, 2}, {NA, 3}, {2.25, NA}}},
        Accepted{"DateAndClockNamed",
                 "d\tclock\tv\n2024-01-01\t10:00\t1\n2024-01-02\t09:00\t2\n",
                 columns("clock", "d"),
                 {0, 23},
                 10,
                 {{1}, {2}}},
        Accepted{"DecimalHoursPassing24",
                 "hours,v\n23.5,1\n24.5,2\n30,3\n",
                 {},
                 {0, 1, 6.5},
                 23.5,
                 {{1}, {2}, {3}}},
        Accepted{"DecimalHoursFromDayTwo", "Hours,v\n30,1\n31.5,2\n", {}, {0, 1.5}, 6, {{1}, {2}}},
        Accepted{
            "DecimalHoursByNumber", "h,a,b\n0.5,9,1\n1,8,2\n", columns("1"), {0, 0.5}, 0.5, {{9, 1}, {8, 2}}},
        Accepted{"ClockFoundWithoutHeader", "10:00;1\n11:00;2\n", noHeader(), {0, 1}, 10, {{1}, {2}}},
        Accepted{"SemicolonDetectedOverCommaInName",
                 "time;\"temp, C\"\n10:00;1\n11:00;2\n",
                 {},
                 {0, 1},
                 10,
                 {{1}, {2}}},
        Accepted{"TabDetected", "time\tv\n10:00\t1\n11:00\t2\n", {}, {0, 1}, 10, {{1}, {2}}},
        Accepted{"QuotesBomCrlfCommentsBlanks",
                 "\xEF\xBB\xBF# logger 7\r\n\"time\",\"v\"\r\n\r\n\"2024-01-01 00:00\",\"1\"\r\n# pause\r\n"
                 ",\r\n\"2024-01-01 01:00\", \"2\" \r\n",
                 {},
                 {0, 1},
                 0,
                 {{1}, {2}}},
        Accepted{"LoneCrAndQuotedLineBreak",
                 "time,note,v\r10:00,\"a\r\nb\",1\r11:00,\"say \"\"hi\"\"\",2",
                 {},
                 {0, 1},
                 10,
                 {{NA, 1}, {NA, 2}}},
        Accepted{"MissingMarkers",
                 "time,v\n1:00,\n2:00,NA\n3:00,NaN\n4:00,nan\n5:00,.\n6:00,-\n7:00,N/A\n8:00,n/a\n"
                 "9:00,#N/A\n10:00,NULL\n11:00,1e2\n",
                 {},
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                 1,
                 {{NA}, {NA}, {NA}, {NA}, {NA}, {NA}, {NA}, {NA}, {NA}, {NA}, {100}}},
        Accepted{"TextColumnLeftOut",
                 "time,subject,v\n1:00,NA,1\n2:00,ann,2\n3:00,12,3\n",
                 {},
                 {0, 1, 2},
                 1,
                 {{NA, 1}, {NA, 2}, {NA, 3}}},
        Accepted{"RowNumbersLeftOut",
                 "\"\",\"time\",\"v\"\n\"1\",1:00,5\n\"2\",2:00,6\n",
                 {},
                 {0, 1},
                 1,
                 {{5}, {6}}},
        Accepted{"ValueColumnsChosen",
                 "time,a,b,c\n1:00,1,2,3\n2:00,4,5,6\n",
                 columns("", "", {"c", "2"}),
                 {0, 1},
                 1,
                 {{3, 1}, {6, 4}}}));

struct Refused
{
    const char* name;
    std::string content;
    TableOptions options;
    long line;
    std::string reason; // the DataError's reason, or its start when it ends in "..."
};

void PrintTo(const Refused& c, std::ostream* os)
{
    *os << c.name;
}

class TableReaderRefuses : public testing::TestWithParam<Refused>
{
};

TEST_P(TableReaderRefuses, NamesLineAndReason)
{
    const Refused& c = GetParam();
    const Outcome out = readText(c.content, c.options);
    ASSERT_TRUE(out.error) << "read without an error";
    EXPECT_EQ(out.error->line(), c.line) << out.error->what();
    if (c.reason.ends_with("..."))
        EXPECT_TRUE(out.error->reason().starts_with(c.reason.substr(0, c.reason.size() - 3)))
            << out.error->reason();
    else
        EXPECT_EQ(out.error->reason(), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableReaderRefuses,
    testing::Values(
        Refused{"Empty", "", {}, 0, "the table is empty"},
        Refused{"HeaderOnly", "# c\ntime,v\n", {}, 2, "the table has a header and no rows"},
        Refused{"FieldCount", "time,v\n1:00,1\n\n2:00,2,3\n", {}, 4, "3 fields where the header has 2"},
        Refused{"NotANumber", "time,v\n1:00,1\n2:00,abc\n", {}, 3, "column 'v': 'abc' is not a number"},
        Refused{"DecimalCommaHint",
                "time;v\n1:00;1\n2:00;36,81\n",
                {},
                3,
                "column 'v': '36,81' is not a number (a decimal comma needs the decimal-comma option)"},
        Refused{"PointWithDecimalComma", "time;v\n1:00;1,5\n2:00;1.5\n", withDelimiter(';', true), 3,
                "column 'v': '1.5' is not a number"},
        Refused{"OutOfRange", "time,v\n1:00,1e400\n", {}, 2, "column 'v': '1e400' is out of range"},
        Refused{"Infinity", "time,v\n1:00,1\n2:00,inf\n", {}, 3, "column 'v': 'inf' is not a number"},
        Refused{"BadTime",
                "time,v\n2024-01-01T10:00,1\n2024-01-01T25:00,2\n",
                {},
                3,
                "column 'time': '2024-01-01T25:00' is not a time"},
        Refused{"NotADate",
                "time,v\n2023-02-28,1\n2023-02-29,2\n",
                {},
                3,
                "column 'time': '2023-02-29' is not a time"},
        Refused{
            "RepeatedHourNeedsZone",
            "time,v\n2024-10-27T01:30,1\n2024-10-27T01:00,2\n",
            {},
            3,
            "time '2024-10-27T01:00' is not later than the one before (if the clocks went back an hour here, "
            "give the time zone, --timezone Area/City, to read the repeated hour)"},
        Refused{
            "SpringGap", "time,v\n2024-03-31T00:30,1\n2024-03-31T01:30,2\n", inZone("Europe/London"), 3,
            "column 'time': '2024-03-31T01:30' is no time in Europe/London: the clocks went forward over it"},
        Refused{
            "UnknownZone", "time,v\n2024-03-31T00:30,1\n", inZone("Europe/Nowhere"), 0,
            "no time zone 'Europe/Nowhere' in the time zone database (an IANA name such as Europe/London)"},
        Refused{"SubjectGoesBack",
                "id,time,v\nA,2024-01-01T10:00,1\nB,2024-01-01T08:00,1\nA,2024-01-01T09:00,2\n",
                bySubject("id", ""), 4,
                "time '2024-01-01T09:00' is not later than the one before of subject 'A'..."},
        Refused{"TwoGroups", "id,g,time,v\nA,x,2024-01-01T10:00,1\nA,y,2024-01-01T11:00,1\n",
                bySubject("id", "g"), 3,
                "column 'g': subject 'A' is in group 'y' here and in group 'x' before"},
        Refused{"NotLater",
                "time,v\n1:00,1\n2:00,2\n2:00,3\n",
                {},
                4,
                "time '2:00' is not later than the one before"},
        Refused{"GoesBack",
                "time,v\n2024-01-02T01:00,1\n2024-01-01T23:00,2\n",
                {},
                3,
                "time '2024-01-01T23:00' is not later than the one before"},
        Refused{"OffsetOnSomeOnly",
                "time,v\n2024-01-01T01:00Z,1\n2024-01-01T02:00,2\n",
                {},
                3,
                "column 'time': '2024-01-01T02:00' has no offset from universal time, unlike the first row"},
        Refused{"ClockAmongDates",
                "time,v\n2024-01-01T01:00,1\n02:00,2\n",
                {},
                3,
                "column 'time': '02:00' has no date, unlike the first row"},
        Refused{"AmbiguousOrder",
                "date,v\n01/02/2024,1\n02/02/2024,2\n",
                {},
                0,
                "every date fits both DD/MM/YYYY and MM/DD/YYYY: the date order must be given"},
        Refused{"NeitherOrder",
                "date,v\n01/02/2024,1\n13/13/2024,2\n",
                {},
                3,
                "column 'date': '13/13/2024' is not a date in either order, DD/MM/YYYY or MM/DD/YYYY"},
        // The first dates rule out month-first; a later one does not fit day-first.
        Refused{"OrderBrokenLater",
                "date,v\n13/01/2024,1\n14/01/2024,2\n01/13/2024,3\n",
                {},
                4,
                "column 'date': '01/13/2024' is not a date read as DD/MM/YYYY"},
        Refused{
            "QuoteNotClosed", "time,v\n1:00,\"1\n2:00,2\n", {}, 2, "quote opened on line 2 is not closed"},
        Refused{"TextAfterQuote", "time,v\n1:00,\"1\"x\n", {}, 2, "text after a closing quote"},
        Refused{"NoTimeColumn", "a,b\n1,2\n", {}, 2, "no time column: ..."},
        Refused{"NoSuchColumn", "time,v\n1:00,1\n", columns("when"), 1,
                "time column: no column 'when' among the 2 columns"},
        Refused{"ValueIsTime", "time,v\n1:00,1\n", columns("", "", {"time"}), 1,
                "value column 'time' is the time column"},
        Refused{"DecimalCommaWithComma", "time,v\n1:00,1\n", withDelimiter(',', true), 0,
                "a decimal comma needs ';' or a tab as the delimiter"}));

TEST(TableReader, SummaryCountsMissingValuesAndFindsTheFirstUnevenStep)
{
    // Steps of 10 min, one of 10 min 1 s (within a second), then one of 20 min.
    const Outcome out = readText("time,a,b,name\n"
                                 "2024-01-01T00:00:00,1,NA,x\n"
                                 "2024-01-01T00:10:00,,2,y\n"
                                 "2024-01-01T00:20:01,3,3,z\n"
                                 "2024-01-01T00:40:01,4,NA,w\n");
    ASSERT_FALSE(out.error) << out.error->what();
    const TableSummary& summary = *out.summary;
    EXPECT_EQ(summary.rows, 4);
    EXPECT_EQ(summary.missing, (std::vector<long>{1, 2, 0}));
    EXPECT_EQ(summary.isValueColumn, (std::vector<bool>{true, true, false}));
    EXPECT_NEAR(summary.firstStepHours, H10, 1e-15);
    EXPECT_EQ(summary.firstUnevenRow, 3);
    EXPECT_EQ(summary.layout.form, TableTimeForm::DateAndClock);
}

TEST(TableReader, NamesEveryColumnItLeavesOutWithWhy)
{
    const std::string table = "time;temp;note;act;;empty;spare\n"
                              "00:00;36,8;fever;1;5;;NA\n"
                              "01:00;36,9;;2;6;;\n"
                              "02:00;37,0;ok;3;7;#N/A;x\n";
    const Outcome out = readText(table);
    ASSERT_FALSE(out.error) << out.error->what();
    std::vector<std::string> named;
    for (const LeftOutColumn& left : out.summary->leftOut)
        named.push_back(left.column.name + ": " + left.reason);
    EXPECT_EQ(named,
              (std::vector<std::string>{
                  "temp: line 2: '36,8' is not a number (a decimal comma needs the decimal-comma option)",
                  "note: line 2: 'fever' is not a number",
                  "5: no name in the header (name its number as a value column to use it)",
                  "empty: every value is missing", "spare: line 4: 'x' is not a number"}));
    EXPECT_EQ(out.summary->isValueColumn, (std::vector<bool>{false, false, true, false, false}));
    // Columns named by the caller are the analysis: the others are not its business.
    const Outcome chosen = readText(table, columns("", "", {"act"}));
    ASSERT_FALSE(chosen.error) << chosen.error->what();
    EXPECT_TRUE(chosen.summary->leftOut.empty());
}

TEST(TableReader, DecidesTheDateOrderFromLaterDates)
{
    // Only the 13th rules day-first in; the earlier dates fit both orders.
    const Outcome dmy = readText("date;v\n11/01/2024;1\n12/01/2024;2\n13/01/2024;3\n");
    ASSERT_FALSE(dmy.error) << dmy.error->what();
    EXPECT_EQ(dmy.summary->dateOrder, DateOrder::DayMonth);
    EXPECT_EQ(dmy.recorded.hours, (std::vector<double>{0, 24, 48}));
    const Outcome mdy = readText("date;v\n01/11/2024;1\n01/12/2024;2\n01/13/2024;3\n");
    ASSERT_FALSE(mdy.error) << mdy.error->what();
    EXPECT_EQ(mdy.summary->dateOrder, DateOrder::MonthDay);
    EXPECT_EQ(mdy.recorded.hours, (std::vector<double>{0, 24, 48}));
}

TEST(TableReader, RecordsLongerThanABlockAndStraddlingOnes)
{
    // A quoted note of 300 kB, then enough rows to cross the buffer boundary many times.
    std::string content = "time,note,v\n00:00,\"" + std::string(300000, 'n') + "\",0\n";
    for (int i = 1; i < 40000; ++i)
        content += std::to_string(i / 60 % 24) + ":" + (i % 60 < 10 ? "0" : "") + std::to_string(i % 60)
            + ",," + std::to_string(i) + "\r\n";
    const Outcome out = readText(content);
    ASSERT_FALSE(out.error) << out.error->what();
    ASSERT_EQ(out.recorded.values.size(), 40000u);
    for (std::size_t i = 0; i < out.recorded.values.size(); ++i)
        ASSERT_EQ(out.recorded.values[i][1], static_cast<double>(i)) << i;
    EXPECT_NEAR(out.recorded.hours.back(), 39999.0 / 60, 1e-9);
}

TEST(CivilDate, CountsDaysByTheGregorianCalendar)
{
    EXPECT_EQ(DayNumber(1970, 1, 1), 0);
    EXPECT_EQ(DayNumber(2000, 3, 1), 11017);
    EXPECT_EQ(DayNumber(0, 1, 1), -719528);
    EXPECT_EQ(DayNumber(9999, 12, 31), 2932896);
    EXPECT_EQ(DayNumber(2024, 3, 1) - DayNumber(2024, 2, 28), 2);
    EXPECT_EQ(DayNumber(2100, 3, 1) - DayNumber(2100, 2, 28), 1);
    EXPECT_TRUE(IsValidDate(2000, 2, 29));
    EXPECT_TRUE(IsValidDate(2024, 2, 29));
    EXPECT_FALSE(IsValidDate(1900, 2, 29));
    EXPECT_FALSE(IsValidDate(2023, 2, 29));
    EXPECT_FALSE(IsValidDate(2024, 4, 31));
    EXPECT_FALSE(IsValidDate(2024, 13, 1));
    EXPECT_FALSE(IsValidDate(2024, 1, 0));
    EXPECT_FALSE(IsValidDate(40000, 1, 1)); // beyond the calendar's years
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2024, 0), 0);
}

TEST(TableCell, NumbersReadToTheSameDoubleAsFromChars)
{
    std::mt19937_64 random(5);
    for (int i = 0; i < 200000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        const int whole = static_cast<int>(random() % 10);
        const int decimals = static_cast<int>(random() % 12);
        for (int k = 0; k < whole + 1; ++k)
            text += static_cast<char>('0' + random() % 10);
        if (decimals > 0 || random() % 4 == 0)
            text += '.';
        for (int k = 0; k < decimals; ++k)
            text += static_cast<char>('0' + random() % 10);
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        double point = 0;
        double comma = 0;
        ASSERT_EQ(ReadCell(text, false, point), CellKind::Number) << text;
        std::string withComma = text;
        std::replace(withComma.begin(), withComma.end(), '.', ',');
        ASSERT_EQ(ReadCell(withComma, true, comma), CellKind::Number) << withComma;
        ASSERT_EQ(std::memcmp(&point, &expected, sizeof point), 0) << text;
        ASSERT_EQ(std::memcmp(&comma, &expected, sizeof comma), 0) << withComma;
    }
}

} // namespace
} // namespace korvel
