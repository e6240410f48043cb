// The device exports of tests/data/tables/devices (hand-made, with each device's own
// header lines), preambles before a plain table, mask columns and .gz tables.

#include "GzipText.h"
#include "input/TableColumns.h"
#include "input/TablePreamble.h"
#include "input/TableReader.h"
#include "ReaderTestFiles.h"
#include "state/Errors.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace korvel {
namespace {

using test::TempFile;

std::string device(const std::string& name)
{
    return std::string(KORVEL_TEST_DATA) + "/tables/devices/" + name;
}

class CountingSink : public TableSink
{
public:
    void begin(const TableLayout& l) override { layout = l; }
    void row(double elapsedHours, const double* values) override
    {
        hours.push_back(elapsedHours);
        first.push_back(values[0]);
    }
    TableLayout layout;
    std::vector<double> hours;
    std::vector<double> first; // the first value candidate of each row
};

std::string metadataValue(const TableSummary& summary, const std::string& key)
{
    for (const auto& [k, v] : summary.metadata)
        if (k == key)
            return v;
    return "(none)";
}

std::string refusal(const std::string& path, const TableOptions& options = {})
{
    CountingSink sink;
    try {
        ReadTable(path, options, sink);
    } catch (const DataError& e) {
        return e.what();
    }
    return "(read)";
}

struct DeviceCase
{
    const char* file;
    TableDevice device;
    const char* column; // the activity column analysed
    long rows;
    long missing; // masked epochs (and NaN) among them
    double firstClockHours;
    double stepHours;
    const char* key; // one pair of the preamble
    const char* value;
};

void PrintTo(const DeviceCase& c, std::ostream* os)
{
    *os << c.file;
}

class DeviceExport : public testing::TestWithParam<DeviceCase>
{
};

TEST_P(DeviceExport, IsRecognisedAndReadsItsActivityColumn)
{
    const DeviceCase& c = GetParam();
    for (const TableDevice given : {TableDevice::Auto, c.device}) {
        TableOptions options;
        options.device = given;
        CountingSink sink;
        const TableSummary summary = ReadTable(device(c.file), options, sink);
        EXPECT_EQ(summary.device, c.device);
        ASSERT_EQ(summary.layout.valueCandidates.size(), 1u);
        EXPECT_EQ(
            summary.layout.columns.at(static_cast<std::size_t>(summary.layout.valueCandidates[0] - 1)).name,
            c.column);
        EXPECT_EQ(summary.rows, c.rows);
        EXPECT_EQ(summary.missing.at(0), c.missing);
        EXPECT_NEAR(summary.layout.firstClockHours, c.firstClockHours, 1e-12);
        EXPECT_NEAR(summary.firstStepHours, c.stepHours, 1e-12);
        EXPECT_EQ(summary.firstUnevenRow, -1);
        if (c.key[0] != '\0') {
            EXPECT_EQ(metadataValue(summary, c.key), c.value);
        }
        // The values are the counts of a rhythm of 150 about 200 (or that scaled).
        const double last = sink.first.back();
        EXPECT_FALSE(std::isnan(last));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceExport,
    testing::Values(
        DeviceCase{"actilife_epochs.csv", TableDevice::ActiLife, "Axis1", 360, 0, 13, 5.0 / 60,
                   "Serial Number", "NEO1F18120387"},
        DeviceCase{"actilife_counts_only.csv", TableDevice::ActiLife, "Axis1", 360, 0, 13, 5.0 / 60,
                   "Epoch Period (hh:mm:ss)", "00:05:00"},
        // 30 off-wrist epochs and 10 of an excluded interval.
        DeviceCase{"actiware_epochs.csv", TableDevice::Actiware, "Activity", 780, 40, 13, 2.0 / 60,
                   "Identity", "S01"},
        DeviceCase{"subject.awd", TableDevice::Awd, "activity", 780, 0, 13, 2.0 / 60, "Serial Number",
                   "A12345"},
        // GENEActiv stamps the end of each epoch.
        DeviceCase{"geneactiv_epochs.csv", TableDevice::GeneActiv, "SVMgs", 288, 0, 13 + 10.0 / 60, 10.0 / 60,
                   "Measurement Frequency", "100 Hz"},
        DeviceCase{"omgui_epochs.csv", TableDevice::Omgui, "Mean SVM (g)", 360, 0, 13, 5.0 / 60, "", ""},
        // 12 imputed epochs.
        DeviceCase{"timeSeries.csv.gz", TableDevice::UkBiobank, "acc", 360, 12, 13, 5.0 / 60, "", ""}));

TEST(TableDevices, ACountsOnlyActiLifeFileIsTimedByItsPreamble)
{
    // The two ActiLife files hold the same counts: timed by the preamble, they read alike.
    const TableColumnsRead dated = ReadTableColumns(device("actilife_epochs.csv"), {});
    const TableColumnsRead counts = ReadTableColumns(device("actilife_counts_only.csv"), {});
    ASSERT_EQ(dated.columns.size(), 1u);
    ASSERT_EQ(counts.columns.size(), 1u);
    EXPECT_EQ(*dated.columns[0].hours, *counts.columns[0].hours);
    EXPECT_EQ(dated.columns[0].values, counts.columns[0].values);
}

TEST(TableDevices, ValueColumnAndMaskColumnOptionsOverTheDevicesDefaults)
{
    TableOptions options;
    options.valueColumns = {"Lux", "Axis2"};
    CountingSink sink;
    const TableSummary summary = ReadTable(device("actilife_epochs.csv"), options, sink);
    EXPECT_EQ(summary.layout.valueCandidates, (std::vector<long>{7, 4}));
    // A flag column of the user's: every row with Steps non-zero is missing.
    options.valueColumns.clear();
    options.maskColumns = {"Steps"};
    CountingSink masked;
    const TableSummary steps = ReadTable(device("actilife_epochs.csv"), options, masked);
    EXPECT_EQ(steps.maskedRows, 320); // Steps = k % 9: zero in 40 of 360 epochs
    EXPECT_EQ(steps.missing.at(0), 320);
    EXPECT_TRUE(std::isnan(masked.first.at(1)));
    EXPECT_FALSE(std::isnan(masked.first.at(0)));
}

TEST(TableDevices, RefusalsNameTheLineAndTheReason)
{
    TableOptions awd;
    awd.device = TableDevice::Awd;
    const TempFile badCode("S1\n07-May-2014\n13:00\n3\n34\nX1\nM\n12\n13\n");
    EXPECT_EQ(refusal(badCode.path(), awd),
              badCode.path()
                  + ": line 4: AWD file: epoch code '3' is none of 1 (15 s), 2 (30 s), 4 (1 min), 8 (2 "
                    "min), 20 (5 min)");
    TableOptions actiLife;
    actiLife.device = TableDevice::ActiLife;
    const TempFile plain("time,v\n10:00,1\n11:00,2\n");
    EXPECT_NE(refusal(plain.path(), actiLife).find("line 1: not an ActiLife export"), std::string::npos)
        << refusal(plain.path(), actiLife);
    const TempFile text("time,v,wear\n10:00,1,0\n11:00,2,off\n");
    TableOptions mask;
    mask.maskColumns = {"wear"};
    EXPECT_EQ(refusal(text.path(), mask),
              text.path()
                  + ": line 3: column 'wear': 'off' is not a mask flag (a number: non-zero masks the row)");
}

TEST(TableDevices, APreambleIsPassedOverAndItsPairsKept)
{
    const std::string table
        = "time,temp\n2024-03-01 08:00,36.5\n2024-03-01 09:00,36.7\n2024-03-01 10:00,36.9\n";
    const TempFile file("Logger T17 export\nSerial: 4711\nSubject,S05\n\n" + table);
    CountingSink sink;
    const TableSummary summary = ReadTable(file.path(), {}, sink);
    EXPECT_EQ(summary.device, TableDevice::Plain);
    EXPECT_EQ(summary.preambleLines, 4);
    EXPECT_EQ(summary.metadata,
              (std::vector<std::pair<std::string, std::string>>{{"Serial", "4711"}, {"Subject", "S05"}}));
    EXPECT_EQ(summary.rows, 3);
    // Told, the count wins: with too few, a line of the preamble is taken for the header.
    TableOptions skip;
    skip.skipLines = 2;
    EXPECT_NE(refusal(file.path(), skip).find("line 5: no time column"), std::string::npos)
        << refusal(file.path(), skip);
    skip.skipLines = 4;
    CountingSink told;
    EXPECT_EQ(ReadTable(file.path(), skip, told).rows, 3);
    EXPECT_EQ(told.hours, sink.hours);
}

TEST(TableDevices, AGzipTableReadsAsThePlainOneAndACorruptOneIsRefused)
{
    std::string table = "time,v\n";
    for (int i = 0; i < 30000; ++i) // beyond one block of compressed input
        table += "2024-03-01T00:00:00+00:00," + std::to_string(i % 977) + "\n";
    // The times advance a second a row.
    for (std::size_t at = 0, i = 0; (at = table.find("00:00:00+", at)) != std::string::npos; ++i, ++at) {
        char clock[48];
        std::snprintf(clock, sizeof clock, "%02zu:%02zu:%02zu", i / 3600, i / 60 % 60, i % 60);
        table.replace(at, 8, clock);
    }
    const TempFile plain(table);
    CountingSink expected;
    ReadTable(plain.path(), {}, expected);
    for (const int members : {1, 3}) {
        const std::string path = plain.path() + ".gz";
        std::ofstream(path, std::ios::binary) << test::Gzipped(table, members);
        CountingSink sink;
        const TableSummary summary = ReadTable(path, {}, sink);
        EXPECT_EQ(summary.rows, 30000);
        EXPECT_EQ(sink.hours, expected.hours);
        EXPECT_EQ(sink.first, expected.first);
        std::string cut = test::Gzipped(table, 1);
        cut.resize(cut.size() / 2);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << cut;
        EXPECT_NE(refusal(path).find("cannot inflate: the compressed data ends early"), std::string::npos)
            << refusal(path);
        std::remove(path.c_str());
    }
}

} // namespace
} // namespace korvel
