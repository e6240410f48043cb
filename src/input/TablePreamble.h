#pragma once
// What comes before a table, and what a device's export says about its table: the
// lines to pass over, their key-value pairs, and the device's own reading (its column
// names when it writes no header, its time columns or its start and epoch length, its
// activity column, its mask columns).
//
// A preamble, when no device is recognised: the lines before the first one that starts
// a consistent table with a time column, that is a line of at least two fields whose
// next line has as many, with a time word in its fields or a time in the next line's
// (without a header: a time in its own fields), and every earlier line narrower (or
// all of two fields at most).
// Only the first 4000 lines (and at most 4 MiB) are looked at. Key-value pairs: a
// line "Key: value", or a line whose first field is the key and whose next non-empty
// field is the value ("Measurement Frequency,100 Hz", "\"Identity:\",\"\",\"S01\"").
//
// The devices and how each is recognised (docs/data-format.md gives each in full):
//   actilife   first line "------------ Data File Created By ActiGraph ..."
//   actiware   a header naming Activity with Off-Wrist Status or Interval Status
//   awd        line 2 a date DD-Mon-YYYY, line 3 a clock time, line 4 an epoch code
//   geneactiv  first line "Device Type,GENEActiv"; the data from line 101
//   omgui      header "Time,Mean SVM (g)..."
//   ukbiobank  header "time,acc,..."

#include "input/TableReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvel {

// A column whose flag masks a row: a non-zero number, or one of the words.
struct TableMask
{
    std::string column;
    std::vector<std::string> maskedWords; // compared without case
    bool otherTextUnmasked = false; // words not in the list mask nothing (else refused)
};

// Times without a time column: the row k is at start + k epochs.
struct TableEpochs
{
    std::int64_t startDay = 0; // days from 1970-01-01
    long startSecond = 0; // of the day
    double epochSeconds = 0;
};

struct TableShape
{
    TableDevice device = TableDevice::Plain;
    long skipLines = 0;
    std::vector<std::pair<std::string, std::string>> metadata;
    std::optional<bool> header; // the device's, overriding the option
    std::vector<std::string> columnNames; // a headerless export's
    std::string timeColumn;
    std::string dateColumn;
    std::vector<std::string> valueColumns; // the device's activity column
    std::vector<TableMask> masks;
    std::optional<TableEpochs> epochs;
    DateOrder dateOrder = DateOrder::Undecided;
    bool markerAfterCount = false; // AWD: "23 M" is a count and a marker
};

// Throws DataError naming the line when a named device's preamble does not fit.
TableShape ExamineTable(const std::string& path, const TableOptions& options);

// "actilife", "actiware", "awd", "geneactiv", "omgui", "ukbiobank" (and "auto",
// "table" for Auto and Plain); none for any other text.
std::optional<TableDevice> DeviceFromText(std::string_view text);
std::string DeviceName(TableDevice device);
// The names DeviceFromText takes, for messages: "auto, table, actilife, ...".
std::string DeviceNames();

// A header naming a time column (its letters alone, any case: "time", "date", "datetime",
// "timestamp", "clock", "hour", "hours"): the preamble's end and the reader's choice of
// columns take the same rule.
bool IsTimeColumnName(std::string_view name);

// The same text but for the case of ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

} // namespace korvel
