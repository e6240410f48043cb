// The chunked reading of a table against the one pass: random tables of every kind the
// chunks meet (quoted fields with line breaks, CRLF, comments, blank lines, missing
// values, text cells, times going back, changes of offset, field counts that differ,
// preambles, subjects each timed from their own first row, in blocks that come back, with
// groups, mask columns, a time zone's skipped and repeated hours, gzip'd whole or cut
// short), read on 2 to 7 threads in chunks of a few
// dozen bytes, give the same rows, summary, analysis sums and refusal, to the bit; and refusals in a later
// chunk name the line and column the one pass names.

#include "input/TableChunks.h"

#include "GzipText.h"
#include "input/TableReader.h"
#include "pipeline/TableSeries.h"
#include "ReaderTestFiles.h"
#include "state/Errors.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace korvel {
namespace {

using test::TempFile;

std::string bitsOf(double x)
{
    return std::to_string(std::bit_cast<std::uint64_t>(x));
}

// Every row, and what the analysis gathers from them (a collector per subject, as the
// long table's analysis has), as text.
class FingerprintSink : public TableSink
{
public:
    FingerprintSink()
        : m_angles(TableSeriesPlan{})
    {
    }
    void begin(const TableLayout& layout) override
    {
        m_width = layout.valueCandidates.size();
        m_collectors.clear();
        m_collectors.emplace_back(TableSeriesPlan{}).begin(layout);
        m_current = &m_collectors.front();
    }
    void subject(std::size_t index, const TableLayout& layout) override
    {
        seen += "subject " + std::to_string(index) + "\n";
        // The table's own collector is the first subject's.
        if (index == m_collectors.size())
            m_collectors.emplace_back(TableSeriesPlan{}).begin(layout);
        m_current = &m_collectors.at(index);
    }
    void row(double elapsedHours, const double* values) override
    {
        seen += bitsOf(elapsedHours);
        for (std::size_t k = 0; k < m_width; ++k)
            seen += " " + bitsOf(values[k]);
        seen += "\n";
        m_current->row(elapsedHours, values);
    }
    void rows(const TableRows& batch) override
    {
        for (std::size_t i = 0; i < batch.count; ++i) {
            seen += bitsOf(batch.elapsedHours[i]);
            for (std::size_t k = 0; k < m_width; ++k)
                seen += " " + bitsOf(batch.columns[k][i]);
            seen += "\n";
        }
        m_current->rows(batch);
    }
    void prepare(const double* elapsedHours, std::size_t count, std::vector<double>& prepared) const override
    {
        m_collectors.front().prepare(elapsedHours, count, prepared);
    }
    void prepareSubject(double firstClockHours, const double* elapsedHours, std::size_t count,
                        std::vector<double>& prepared) const override
    {
        m_angles.prepareFrom(firstClockHours, elapsedHours, count, prepared);
    }
    std::string analysis(const TableSummary& summary)
    {
        std::string out;
        for (std::size_t i = 0; i < m_collectors.size(); ++i) {
            TableSummary one = summary;
            if (!summary.subjects.empty()) {
                const TableSubject& subject = summary.subjects.at(i);
                one.layout.firstClockHours = subject.firstClockHours;
                one.rows = subject.rows;
                one.missing = subject.missing;
                one.firstStepHours = subject.firstStepHours;
                one.firstUnevenRow = subject.firstUnevenRow;
            }
            for (TableSeries& series : m_collectors[i].finish(one, "t.csv")) {
                const CosinorMoments& m = series.cosinor;
                out += series.column.name + " " + std::to_string(m.n);
                for (const double x :
                     {m.origin, m.meanC, m.meanS, m.meanY, m.cc, m.ss, m.cs, m.cy, m.sy, m.yy})
                    out += " " + bitsOf(x);
                out += " " + series.methodNotRun;
                if (series.method)
                    for (long j = 0; j < SeriesLength(series.method->state->PointCount); ++j)
                        out += " " + bitsOf(series.method->state->Values.at(j));
                out += "\n";
            }
        }
        return out;
    }

    std::string seen;

private:
    const TableSeriesCollector m_angles; // for prepareFrom alone
    std::deque<TableSeriesCollector> m_collectors;
    TableSeriesCollector* m_current = nullptr;
    std::size_t m_width = 0;
};

std::string readingOf(const std::string& path, const TableOptions& options)
{
    FingerprintSink sink;
    std::ostringstream out;
    try {
        const TableSummary s = ReadTable(path, options, sink);
        out << "rows " << s.rows << " step " << bitsOf(s.firstStepHours) << " uneven " << s.firstUnevenRow
            << " order " << static_cast<int>(s.dateOrder) << " masked " << s.maskedRows << "\n";
        for (std::size_t k = 0; k < s.missing.size(); ++k)
            out << s.missing[k] << (s.isValueColumn[k] ? "v " : "- ");
        for (const LeftOutColumn& left : s.leftOut)
            out << "\nleft " << left.column.number << ": " << left.reason;
        for (const std::string& notice : s.notices)
            out << "\nnotice " << notice;
        for (const TableSubject& subject : s.subjects)
            out << "\nsubject " << subject.name << " " << subject.group << " " << subject.rows << " "
                << subject.firstUnevenRow << " " << bitsOf(subject.firstClockHours) << " "
                << subject.firstDay.value_or(-1) << " " << bitsOf(subject.firstStepHours);
        for (const TableSubject& subject : s.subjects)
            for (const std::string& notice : subject.notices)
                out << "\nnotice " << notice;
        out << "\n" << sink.analysis(s);
    } catch (const TableError& e) {
        out << "refused: " << e.what() << " line " << e.line() << " column " << e.column();
    } catch (const DataError& e) {
        out << "refused: " << e.what() << " line " << e.line();
    }
    return out.str() + "\n" + sink.seen;
}

// A random table: mostly well-formed rows, with the unusual records sprinkled in.
std::string randomTable(std::mt19937& random, TableOptions& options)
{
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const char d = "\x2c;\t"[pick(3)];
    const std::string eol = chance(30) ? "\r\n" : "\n";
    const int form = static_cast<int>(pick(5)); // 0 ISO, 1 ISO+offset, 2 date;clock, 3 hours, 4 clock
    const bool subjects = chance(35);
    const bool groups = subjects && chance(30);
    const bool masks = chance(25);
    const int rare = static_cast<int>(pick(4)); // how often the unusual comes: never to often
    // Per thousand rows: none, a few, or many.
    const auto unusual = [&] { return static_cast<int>(random() % 1000) < rare * rare * 4; };
    // Column b: numbers, or missing up to a text (which leaves it out) and numbers after.
    const bool leftLater = chance(25);
    const int textRow = static_cast<int>(pick(60));
    const bool textNotes = chance(50);
    // Notes of some dozens of bytes: rows wider than the bytes looked at for a row's fields at once.
    const bool wideNotes = textNotes && chance(30);
    std::string t;
    if (chance(15)) {
        t += "Device: test" + eol + "Serial" + std::string(1, d) + "X1" + eol;
        options.skipLines = 2;
    }
    if (chance(20))
        t += "# a comment" + eol;
    const std::string time = form == 2 ? "date" + std::string(1, d) + "clock" : "time";
    t += time + d + "a" + d + "\"b\"" + d + "note" + (subjects ? std::string(1, d) + "id" : "")
        + (groups ? std::string(1, d) + "g" : "") + (masks ? std::string(1, d) + "m" : "") + eol;
    if (subjects)
        options.subjectColumn = "id";
    if (groups)
        options.groupColumn = "g";
    if (masks)
        options.maskColumns = {"m"};
    // With subjects, each its own clock from its own start, the subject changing now and
    // then, back to one seen before or to a new one.
    std::map<char, long> clocks;
    char name = 'P';
    const int rows = 1 + static_cast<int>(pick(120));
    // In New York the clocks go forward at 02:00 on 10 March 2024 and back at 02:00 on
    // 3 November: zoned, the times start within ten hours before.
    const bool zoned = form < 3 && chance(25);
    const bool spring = chance(50);
    if (zoned)
        options.timeZone = "America/New_York";
    const long change = spring ? 9 * 86400L + 7 * 3600 : 2 * 86400L + 6 * 3600; // in real time
    const long base = zoned ? change - 10 * 3600 : 0;
    const auto startHour = [&](std::size_t hours) { return base + 3600L * static_cast<long>(pick(hours)); };
    long second = startHour(zoned ? 10 : 30);
    const long step = 60L * (1 + static_cast<long>(pick(20)));
    int offset = 1;
    for (int r = 0; r < rows; ++r) {
        if (subjects) {
            if (chance(12))
                name = static_cast<char>('P' + pick(5));
            if (clocks.emplace(name, startHour(zoned ? 10 : 60)).second && chance(50))
                clocks[name] = second; // or where the last one stood
            second = clocks[name];
        }
        second += step;
        if (unusual())
            second -= chance(50) ? 2 * step : step + 1;
        if (form == 1 && chance(4))
            offset = 1 - offset; // the real time still goes on
        // Zoned, `second` counts real time: the clock shows New York's standard time
        // before the change and summer time after it in spring, the reverse in autumn.
        const long zone = !zoned || form == 1 ? 0 : (second < change) == spring ? -5 * 3600 : -4 * 3600;
        const long written = second + zone + (form == 1 && offset ? 3600 : 0);
        const long day = written / 86400 % 28 + 1;
        const long s = written % 86400;
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
        char date[16];
        std::snprintf(date, sizeof date, zoned && !spring ? "2024-11-%02ld" : "2024-03-%02ld", day);
        switch (form) {
        case 0: {
            std::string iso = std::string(date) + "T" + clock;
            if (unusual() && chance(20)) // spoilt, out of range, or a blank for the T or at an end
                iso[pick(iso.size())] = "x9:- "[pick(5)];
            t += iso;
            break;
        }
        case 1:
            t += std::string(date) + "T" + clock + (offset ? "+01:00" : "Z");
            break;
        case 2:
            t += std::string(date) + d + clock;
            break;
        case 3:
            t += std::to_string(static_cast<double>(second) / 3600);
            break;
        default:
            t += clock;
        }
        const auto value = [&]() -> std::string {
            if (unusual() && chance(40))
                return chance(50) ? "abc" : "\"x\"\"y\"";
            if (chance(8))
                return chance(50) ? "NA" : "";
            const std::string number
                = std::to_string(static_cast<int>(pick(2000)) - 1000) + "." + std::to_string(pick(100));
            return chance(10) ? " " + number + " " : chance(10) ? "\"" + number + "\"" : number;
        };
        t += d + value() + d;
        t += !leftLater ? value() : r < textRow ? "NA" : r == textRow ? "text" : std::to_string(r);
        t += d
            + (!textNotes       ? std::to_string(r)
                   : chance(20) ? "\"two" + eol + "lines\""
                                : std::string(wideNotes ? 30 + pick(60) : 1, 'n'));
        if (subjects) {
            clocks[name] = second;
            t += d + (unusual() && chance(20) ? std::string() : std::string(1, name));
        }
        if (groups)
            t += d + std::string(unusual() && chance(30) ? "X" : name < 'R' ? "G1" : "G2");
        if (masks) {
            const int flag = static_cast<int>(pick(10));
            t += d + std::string(unusual() && chance(30) ? "x" : flag < 2 ? "1" : flag < 3 ? "" : "0");
        }
        if (unusual() && chance(30))
            t += std::string(1, d) + "extra";
        t += eol;
        if (chance(5))
            t += "# note" + eol;
        if (chance(3))
            t += eol;
        if (unusual() && chance(10))
            t += "\"open" + eol;
    }
    return t;
}

TEST(TableChunks, ReadLikeTheOnePassOnRandomTables)
{
    std::mt19937 random(20240301);
    for (int i = 0; i < 400; ++i) {
        TableOptions options;
        const std::string table = randomTable(random, options);
        const TempFile plain(table);
        // Some gzip'd, in one member or two, or cut short.
        const int gzip = static_cast<int>(random() % 20);
        const std::string path = gzip < 3 ? plain.path() + ".gz" : plain.path();
        if (gzip < 3) {
            std::string bytes = test::Gzipped(table, gzip == 1 ? 2 : 1);
            if (gzip == 2)
                bytes.resize(bytes.size() * (random() % 100) / 100);
            std::ofstream(path, std::ios::binary) << bytes;
        }
        struct Remove
        {
            std::string path;
            ~Remove() { std::remove(path.c_str()); }
        } remove{gzip < 3 ? path : std::string()};
        TableOptions onePass = options;
        onePass.chunked = false;
        TableOptions chunks = options;
        chunks.threads = 2 + static_cast<unsigned>(random() % 6);
        chunks.chunkBytes = 16 + random() % 200;
        const std::string expected = readingOf(path, onePass);
        ASSERT_EQ(readingOf(path, chunks), expected) << "table " << i << " (" << path << "):\n" << table;
        chunks.threads = 1;
        ASSERT_EQ(readingOf(path, chunks), expected) << "table " << i << " on one thread:\n" << table;
    }
}

// Rows 2 to 30 of a table of one-minute steps, then `last` on line 32.
std::string longTableEndingIn(const std::string& last)
{
    std::string t = "time,a,b\n";
    for (int r = 0; r < 30; ++r)
        t += "2024-03-01T00:" + std::string(r < 10 ? "0" : "") + std::to_string(r) + ":00,1.5,2\n";
    return t + last;
}

TEST(TableChunks, RefusalsInALaterChunkNameTheLineAndColumn)
{
    struct Case
    {
        std::string last;
        std::string reason;
        long line;
        long column; // 0: a refusal of the line
    };
    const Case cases[] = {
        {"2024-03-01T00:30:00,1.5,abc\n", "column 'b': 'abc' is not a number", 32, 3},
        {"2024-03-01T00:30:00,1.5\n", "2 fields where the header has 3", 32, 0},
        {"2024-03-01T00:29:00,1.5,2\n", "time '2024-03-01T00:29:00' is not later than the one before", 32, 0},
        {"2024-03-01T00:30:00,\"1.5\n", "quote opened on line 32 is not closed", 32, 0},
        {"2024-02-30T00:30:00,1.5,2\n", "column 'time': '2024-02-30T00:30:00' is not a time", 32, 1},
    };
    for (const Case& c : cases) {
        const TempFile file(longTableEndingIn(c.last));
        for (const bool chunked : {false, true}) {
            TableOptions options;
            options.chunked = chunked;
            options.threads = 3;
            options.chunkBytes = 64;
            FingerprintSink sink;
            try {
                ReadTable(file.path(), options, sink);
                ADD_FAILURE() << c.last << " read";
            } catch (const DataError& e) {
                EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
                EXPECT_EQ(e.line(), c.line) << c.last;
                const auto* field = dynamic_cast<const TableError*>(&e);
                EXPECT_EQ(field ? field->column() : 0, c.column) << c.last;
            }
            // The sink saw every row before the one at fault.
            EXPECT_EQ(std::count(sink.seen.begin(), sink.seen.end(), '\n'), 30) << c.last;
        }
    }
}

// An ActiLife export without a date column, timed by its epochs: a row's time is its
// count of rows, whichever chunk it falls in; a row a chunk cannot settle (a text count,
// a short row) is refused as the one pass refuses it, after the same rows.
TEST(TableChunks, EpochsAreTimedByTheirCountAcrossChunks)
{
    std::ifstream fixture(std::string(KORVEL_TEST_DATA) + "/tables/devices/actilife_counts_only.csv");
    std::string table; // its preamble of 10 lines
    std::string line;
    for (int i = 0; i < 10 && std::getline(fixture, line); ++i)
        table += line + "\n";
    std::mt19937 random(7);
    for (int r = 0; r < 3000; ++r)
        table += random() % 50 == 0
            ? ",,,0,0\n"
            : std::to_string(random() % 500) + "," + std::to_string(random() % 300) + ",7,0,0\n";
    for (const std::string last : {"", "x,12,3,0,0\n", "12,3\n"}) {
        const TempFile file(table + last + "1,2,3,0,0\n");
        TableOptions onePass;
        onePass.chunked = false;
        const std::string expected = readingOf(file.path(), onePass);
        EXPECT_EQ(expected.find("refused") == std::string::npos, last.empty()) << expected.substr(0, 300);
        for (const unsigned threads : {1u, 3u}) {
            TableOptions chunks;
            chunks.threads = threads;
            chunks.chunkBytes = 300;
            EXPECT_EQ(readingOf(file.path(), chunks), expected) << threads << " threads, then " << last;
        }
    }
}

// A gzip'd table of some megabytes cut short: the one pass meets the end where its
// buffer's filling meets it, and so do the chunks, however they were cut.
TEST(TableChunks, AGzipTableCutShortIsRefusedWhereTheOnePassRefusesIt)
{
    std::string table = "time,a,b\n";
    for (long r = 0; r < 150000; ++r) {
        char row[64];
        std::snprintf(row, sizeof row, "2024-03-%02ldT%02ld:%02ld:%02ld,%ld.5,%ld\n", 1 + r / 86400,
                      r / 3600 % 24, r / 60 % 60, r % 60, r % 977, r % 13);
        table += row;
    }
    const TempFile plain("");
    const std::string path = plain.path() + ".gz";
    const std::string whole = test::Gzipped(table, 1);
    const auto refusal = [&](const TableOptions& options) {
        FingerprintSink sink;
        try {
            const TableSummary summary = ReadTable(path, options, sink);
            return "rows " + std::to_string(summary.rows) + " " + sink.analysis(summary);
        } catch (const DataError& e) {
            return std::string(e.what()) + " line " + std::to_string(e.line());
        }
    };
    for (const std::size_t percent : {100, 90, 45, 12}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << whole.substr(0, whole.size() * percent / 100);
        TableOptions onePass;
        onePass.chunked = false;
        const std::string expected = refusal(onePass);
        EXPECT_EQ(expected.find("cannot inflate") != std::string::npos, percent < 100) << expected;
        for (const unsigned threads : {2u, 5u}) {
            TableOptions chunks;
            chunks.threads = threads;
            EXPECT_EQ(refusal(chunks), expected) << percent << "% on " << threads << " threads";
        }
    }
    std::remove(path.c_str());
}

TEST(TableChunks, CutsOnlyWhereARecordEndsOutsideQuotes)
{
    struct Case
    {
        std::string bytes;
        std::size_t end;
    };
    const Case cases[] = {
        {"a,b\nc,d\ne", 8}, {"a,\"b\nc\",d\ne", 10},         {"a,\"b\nc", 0},
        {"a,b\r", 0}, // the LF may follow
        {"a,b\r\nc", 5},    {"# \"x\nc,\"\"\"d\ne\"\n", 15}, {"a, \"b\n\"\nc", 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordsEnd(c.bytes.data(), c.bytes.size(), ','), c.end) << c.bytes;
}

} // namespace
} // namespace korvel
