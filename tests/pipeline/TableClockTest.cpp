// Tables across the changes of summer time, and long tables against wide ones.
//
// A rhythm that keeps to the local clock (10 + 5 cos(2 pi (local hour - 14) / 24),
// every 30 minutes, 7 days either side of a change) is written three ways: local times
// without an offset, local times with their offset, and universal time (Z). Read with
// the zone, its cosinor acrophase is 14.0 on the local clock within 0.05 h, whichever
// way it was written. On the elapsed clock the part after the change (8 cycles skipped)
// peaks an hour later after the autumn change and an hour earlier after the spring one.

#include "input/ZoneClock.h"
#include "pipeline/TableAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <string>

namespace korvel {
namespace {

namespace fs = std::filesystem;

enum class Written
{
    Local,
    WithOffset,
    Universal
};

std::string stamp(std::int64_t civilSeconds, const char* suffix)
{
    const std::int64_t day = civilSeconds >= 0 ? civilSeconds / 86400 : (civilSeconds - 86399) / 86400;
    const std::int64_t second = civilSeconds - day * 86400;
    // Civil date from the day number (days from 1970-01-01).
    const std::int64_t z = day + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[128];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:00%s", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(second / 3600),
                  static_cast<long long>(second / 60 % 60), suffix);
    return text;
}

std::string offsetSuffix(std::int64_t seconds)
{
    char text[48];
    const std::int64_t a = seconds < 0 ? -seconds : seconds;
    std::snprintf(text, sizeof text, "%c%02lld:%02lld", seconds < 0 ? '-' : '+',
                  static_cast<long long>(a / 3600), static_cast<long long>(a / 60 % 60));
    return text;
}

class TableClock : public testing::Test
{
protected:
    void SetUp() override
    {
        std::mt19937_64 random{std::random_device{}()};
        m_folder = fs::temp_directory_path() / ("korvel-table-clock-test-" + std::to_string(random()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // 14 days every 30 minutes from local midnight 7 days before the day of the change.
    std::string recording(const std::string& zone, std::int64_t changeDay, Written written)
    {
        const ZoneClock clock = *ZoneClock::Load(zone);
        const std::string path = (m_folder / "rhythm.csv").string();
        std::ofstream out(path);
        out << "time,value\n";
        std::int64_t instant = clock.instantOf((changeDay - 7) * 86400).earlier;
        for (int i = 0; i < 14 * 48; ++i, instant += 1800) {
            const std::int64_t local = clock.civilOf(instant);
            const double hour = static_cast<double>(((local % 86400) + 86400) % 86400) / 3600;
            char value[32];
            std::snprintf(value, sizeof value, "%.17g",
                          10 + 5 * std::cos(2 * std::numbers::pi * (hour - 14) / 24));
            if (written == Written::Local)
                out << stamp(local, "");
            else if (written == Written::WithOffset)
                out << stamp(local, offsetSuffix(local - instant).c_str());
            else
                out << stamp(instant, "Z");
            out << "," << value << "\n";
        }
        return path;
    }

    fs::path m_folder;
};

struct Change
{
    const char* zone;
    std::int64_t day; // days from 1970-01-01 of the change
    double elapsedShift; // hours the elapsed clock moves the peak after the change
};

TEST_F(TableClock, ALocalRhythmKeepsItsAcrophaseAcrossEachChange)
{
    const Change changes[] = {
        {"Europe/London", 19813, -1}, // 2024-03-31
        {"Europe/London", 20023, 1}, // 2024-10-27
        {"America/New_York", 19792, -1}, // 2024-03-10
        {"America/New_York", 20030, 1}, // 2024-11-03
    };
    for (const Change& change : changes) {
        for (const Written written : {Written::Local, Written::WithOffset, Written::Universal}) {
            SCOPED_TRACE(std::string(change.zone) + " day " + std::to_string(change.day) + " written "
                         + std::to_string(static_cast<int>(written)));
            const std::string path = recording(change.zone, change.day, written);
            AnalysisOptions options;
            options.cosinor = true;
            options.table.timeZone = change.zone;
            const auto local = AnalyseTable(options, path);
            ASSERT_EQ(local.size(), 1u);
            ASSERT_FALSE(local[0].error) << *local[0].error;
            EXPECT_NEAR(local[0].cosinor->acrophaseHours, 14.0, 0.05);
            EXPECT_EQ(local[0].parameters.clock, "local");
            // The local clock repeats or skips an hour: the method needs even spacing.
            EXPECT_EQ(local[0].methodNotRun.value_or(""), "not evenly spaced");
            // The change is named, with its line, where an offset is known.
            EXPECT_NE(local[0].warnings.front().find("the offset from universal time changes"),
                      std::string::npos);

            options.table.clock = korvel::TableClock::Elapsed;
            options.multiCycle = true;
            options.skipped = 8;
            const auto elapsed = AnalyseTable(options, path);
            ASSERT_FALSE(elapsed[0].error) << *elapsed[0].error;
            EXPECT_NEAR(elapsed[0].cosinor->acrophaseHours, 14.0 + change.elapsedShift, 0.05);
            EXPECT_EQ(elapsed[0].parameters.clock, "elapsed");
        }
    }
}

// In a long table each subject's change of offset is named with that subject's series.
TEST_F(TableClock, ASubjectsChangeOfOffsetGoesWithItsOwnSeries)
{
    const std::string path = (m_folder / "subjects.csv").string();
    std::ofstream out(path);
    out << "subject,time,value\n";
    // The autumn night of 2024 in London: 01:00 and 01:30 come twice.
    const char* const clock[] = {"00:00", "00:30", "01:00", "01:30", "01:00", "01:30", "02:00", "02:30"};
    for (const char* subject : {"A", "B"})
        for (int i = 0; i < 8; ++i)
            out << subject << ",2024-10-27 " << clock[i] << ":00," << 10 + i % 3 << "\n";
    out.close();
    AnalysisOptions options;
    options.cosinor = true;
    options.table.subjectColumn = "subject";
    options.table.timeZone = "Europe/London";
    const auto outcomes = AnalyseTable(options, path);
    ASSERT_EQ(outcomes.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
        const std::string expected = std::string("line ") + (s == 0 ? "6" : "14") + ": subject '"
            + (s == 0 ? "A" : "B")
            + "': the offset from universal time changes from +01:00 to +00:00 (local clock)";
        ASSERT_FALSE(outcomes[s].warnings.empty());
        EXPECT_EQ(outcomes[s].warnings.front(), expected);
        EXPECT_EQ(std::count_if(outcomes[s].warnings.begin(), outcomes[s].warnings.end(),
                                [](const std::string& w) { return w.find("offset") != std::string::npos; }),
                  1);
    }
}

// One study, wide (a column per subject) and long (blocks of subjects in any order):
// the same figures for each subject, the method's and the cosinor's.
TEST_F(TableClock, ALongTableGivesTheFiguresOfTheWideOne)
{
    const std::string wide = (m_folder / "wide.csv").string();
    const std::string longForm = (m_folder / "long.csv").string();
    std::ofstream w(wide);
    std::ofstream l(longForm);
    w << "time,S1,S2\n";
    l << "subject,group,time,value\n";
    std::vector<std::string> rowsOf[2];
    for (int i = 0; i < 3 * 48; ++i) {
        const std::string time = stamp(19800LL * 86400 + 6 * 3600 + i * 1800, "");
        const double hour = 6 + i * 0.5;
        char a[32];
        char b[32];
        std::snprintf(a, sizeof a, "%.6f",
                      10 + 3 * std::cos(2 * std::numbers::pi * (hour - 15) / 24) + 0.1 * (i % 3));
        std::snprintf(b, sizeof b, "%.6f",
                      20 + 2 * std::cos(2 * std::numbers::pi * (hour - 3) / 24) + 0.2 * (i % 5));
        const std::string bValue = i == 50 ? "NA" : b;
        w << time << "," << a << "," << bValue << "\n";
        rowsOf[0].push_back("S1,day," + time + "," + a + "\n");
        rowsOf[1].push_back("S2,night," + time + "," + bValue + "\n");
    }
    // S1's first half, then S2, then S1's second half.
    for (std::size_t i = 0; i < rowsOf[0].size() / 2; ++i)
        l << rowsOf[0][i];
    for (const std::string& row : rowsOf[1])
        l << row;
    for (std::size_t i = rowsOf[0].size() / 2; i < rowsOf[0].size(); ++i)
        l << rowsOf[0][i];
    w.close();
    l.close();

    AnalysisOptions options;
    options.cosinor = true;
    const auto wideOut = AnalyseTable(options, wide);
    options.table.subjectColumn = "subject";
    options.table.groupColumn = "group";
    const auto longOut = AnalyseTable(options, longForm);
    ASSERT_EQ(wideOut.size(), 2u);
    ASSERT_EQ(longOut.size(), 2u);
    const char* const groups[] = {"day", "night"};
    for (std::size_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        ASSERT_FALSE(longOut[s].error) << *longOut[s].error;
        EXPECT_EQ(longOut[s].parameters.series, wideOut[s].parameters.series + ":value");
        EXPECT_EQ(longOut[s].group, groups[s]);
        EXPECT_EQ(longOut[s].parameters.missing, wideOut[s].parameters.missing);
        EXPECT_EQ(longOut[s].cosinor->acrophaseHours, wideOut[s].cosinor->acrophaseHours);
        EXPECT_EQ(longOut[s].cosinor->amplitude, wideOut[s].cosinor->amplitude);
        EXPECT_EQ(longOut[s].cosinor->coefficients.mesor, wideOut[s].cosinor->coefficients.mesor);
        EXPECT_EQ(longOut[s].methodNotRun, wideOut[s].methodNotRun);
        ASSERT_EQ(longOut[s].analysis.has_value(), wideOut[s].analysis.has_value());
        if (longOut[s].analysis) {
            EXPECT_EQ(longOut[s].analysis->fit.AcrophaseClock, wideOut[s].analysis->fit.AcrophaseClock);
        }
    }
    // S2's missing value: counted, and the method refuses with the count.
    EXPECT_EQ(longOut[1].parameters.missing, 1);
    EXPECT_EQ(longOut[1].methodNotRun.value_or(""), "1 missing value");
    EXPECT_TRUE(longOut[0].analysis);
}

} // namespace
} // namespace korvel
