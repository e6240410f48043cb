#include "input/TableReader.h"

#include "input/PlainDecimal.h"
#include "input/PlainWord.h"
#include "input/QuotedText.h"
#include "input/TableByteSource.h"
#include "input/TableCell.h"
#include "input/TableChunks.h"
#include "input/TablePreamble.h"
#include "input/TableRecords.h"
#include "input/ZoneClock.h"
#include "recording/Recording.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvel {

const char* ClockName(TableClock clock)
{
    return clock == TableClock::Elapsed ? "elapsed" : "local";
}

void TableSink::rows(const TableRows& rows)
{
    std::vector<double> values(rows.columns.size());
    for (std::size_t i = 0; i < rows.count; ++i) {
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] = rows.columns[k][i];
        row(rows.elapsedHours[i], values.data());
    }
}

TableError::TableError(const std::string& reason, const std::string& file, long line, long column,
                       std::string columnName)
    : DataError(reason, file, line, 0)
    , m_column(column)
    , m_columnName(std::move(columnName))
{
}

namespace {

constexpr double SecondsPerHour = 3600;
constexpr double Missing = std::numeric_limits<double>::quiet_NaN();

// Absolute time of a row in seconds: whole seconds and the fraction of the next one.
struct Instant
{
    std::int64_t whole = 0;
    double fraction = 0;
};

// The seconds from one instant to another.
double secondsBetween(const Instant& from, const Instant& to)
{
    return static_cast<double>(to.whole - from.whole) + (to.fraction - from.fraction);
}

// A row's time: the instant, and the date and time the local clock showed.
struct RowTime
{
    Instant real;
    Instant local;
    bool hasOffset = false; // an offset from universal time is known (written or the zone's)
    std::int64_t offsetSeconds = 0;
};

std::string offsetText(std::int64_t seconds)
{
    const char sign = seconds < 0 ? '-' : '+';
    const std::int64_t minutes = (seconds < 0 ? -seconds : seconds) / 60;
    const auto two = [](std::int64_t n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    return sign + two(minutes / 60) + ":" + two(minutes % 60);
}

// The time of one record (the table, or a subject of a long table) so far.
struct RecordTime
{
    TableSubject summary;
    bool started = false;
    RowTime first;
    RowTime previous;
    double firstHours = 0; // decimal hours of the first row
    double previousElapsed = 0; // hours
    double previousSeconds = 0; // elapsed seconds of the row before
    double firstStepSeconds = 0;
    std::int64_t clockDays = 0; // days passed by a clock-only column
    double previousClock = 0; // seconds of the day of the row before, clock-only
};

// Text that would be a number with a decimal comma, in a table read without one.
bool looksLikeDecimalComma(std::string_view text)
{
    double value = 0;
    return text.find(',') != std::string_view::npos && ReadCell(text, true, value) == CellKind::Number;
}

const char* orderName(DateOrder order)
{
    return order == DateOrder::MonthDay ? "MM/DD/YYYY" : "DD/MM/YYYY";
}

enum class CandidateState
{
    Undecided,
    Values,
    Left // its first non-missing value was text
};

// A run of rows of one record within a chunk: the table's, or one subject's rows in a row.
struct ParsedRun
{
    std::size_t begin = 0; // its rows, [begin, end) of the chunk's
    std::size_t end = 0;
    std::string name; // the subject and group, with a subject column
    std::string group;
    std::uint64_t offset = 0; // of its first record
    long line = 0;
    RowTime first; // of its first and last rows, with dates
    RowTime last;
    double firstHours = 0; // decimal hours of its first row
    std::vector<long> missing; // per value candidate not left out
    std::vector<char> numbers; // per value candidate: a number came
    long masked = 0; // rows a mask made missing
    std::vector<double> prepared; // the sink's, when prepared on the reading thread
};

// The rows of a chunk (or of the rest of one) as far as they could be read alone, and
// where that stopped. Lines are those of the records read.
struct ParsedRows
{
    // The rows' figures are the first `count` of each; the arrays keep their size from one
    // chunk to the next, so that nothing is cleared or grown per row.
    std::size_t count = 0;
    // Hours since the first row of the table; with a subject column, since the first row
    // of the row's run, which is the subject's first unless the subject came before.
    std::vector<double> elapsed;
    std::vector<Instant> instants; // with a subject column: each row's time on the clock asked
    std::vector<double> hours; // likewise, decimal hours as written
    std::vector<std::vector<double>> columns; // per value candidate; NaN where missing or left out
    std::size_t runCount = 0; // the first runCount of runs
    std::vector<ParsedRun> runs;
    std::uint64_t startOffset = 0; // where the reading began
    long startLine = 0;
    bool whole = false; // every record was read
    bool toOnePass = false; // the rest of the file is for the one pass
    std::uint64_t stopOffset = 0; // the record not settled, unless whole
    long stopLine = 0;
    long endLine = 0; // the line after the last, when whole

    void reset(std::size_t candidates)
    {
        count = 0;
        runCount = 0;
        columns.resize(candidates);
        whole = toOnePass = false;
    }
    ParsedRun& addRun(std::size_t candidates)
    {
        if (runCount == runs.size())
            runs.emplace_back();
        ParsedRun& run = runs[runCount++];
        run.begin = run.end = count;
        run.missing.assign(candidates, 0);
        run.numbers.assign(candidates, 0);
        run.masked = 0;
        run.prepared.clear();
        return run;
    }
    // Room for one more row.
    void grow(bool subjects)
    {
        const std::size_t size = std::max<std::size_t>(1024, 2 * elapsed.size());
        elapsed.resize(size);
        if (subjects) {
            instants.resize(size);
            hours.resize(size);
        }
        for (std::vector<double>& column : columns)
            column.resize(size);
    }
};

// A record the one pass could refuse for its length is left to it.
constexpr std::uint64_t LongRecord = TableRecords::BufferSize - 4;

// The calendar day of a row's local clock, in days from 1970-01-01.
std::int64_t localDayOf(const RowTime& time)
{
    const std::int64_t whole = time.local.whole;
    return (whole >= 0 ? whole : whole - 86399) / 86400;
}

// The clock time of day of a row, in hours.
double clockHoursOf(const RowTime& time)
{
    return (static_cast<double>(((time.local.whole % 86400) + 86400) % 86400) + time.local.fraction)
        / SecondsPerHour;
}

// The date of the row before and its day number: most rows share it.
struct DateCache
{
    bool set = false;
    WrittenTime date;
    std::int64_t day = 0;
};

// A time written YYYY-MM-DDThh:mm:ss (or with a blank for the T) on the ISO date of
// `time`, a time read before, read into it as ScanTime reads it, without the calendar
// (the date was read before); false for any other text, which ScanTime then reads. Most
// rows of a table are such.
bool clockOnIsoDate(std::string_view text, WrittenTime& time)
{
    if (text.size() != 19 || time.date != DateStyle::Iso)
        return false;
    const char* const c = text.data();
    const auto digit
        = [c](int i) { return static_cast<unsigned>(static_cast<unsigned char>(c[i])) - unsigned{'0'}; };
    // Digits everywhere but at the separators, three words at once: bytes 0-7, 8-15, 11-18.
    constexpr std::uint64_t SeparatorsAt25 = (std::uint64_t{0x80} << 16) | (std::uint64_t{0x80} << 40);
    if (NotDigits(LoadWord(c)) != ((std::uint64_t{0x80} << 32) | (std::uint64_t{0x80} << 56))
        || NotDigits(LoadWord(c + 8)) != SeparatorsAt25 || NotDigits(LoadWord(c + 11)) != SeparatorsAt25)
        return false;
    if (c[4] != '-' || c[7] != '-' || (c[10] != 'T' && c[10] != 't' && c[10] != ' ') || c[13] != ':'
        || c[16] != ':')
        return false;
    const long year = static_cast<long>(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3));
    const int month = static_cast<int>(digit(5) * 10 + digit(6));
    const int day = static_cast<int>(digit(8) * 10 + digit(9));
    const long hour = static_cast<long>(digit(11) * 10 + digit(12));
    const long minute = static_cast<long>(digit(14) * 10 + digit(15));
    const long second = static_cast<long>(digit(17) * 10 + digit(18));
    if (year != time.year || month != time.dateFirst || day != time.dateSecond || hour > 23 || minute > 59
        || second > 59)
        return false;
    time.hasClock = true;
    time.secondOfDay = hour * 3600 + minute * 60 + second;
    time.fraction = 0;
    time.hasOffset = false;
    time.offsetSeconds = 0;
    return true;
}

// What a chunk's reading needs of the first row, fixed before the threads start.
struct ChunkStart
{
    RowTime first;
    double firstHours = 0;
    std::vector<CandidateState> state; // as the first row left it
};

// A file's shape: a stream (standard input) cannot be read twice, so it is a plain
// table, its preamble's lines passed over when they are given.
TableShape shapeOf(const std::string& path, const TableOptions& options)
{
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec))
        return ExamineTable(path, options);
    if (options.device != TableDevice::Auto && options.device != TableDevice::Plain)
        throw DataError("a device export is read from a file, not from a stream", path, 0, 0);
    TableShape shape;
    shape.skipLines = options.skipLines.value_or(0);
    return shape;
}

// The options as the device's export needs them: what the caller gave wins.
TableOptions withShape(TableOptions options, const TableShape& shape)
{
    if (shape.header)
        options.header = *shape.header;
    if (options.timeColumn.empty() && options.dateColumn.empty()) {
        options.timeColumn = shape.timeColumn;
        options.dateColumn = shape.dateColumn;
    }
    if (options.valueColumns.empty())
        options.valueColumns = shape.valueColumns;
    if (options.dateOrder == DateOrder::Undecided)
        options.dateOrder = shape.dateOrder;
    return options;
}

class TableReading
{
public:
    TableReading(const std::string& path, const TableOptions& options, TableSink& sink)
        : m_path(path)
        , m_shape(shapeOf(path, options))
        , m_options(withShape(options, m_shape))
        , m_sink(sink)
        , m_records(path)
    {
        m_records.passOver(m_shape.skipLines);
        m_masks = m_shape.masks;
        for (const std::string& column : options.maskColumns)
            m_masks.push_back({column, {}, false});
    }

    TableSummary run();

private:
    long resolveColumn(const std::string& wanted, const char* what) const;
    void chooseTimeColumns(const std::vector<TableField>& firstRow);
    void chooseValueColumns();
    void chooseMasks();
    bool isMasked(const std::vector<TableField>& fields) const;
    const std::vector<TableField>& withMarker(const std::vector<TableField>& fields);
    void decideDateOrder(long headerLine);
    void takeRow(const std::vector<TableField>& fields);
    void readRows();
    unsigned chunkThreads(std::uint64_t size) const;
    void readInChunks(unsigned threads, std::uint64_t size);
    void onePassFrom(std::uint64_t offset, long line);
    void onePassOn(std::uint64_t offset);
    bool quickTime(const std::vector<TableField>& fields, DateCache& cache, RowTime& time,
                   double& hours) const;
    bool quickTimeOf(std::string_view text, DateCache& cache, RowTime& time, double& hours) const;
    bool settleTime(const WrittenTime& time, DateCache& cache, RowTime& row) const;
    std::vector<int> plainRoles(const std::vector<CandidateState>& state) const;
    bool readPlainRecord(TableRecords& records, const std::vector<int>& roles, DateCache& cache,
                         RowTime& time, double& hours, std::vector<double>& values) const;
    double hoursSince(const RowTime& first, double firstHours, const Instant& instant, double hours) const;
    std::optional<std::size_t> readMasks(const std::vector<TableField>& fields, bool& masked) const;
    void prepareRuns(ParsedRows& parsed) const;
    RecordTime* knownRecord(std::string_view name);
    void parseRows(TableRecords& records, std::size_t size, const ChunkStart& start,
                   const std::vector<CandidateState>& state, ParsedRows& parsed) const;
    void joinRows(ParsedRows& parsed);
    bool joinChunk(TableChunk& chunk, ParsedRows& parsed, const ChunkStart& start, long& line);
    void expectRows(const TableChunk& first, const ParsedRows& parsed, std::uint64_t size);
    void nameLeftOut();
    double elapsedHours(const std::vector<TableField>& fields, RecordTime& record);
    RowTime timeOf(const std::vector<TableField>& fields, RecordTime& record);
    RecordTime& recordOf(const std::vector<TableField>& fields);
    std::string writtenTime(const std::vector<TableField>& fields) const;
    std::string columnLabel(long column) const;
    std::string decimalCommaHint(std::string_view text) const
    {
        return !m_options.decimalComma && looksLikeDecimalComma(text)
            ? " (a decimal comma needs the decimal-comma option)"
            : "";
    }
    [[noreturn]] void failField(const std::string& reason, long line, long column) const;
    [[noreturn]] void failLine(const std::string& reason, long line) const;

    const std::string& m_path;
    const TableShape m_shape;
    const TableOptions m_options;
    std::vector<TableMask> m_masks;
    std::vector<long> m_maskColumns; // 1-based, one per mask
    std::vector<TableField> m_split; // an AWD row of a count and its marker
    TableSink& m_sink;
    TableRecords m_records;
    TableRecords* m_at = &m_records; // the records whose record is being taken
    TableSummary m_summary;
    std::size_t m_fieldCount = 0;
    std::vector<bool> m_unnamed; // per column: its header field is empty
    long m_headerLine = 0;
    std::vector<bool> m_explicitValue; // per candidate: named by the caller
    std::vector<CandidateState> m_state;
    std::vector<double> m_values;
    std::string m_firstLeftOut; // the first candidate left out, with its text
    std::vector<std::pair<std::size_t, std::string>> m_leftText; // candidates left for text, and why

    // Time of the rows read so far.
    DateOrder m_order = DateOrder::Undecided;
    bool m_firstRow = true;
    bool m_offsets = false;
    WrittenTime m_lastDate; // the last date resolved, and its day number
    std::int64_t m_lastDay = 0;
    std::optional<ZoneClock> m_zone;
    // The records: one, or one per subject in the order first seen.
    long m_subjectColumn = 0; // 1-based; 0 without subjects
    long m_groupColumn = 0;
    std::vector<RecordTime> m_recordTimes;
    std::unordered_map<std::string, std::size_t> m_subjectIndex;
    std::size_t m_currentRecord = 0;
};

std::string TableReading::columnLabel(long column) const
{
    if (!m_options.header && m_shape.columnNames.empty())
        return "column " + std::to_string(column);
    return "column " + QuotedText(m_summary.layout.columns[static_cast<std::size_t>(column - 1)].name);
}

void TableReading::failField(const std::string& reason, long line, long column) const
{
    throw TableError(columnLabel(column) + ": " + reason, m_path, line, column,
                     m_summary.layout.columns[static_cast<std::size_t>(column - 1)].name);
}

void TableReading::failLine(const std::string& reason, long line) const
{
    throw DataError(reason, m_path, line, 0);
}

long TableReading::resolveColumn(const std::string& wanted, const char* what) const
{
    const auto& columns = m_summary.layout.columns;
    for (const TableColumn& column : columns)
        if (column.name == wanted)
            return column.number;
    if (!wanted.empty()
        && std::all_of(wanted.begin(), wanted.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const long number = wanted.size() <= 9 ? std::stol(wanted) : 0;
        if (number >= 1 && number <= static_cast<long>(columns.size()))
            return number;
    }
    for (const TableColumn& column : columns)
        if (EqualsIgnoringCase(column.name, wanted))
            return column.number;
    failLine(std::string(what) + ": no column " + QuotedText(wanted) + " among the "
                 + std::to_string(columns.size()) + " columns",
             m_headerLine);
}

void TableReading::chooseTimeColumns(const std::vector<TableField>& firstRow)
{
    TableLayout& layout = m_summary.layout;
    const auto scanned = [&](long column, WrittenTime& time) {
        return ScanTime(firstRow[static_cast<std::size_t>(column - 1)].text, time);
    };
    WrittenTime time;
    if (!m_options.timeColumn.empty() || !m_options.dateColumn.empty()) {
        const bool both = !m_options.timeColumn.empty() && !m_options.dateColumn.empty();
        if (both) {
            layout.dateColumn = resolveColumn(m_options.dateColumn, "date column");
            layout.timeColumn = resolveColumn(m_options.timeColumn, "time column");
            if (layout.dateColumn == layout.timeColumn)
                failLine("the date and time columns are the same column", m_headerLine);
        } else {
            layout.timeColumn = m_options.timeColumn.empty()
                ? resolveColumn(m_options.dateColumn, "date column")
                : resolveColumn(m_options.timeColumn, "time column");
        }
    } else {
        // The first column named for time or holding a time; a date alone pairs with
        // a clock alone in another such column.
        std::vector<long> dates;
        std::vector<long> clocks;
        for (const TableColumn& column : layout.columns) {
            const bool holdsTime = scanned(column.number, time);
            if (holdsTime && time.date != DateStyle::None && !time.hasClock)
                dates.push_back(column.number);
            else if (holdsTime && time.date == DateStyle::None)
                clocks.push_back(column.number);
            if (layout.timeColumn == 0 && (holdsTime || (m_options.header && IsTimeColumnName(column.name))))
                layout.timeColumn = column.number;
        }
        if (layout.timeColumn == 0)
            failLine(
                "no time column: no header names time, date, datetime, timestamp, clock or hours, and no "
                "value of the first row is a date or clock time",
                m_records.line());
        if (!dates.empty() && !clocks.empty()
            && (layout.timeColumn == dates.front() || layout.timeColumn == clocks.front())) {
            layout.dateColumn = dates.front();
            layout.timeColumn = clocks.front();
        }
    }

    const long firstLine = m_records.line();
    if (layout.dateColumn != 0) {
        if (!scanned(layout.dateColumn, time) || time.date == DateStyle::None || time.hasClock)
            failField(QuotedText(firstRow[static_cast<std::size_t>(layout.dateColumn - 1)].text)
                          + " is not a date",
                      firstLine, layout.dateColumn);
        if (!scanned(layout.timeColumn, time) || time.date != DateStyle::None)
            failField(QuotedText(firstRow[static_cast<std::size_t>(layout.timeColumn - 1)].text)
                          + " is not a clock time",
                      firstLine, layout.timeColumn);
        layout.form = TableTimeForm::DateAndClock;
        return;
    }
    if (scanned(layout.timeColumn, time)) {
        layout.form = time.date == DateStyle::None ? TableTimeForm::ClockOnly
            : time.hasClock                        ? TableTimeForm::DateAndClock
                                                   : TableTimeForm::DateOnly;
        return;
    }
    double hours = 0;
    if (ReadCell(firstRow[static_cast<std::size_t>(layout.timeColumn - 1)].text, m_options.decimalComma,
                 hours)
        == CellKind::Number) {
        layout.form = TableTimeForm::DecimalHours;
        return;
    }
    failField(QuotedText(firstRow[static_cast<std::size_t>(layout.timeColumn - 1)].text) + " is not a time",
              firstLine, layout.timeColumn);
}

void TableReading::chooseValueColumns()
{
    TableLayout& layout = m_summary.layout;
    // The subject and group columns are no values either.
    const auto isTime = [&](long column) {
        return column == layout.timeColumn || column == layout.dateColumn || column == m_subjectColumn
            || column == m_groupColumn;
    };
    if (m_options.valueColumns.empty()) {
        // A column without a name in the header holds row numbers (R and pandas write them).
        // Nor is a mask column a value column: its flags are not data.
        for (const TableColumn& column : layout.columns)
            if (!isTime(column.number) && !m_unnamed[static_cast<std::size_t>(column.number - 1)]
                && std::find(m_maskColumns.begin(), m_maskColumns.end(), column.number)
                    == m_maskColumns.end())
                layout.valueCandidates.push_back(column.number);
    } else {
        for (const std::string& wanted : m_options.valueColumns) {
            const long column = resolveColumn(wanted, "value column");
            if (isTime(column))
                failLine("value column " + QuotedText(wanted)
                             + (column == m_subjectColumn || column == m_groupColumn
                                    ? " is the subject or group column"
                                    : " is the time column"),
                         m_headerLine);
            layout.valueCandidates.push_back(column);
        }
    }
    if (layout.valueCandidates.empty())
        failLine("no value column: the table holds only its time", m_headerLine);
    const std::size_t n = layout.valueCandidates.size();
    m_explicitValue.assign(n, !m_options.valueColumns.empty());
    m_state.assign(n, m_options.valueColumns.empty() ? CandidateState::Undecided : CandidateState::Values);
    m_values.assign(n, Missing);
    m_summary.missing.assign(n, 0);
}

void TableReading::chooseMasks()
{
    const TableLayout& layout = m_summary.layout;
    for (const TableMask& mask : m_masks) {
        const long column = resolveColumn(mask.column, "mask column");
        if (column == layout.timeColumn || column == layout.dateColumn)
            failLine("mask column " + QuotedText(mask.column) + " is the time column", m_headerLine);
        m_maskColumns.push_back(column);
    }
}

// Whether a row's flags mask it, in `masked`; the first mask whose field is not a flag,
// when one is not.
std::optional<std::size_t> TableReading::readMasks(const std::vector<TableField>& fields, bool& masked) const
{
    masked = false;
    for (std::size_t i = 0; i < m_masks.size(); ++i) {
        const TableField& field = fields[static_cast<std::size_t>(m_maskColumns[i] - 1)];
        double flag = 0;
        switch (ReadCell(field.text, m_options.decimalComma, flag)) {
        case CellKind::Number:
            masked = masked || flag != 0;
            break;
        case CellKind::Missing:
            break;
        case CellKind::OutOfRange:
        case CellKind::Text: {
            const TableMask& mask = m_masks[i];
            const bool word
                = std::any_of(mask.maskedWords.begin(), mask.maskedWords.end(),
                              [&](const std::string& w) { return EqualsIgnoringCase(w, field.text); });
            if (!word && !mask.otherTextUnmasked)
                return i;
            masked = masked || word;
        }
        }
    }
    return std::nullopt;
}

bool TableReading::isMasked(const std::vector<TableField>& fields) const
{
    bool masked = false;
    if (const std::optional<std::size_t> bad = readMasks(fields, masked)) {
        const TableField& field = fields[static_cast<std::size_t>(m_maskColumns[*bad] - 1)];
        failField(QuotedText(field.text) + " is not a mask flag (a number: non-zero masks the row)",
                  field.line, m_maskColumns[*bad]);
    }
    return masked;
}

// An AWD row: a count, then an optional marker after blanks or a comma.
const std::vector<TableField>& TableReading::withMarker(const std::vector<TableField>& fields)
{
    if (!m_shape.markerAfterCount || fields.size() >= m_fieldCount)
        return fields;
    m_split = fields;
    if (m_split.size() == 1) {
        const std::string_view text = m_split.front().text;
        const std::size_t blank = text.find_first_of(" \t");
        if (blank != std::string_view::npos) {
            TableField marker = m_split.front();
            marker.text = text.substr(text.find_first_not_of(" \t", blank));
            m_split.front().text = text.substr(0, blank);
            m_split.push_back(marker);
        }
    }
    while (m_split.size() < m_fieldCount) {
        TableField empty = m_split.back();
        empty.text = {};
        m_split.push_back(empty);
    }
    return m_split;
}

// A first pass over the date column alone, until one order is ruled out: the dates
// of a day-first file show a day above 12 within the first two weeks.
void TableReading::decideDateOrder(long headerLine)
{
    const TableLayout& layout = m_summary.layout;
    const long column = layout.dateColumn != 0 ? layout.dateColumn : layout.timeColumn;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_path, ec))
        failLine("slash dates in a stream: the date order must be given, as it cannot be found in one pass",
                 0);
    TableRecords records(m_path);
    records.passOver(m_shape.skipLines);
    records.setDelimiter(layout.delimiter);
    bool dayMonth = true;
    bool monthDay = true;
    while (dayMonth && monthDay && records.next()) {
        if (records.line() <= headerLine || records.fields().size() < static_cast<std::size_t>(column))
            continue;
        WrittenTime time;
        std::int64_t day = 0;
        if (!ScanTime(records.fields()[static_cast<std::size_t>(column - 1)].text, time)
            || time.date != DateStyle::Slash)
            continue; // the reading pass names what is wrong with it
        dayMonth = ResolveDate(time, DateOrder::DayMonth, day);
        monthDay = ResolveDate(time, DateOrder::MonthDay, day);
        if (!dayMonth && !monthDay)
            failField(QuotedText(records.fields()[static_cast<std::size_t>(column - 1)].text)
                          + " is not a date in either order, DD/MM/YYYY or MM/DD/YYYY",
                      records.line(), column);
    }
    if (dayMonth && monthDay)
        failLine("every date fits both DD/MM/YYYY and MM/DD/YYYY: the date order must be given", 0);
    m_order = dayMonth ? DateOrder::DayMonth : DateOrder::MonthDay;
}

RowTime TableReading::timeOf(const std::vector<TableField>& fields, RecordTime& record)
{
    const TableLayout& layout = m_summary.layout;
    const long line = m_at->line();
    const TableField& timeField = fields[static_cast<std::size_t>(layout.timeColumn - 1)];
    WrittenTime time;
    WrittenTime clock;
    const bool scanned = ScanTime(timeField.text, time);
    if (layout.dateColumn != 0) {
        const TableField& dateField = fields[static_cast<std::size_t>(layout.dateColumn - 1)];
        if (!scanned || time.date != DateStyle::None)
            failField(QuotedText(timeField.text) + " is not a clock time", line, layout.timeColumn);
        clock = time;
        if (!ScanTime(dateField.text, time) || time.date == DateStyle::None || time.hasClock)
            failField(QuotedText(dateField.text) + " is not a date", line, layout.dateColumn);
        time.hasClock = true;
        time.secondOfDay = clock.secondOfDay;
        time.fraction = clock.fraction;
        time.hasOffset = clock.hasOffset;
        time.offsetSeconds = clock.offsetSeconds;
    } else if (!scanned) {
        failField(QuotedText(timeField.text) + " is not a time", line, layout.timeColumn);
    } else if ((time.date == DateStyle::None) != (layout.form == TableTimeForm::ClockOnly)) {
        failField(QuotedText(timeField.text)
                      + (time.date == DateStyle::None ? " has no date, unlike the first row"
                                                      : " has a date, unlike the first row"),
                  line, layout.timeColumn);
    }
    const long dateColumn = layout.dateColumn != 0 ? layout.dateColumn : layout.timeColumn;

    std::int64_t day = 0;
    if (layout.form == TableTimeForm::ClockOnly) {
        const double clockSeconds = static_cast<double>(time.secondOfDay) + time.fraction;
        if (record.started && clockSeconds < record.previousClock)
            ++record.clockDays;
        record.previousClock = clockSeconds;
        day = record.clockDays;
    } else if (time.date == m_lastDate.date && time.year == m_lastDate.year
               && time.dateFirst == m_lastDate.dateFirst && time.dateSecond == m_lastDate.dateSecond) {
        day = m_lastDay; // most rows share the date of the row before
    } else if (ResolveDate(time, m_order, day)) {
        m_lastDate = time;
        m_lastDay = day;
    } else {
        const TableField& field = fields[static_cast<std::size_t>(dateColumn - 1)];
        failField(QuotedText(field.text) + " is not a date"
                      + (time.date == DateStyle::Slash ? std::string(" read as ") + orderName(m_order) : ""),
                  line, dateColumn);
    }
    if (m_firstRow)
        m_offsets = time.hasOffset;
    else if (time.hasOffset != m_offsets)
        failField(QuotedText(timeField.text)
                      + (m_offsets ? " has no offset from universal time, unlike the first row"
                                   : " has an offset from universal time, unlike the first row"),
                  line, layout.timeColumn);
    const std::int64_t written = day * 86400 + time.secondOfDay;
    RowTime row;
    row.real.fraction = row.local.fraction = time.fraction;
    row.hasOffset = time.hasOffset;
    row.offsetSeconds = time.offsetSeconds;
    row.real.whole = written - time.offsetSeconds;
    row.local.whole = written;
    if (m_zone && layout.form != TableTimeForm::ClockOnly) {
        if (time.hasOffset) {
            row.local.whole = m_zone->civilOf(row.real.whole);
        } else {
            const ZoneLookup found = m_zone->instantOf(written);
            if (found.kind == ZoneLookup::Kind::Skipped)
                failField(QuotedText(writtenTime(fields)) + " is no time in " + m_zone->name()
                              + ": the clocks went forward over it",
                          line, layout.timeColumn);
            // The repeated hour in order: its first reading, unless the row before is
            // already at or past it.
            row.real.whole = found.earlier;
            if (found.kind == ZoneLookup::Kind::Repeated && record.started
                && secondsBetween(record.previous.real, Instant{found.earlier, time.fraction}) <= 0)
                row.real.whole = found.later;
            row.hasOffset = true;
        }
        row.offsetSeconds = row.local.whole - row.real.whole;
    }
    return row;
}

std::string TableReading::writtenTime(const std::vector<TableField>& fields) const
{
    const TableLayout& layout = m_summary.layout;
    std::string written(fields[static_cast<std::size_t>(layout.timeColumn - 1)].text);
    if (layout.dateColumn != 0)
        written = std::string(fields[static_cast<std::size_t>(layout.dateColumn - 1)].text) + " " + written;
    return written;
}

RecordTime& TableReading::recordOf(const std::vector<TableField>& fields)
{
    if (m_subjectColumn == 0) {
        if (m_recordTimes.empty())
            m_recordTimes.emplace_back();
        return m_recordTimes.front();
    }
    const std::string_view nameText = fields[static_cast<std::size_t>(m_subjectColumn - 1)].text;
    const std::string_view groupText
        = m_groupColumn == 0 ? std::string_view() : fields[static_cast<std::size_t>(m_groupColumn - 1)].text;
    // Most rows are the row before's subject's: no lookup then.
    if (!m_recordTimes.empty()) {
        RecordTime& current = m_recordTimes[m_currentRecord];
        if (current.summary.name == nameText && current.summary.group == groupText)
            return current;
    }
    const std::string name(nameText);
    const std::string group(groupText);
    if (name.empty())
        failField("no subject", m_at->line(), m_subjectColumn);
    const auto [at, added] = m_subjectIndex.try_emplace(name, m_recordTimes.size());
    if (added) {
        m_recordTimes.emplace_back();
        m_recordTimes.back().summary.name = name;
        m_recordTimes.back().summary.group = group;
        m_recordTimes.back().summary.missing.assign(m_summary.layout.valueCandidates.size(), 0);
    }
    RecordTime& record = m_recordTimes[at->second];
    if (record.summary.group != group)
        failField("subject " + QuotedText(name) + " is in group " + QuotedText(group) + " here and in group "
                      + QuotedText(record.summary.group) + " before",
                  m_at->line(), m_groupColumn);
    m_currentRecord = at->second;
    return record;
}

// Hours since the record's first row on the clock asked for; the row's real time is
// checked to be later than the row before's.
double TableReading::elapsedHours(const std::vector<TableField>& fields, RecordTime& record)
{
    const TableLayout& layout = m_summary.layout;
    const long line = m_at->line();
    if (layout.form == TableTimeForm::Epochs) {
        if (!record.started) {
            record.summary.firstClockHours = layout.firstClockHours;
            record.summary.firstDay = m_shape.epochs->startDay;
        }
        return static_cast<double>(record.summary.rows) * m_shape.epochs->epochSeconds / SecondsPerHour;
    }
    if (layout.form == TableTimeForm::DecimalHours) {
        const TableField& field = fields[static_cast<std::size_t>(layout.timeColumn - 1)];
        double hours = 0;
        if (ReadCell(field.text, m_options.decimalComma, hours) != CellKind::Number || !std::isfinite(hours))
            failField(QuotedText(field.text) + " is not a time in hours", line, layout.timeColumn);
        if (!record.started) {
            record.firstHours = hours;
            record.summary.firstClockHours = ClockTimeOfDay(hours);
        }
        const double elapsed = hours - record.firstHours;
        if (record.started && !(elapsed > record.previousElapsed))
            failLine("time " + QuotedText(field.text) + " is not later than the one before", line);
        return elapsed;
    }
    const RowTime time = timeOf(fields, record);
    if (!record.started) {
        record.first = time;
        record.summary.firstClockHours = clockHoursOf(time);
        // Clock times alone count their days from 0: no calendar date.
        if (layout.form != TableTimeForm::ClockOnly)
            record.summary.firstDay = localDayOf(time);
    } else {
        const double back = secondsBetween(record.previous.real, time.real);
        if (!(back > 0)) {
            std::string reason = "time " + QuotedText(writtenTime(fields))
                + " is not later than the one before"
                + (record.summary.name.empty() ? std::string()
                                               : " of subject " + QuotedText(record.summary.name));
            if (!m_zone && !time.hasOffset && layout.form != TableTimeForm::ClockOnly
                && back >= -SecondsPerHour)
                reason += " (if the clocks went back an hour here, give the time zone, --timezone Area/City,"
                          " to read the repeated hour)";
            failLine(reason, line);
        }
        if (time.hasOffset && record.previous.hasOffset
            && time.offsetSeconds != record.previous.offsetSeconds)
            (record.summary.name.empty() ? m_summary.notices : record.summary.notices)
                .push_back("line " + std::to_string(line) + ": "
                           + (record.summary.name.empty()
                                  ? std::string()
                                  : "subject " + QuotedText(record.summary.name) + ": ")
                           + "the offset from universal time changes from "
                           + offsetText(record.previous.offsetSeconds) + " to "
                           + offsetText(time.offsetSeconds) + " (" + ClockName(m_options.clock) + " clock)");
    }
    record.previous = time;
    const double seconds = m_options.clock == TableClock::Local
        ? secondsBetween(record.first.local, time.local)
        : secondsBetween(record.first.real, time.real);
    return seconds / SecondsPerHour;
}

void TableReading::takeRow(const std::vector<TableField>& rowFields)
{
    const std::vector<TableField>& fields = withMarker(rowFields);
    const long line = m_at->line();
    if (fields.size() != m_fieldCount)
        failLine(std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") + " where "
                     + (m_options.header ? "the header has " : "the first row has ")
                     + std::to_string(m_fieldCount),
                 line);
    const std::size_t before = m_currentRecord;
    RecordTime& record = recordOf(fields);
    TableSubject& subject = record.summary;
    const double elapsed = elapsedHours(fields, record);
    const double seconds = elapsed * SecondsPerHour;
    if (record.started) {
        const double step = seconds - record.previousSeconds;
        if (subject.rows == 1) {
            record.firstStepSeconds = step;
            subject.firstStepHours = elapsed;
        } else if (subject.firstUnevenRow < 0 && std::abs(step - record.firstStepSeconds) > 1.0) {
            subject.firstUnevenRow = subject.rows;
        }
    }
    record.previousElapsed = elapsed;
    record.previousSeconds = seconds;
    if (subject.missing.empty())
        subject.missing.assign(m_summary.layout.valueCandidates.size(), 0);

    const std::vector<long>& candidates = m_summary.layout.valueCandidates;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        double& value = m_values[k];
        value = Missing;
        if (m_state[k] == CandidateState::Left)
            continue;
        const TableField& field = fields[static_cast<std::size_t>(candidates[k] - 1)];
        switch (ReadCell(field.text, m_options.decimalComma, value)) {
        case CellKind::Number:
            m_state[k] = CandidateState::Values;
            break;
        case CellKind::Missing:
            value = Missing;
            ++m_summary.missing[k];
            ++subject.missing[k];
            break;
        case CellKind::OutOfRange:
            failField(QuotedText(field.text) + " is out of range", field.line, candidates[k]);
        case CellKind::Text:
            value = Missing;
            if (m_state[k] == CandidateState::Undecided) {
                m_state[k] = CandidateState::Left;
                m_leftText.emplace_back(k,
                                        "line " + std::to_string(field.line) + ": " + QuotedText(field.text)
                                            + " is not a number" + decimalCommaHint(field.text));
                if (m_firstLeftOut.empty())
                    m_firstLeftOut = columnLabel(candidates[k]) + " holds " + QuotedText(field.text)
                        + ", which is not a number" + decimalCommaHint(field.text);
                break;
            }
            failField(QuotedText(field.text) + " is not a number" + decimalCommaHint(field.text), field.line,
                      candidates[k]);
        }
    }
    if (!m_masks.empty() && isMasked(fields)) {
        ++m_summary.maskedRows;
        for (std::size_t k = 0; k < candidates.size(); ++k)
            if (!std::isnan(m_values[k])) {
                m_values[k] = Missing;
                ++m_summary.missing[k];
                ++subject.missing[k];
            }
    }
    if (m_firstRow) {
        m_summary.layout.firstClockHours = subject.firstClockHours;
        m_summary.layout.firstDay = subject.firstDay;
        m_sink.begin(m_summary.layout);
    }
    if (m_subjectColumn != 0 && (m_firstRow || before != m_currentRecord || !record.started)) {
        TableLayout layout = m_summary.layout;
        layout.firstClockHours = subject.firstClockHours;
        layout.firstDay = subject.firstDay;
        m_sink.subject(m_currentRecord, layout);
    }
    m_sink.row(elapsed, m_values.data());
    m_firstRow = false;
    record.started = true;
    ++subject.rows;
    ++m_summary.rows;
}

// The time of a row after the first of a table timed by dates (as timeOf reads it) or by
// decimal hours (as elapsedHours reads them), without their messages: false for anything
// they would refuse (the one pass then names it).
bool TableReading::quickTime(const std::vector<TableField>& fields, DateCache& cache, RowTime& row,
                             double& hours) const
{
    const TableLayout& layout = m_summary.layout;
    const TableField& timeField = fields[static_cast<std::size_t>(layout.timeColumn - 1)];
    if (layout.dateColumn == 0)
        return quickTimeOf(timeField.text, cache, row, hours);
    WrittenTime time;
    const bool scanned = ScanTime(timeField.text, time);
    const WrittenTime clock = time;
    if (!scanned || clock.date != DateStyle::None
        || !ScanTime(fields[static_cast<std::size_t>(layout.dateColumn - 1)].text, time)
        || time.date == DateStyle::None || time.hasClock)
        return false;
    time.hasClock = true;
    time.secondOfDay = clock.secondOfDay;
    time.fraction = clock.fraction;
    time.hasOffset = clock.hasOffset;
    time.offsetSeconds = clock.offsetSeconds;
    return settleTime(time, cache, row);
}

// quickTime of a table whose time is in one column, that column's text.
bool TableReading::quickTimeOf(std::string_view text, DateCache& cache, RowTime& row, double& hours) const
{
    if (m_summary.layout.form == TableTimeForm::DecimalHours)
        return ReadCell(text, m_options.decimalComma, hours) == CellKind::Number && std::isfinite(hours);
    if (cache.set) {
        WrittenTime time = cache.date;
        if (clockOnIsoDate(text, time))
            return settleTime(time, cache, row);
    }
    WrittenTime time;
    if (!ScanTime(text, time) || time.date == DateStyle::None)
        return false;
    return settleTime(time, cache, row);
}

// The row's time of a time as written, its date's day number taken from the cache when
// the row before had the same date.
bool TableReading::settleTime(const WrittenTime& time, DateCache& cache, RowTime& row) const
{
    std::int64_t day = 0;
    if (cache.set && time.date == cache.date.date && time.year == cache.date.year
        && time.dateFirst == cache.date.dateFirst && time.dateSecond == cache.date.dateSecond) {
        day = cache.day;
    } else if (ResolveDate(time, m_order, day)) {
        cache = {true, time, day};
    } else {
        return false;
    }
    if (time.hasOffset != m_offsets)
        return false;
    const std::int64_t written = day * 86400 + time.secondOfDay;
    row.real.fraction = row.local.fraction = time.fraction;
    row.hasOffset = time.hasOffset;
    row.offsetSeconds = time.offsetSeconds;
    row.real.whole = written - time.offsetSeconds;
    row.local.whole = written;
    if (m_zone) {
        if (time.hasOffset) {
            row.local.whole = m_zone->civilOf(row.real.whole);
        } else {
            // The hour the clocks skip is refused, and the one they repeat read by the row
            // before: both are the one pass's.
            const ZoneLookup found = m_zone->instantOf(written);
            if (found.kind != ZoneLookup::Kind::Unique)
                return false;
            row.real.whole = found.earlier;
            row.hasOffset = true;
        }
        row.offsetSeconds = row.local.whole - row.real.whole;
    }
    return true;
}

// The hours from a record's first row to a row, as elapsedHours counts them.
double TableReading::hoursSince(const RowTime& first, double firstHours, const Instant& instant,
                                double hours) const
{
    if (m_summary.layout.form == TableTimeForm::DecimalHours)
        return hours - firstHours;
    const Instant& from = m_options.clock == TableClock::Local ? first.local : first.real;
    return secondsBetween(from, instant) / SecondsPerHour;
}

// Bit i set when byte i of the 64 from p ends a field (the delimiter, LF, or a CR, which
// a plain record holds only before its LF) or is not taken in a plain record (a quote).
struct FieldMarks
{
    std::uint64_t ends = 0;
    std::uint64_t refused = 0;

    static FieldMarks of(const char* p, char delimiter)
    {
        FieldMarks marks;
#if defined(__SSE2__)
        const __m128i delimiters = _mm_set1_epi8(delimiter);
        const __m128i feeds = _mm_set1_epi8('\n');
        const __m128i returns = _mm_set1_epi8('\r');
        const __m128i quotes = _mm_set1_epi8('"');
        for (int k = 0; k < 4; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const auto bits = [&bytes](__m128i a) {
                return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, a)))};
            };
            marks.ends |= (bits(delimiters) | bits(feeds) | bits(returns)) << (16 * k);
            marks.refused |= bits(quotes) << (16 * k);
        }
#else
        for (int i = 0; i < 64; ++i) {
            marks.ends |= std::uint64_t{p[i] == delimiter || p[i] == '\n' || p[i] == '\r'} << i;
            marks.refused |= std::uint64_t{p[i] == '"'} << i;
        }
#endif
        return marks;
    }
};

// Per column of a record, how readPlainRecord reads it: a value candidate's index, or
// one of these. Empty when the table's rows are not read that way: with subjects or
// masks, a date column apart, epochs, or a column read twice (and, as guards, what the
// reader refuses before: a decimal comma that is also the delimiter, a time column out
// of the record).
constexpr int PlainPassed = -1; // passed over: neither the time nor a value read
constexpr int PlainTime = -2;

std::vector<int> TableReading::plainRoles(const std::vector<CandidateState>& state) const
{
    const TableLayout& layout = m_summary.layout;
    const char point = m_options.decimalComma ? ',' : '.';
    if (m_subjectColumn != 0 || !m_masks.empty() || layout.dateColumn != 0
        || layout.form == TableTimeForm::Epochs || point == layout.delimiter || layout.timeColumn < 1
        || static_cast<std::size_t>(layout.timeColumn) > m_fieldCount)
        return {};
    std::vector<int> roles(m_fieldCount, PlainPassed);
    roles[static_cast<std::size_t>(layout.timeColumn - 1)] = PlainTime;
    for (std::size_t k = 0; k < layout.valueCandidates.size(); ++k) {
        if (state[k] == CandidateState::Left)
            continue;
        const long column = layout.valueCandidates[k];
        if (column < 1 || static_cast<std::size_t>(column) > m_fieldCount
            || roles[static_cast<std::size_t>(column - 1)] != PlainPassed)
            return {};
        roles[static_cast<std::size_t>(column - 1)] = static_cast<int>(k);
    }
    return roles;
}

// The next record read, when it is plain (TableRecords::plainBytes), in one walk: split at
// the delimiters, its time read from its field, each value read as a plain decimal up to
// the delimiter, as parseRows reads it through the fields. False, nothing moved, for any
// other record, or one whose time or values are not read so (a missing value, text, a
// time the quick reading refuses): parseRows then reads it through the fields.
bool TableReading::readPlainRecord(TableRecords& records, const std::vector<int>& roles, DateCache& cache,
                                   RowTime& time, double& hours, std::vector<double>& values) const
{
    const char* first = nullptr;
    const char* last = nullptr;
    if (!records.plainBytes(first, last))
        return false;
    const char delimiter = m_summary.layout.delimiter;
    const char point = m_options.decimalComma ? ',' : '.';
    const bool tabIsBlank = delimiter != '\t';
    const auto isBlank = [tabIsBlank](char c) { return c == ' ' || (c == '\t' && tabIsBlank); };
    // The fields' ends are found ahead, 64 bytes at a time where the bytes allow, so that
    // the reading of one field does not wait for that of the one before.
    FieldMarks marks;
    const char* base = nullptr; // where marks start
    const auto fieldEnd = [&](const char* from) -> const char* {
        if (marks.ends == 0) {
            if (last - from < 64) {
                const char* q = from;
                while (q != last && *q != delimiter && *q != '\n' && *q != '"' && *q != '\r')
                    ++q;
                return q != last && *q != '"' ? q : nullptr;
            }
            base = from;
            marks = FieldMarks::of(from, delimiter);
            if (marks.ends == 0)
                return nullptr; // a field of 64 bytes or more
        }
        const int end = std::countr_zero(marks.ends);
        marks.ends &= marks.ends - 1;
        // The fields before were free of quotes and CRs.
        return (marks.refused & ((std::uint64_t{1} << end) - 1)) == 0 ? base + end : nullptr;
    };
    const char* p = first;
    const char* next = nullptr; // after the record's line break
    for (std::size_t c = 0; c < roles.size(); ++c) {
        const char* const end = fieldEnd(p);
        if (end == nullptr)
            return false;
        if (c + 1 < roles.size()) {
            if (*end != delimiter)
                return false;
        } else if (*end == '\n') {
            next = end + 1;
        } else if (*end == '\r' && end + 1 != last && end[1] == '\n') {
            next = end + 2;
        } else {
            return false;
        }
        const int role = roles[c];
        if (role >= 0) {
            double& value = values[static_cast<std::size_t>(role)];
            if (ReadShortDecimal(p, last, point, value) != end) {
                // Any other cell (missing, a long number) as the fields' reading takes it.
                if (p != end && (isBlank(*p) || isBlank(end[-1])))
                    return false;
                const CellKind kind = ReadCell(std::string_view(p, static_cast<std::size_t>(end - p)),
                                               m_options.decimalComma, value);
                if (kind == CellKind::Missing)
                    value = Missing;
                else if (kind != CellKind::Number)
                    return false;
            }
        } else if ((p != end && (isBlank(*p) || isBlank(end[-1])))
                   || (role == PlainTime
                       && !quickTimeOf(std::string_view(p, static_cast<std::size_t>(end - p)), cache, time,
                                       hours))) {
            return false;
        }
        p = end + 1;
    }
    if (static_cast<std::uint64_t>(next - first) >= LongRecord)
        return false; // left to the one pass
    records.passPlain(next);
    return true;
}

// Reads records on from where `records` stands while each can be settled alone: the
// right number of fields, a time later than the row before's of the same record at the
// same offset, values that are numbers or missing (columns left out in `state` are not
// read), mask flags that are flags, a subject named. With a subject column the rows fall
// in runs of one subject each, timed from the run's first row.
// size: the bytes the records cover.
void TableReading::parseRows(TableRecords& records, std::size_t size, const ChunkStart& start,
                             const std::vector<CandidateState>& state, ParsedRows& parsed) const
{
    const std::vector<long>& candidates = m_summary.layout.valueCandidates;
    const std::size_t n = candidates.size();
    const bool decimalHours = m_summary.layout.form == TableTimeForm::DecimalHours;
    const bool epochs = m_summary.layout.form == TableTimeForm::Epochs;
    const bool subjects = m_subjectColumn != 0;
    const bool local = m_options.clock == TableClock::Local;
    const char point = m_options.decimalComma ? ',' : '.';
    parsed.reset(n);
    parsed.startOffset = records.offset();
    parsed.startLine = records.nextLine();
    DateCache cache;
    std::vector<double> values(n, Missing); // those of columns left out stay so
    double previous = 0;
    std::uint64_t at = 0;
    long atLine = 0;
    ParsedRun* run = subjects ? nullptr : &parsed.addRun(n);
    if (run) {
        run->offset = parsed.startOffset;
        run->line = parsed.startLine;
    }
    const auto stop = [&] {
        parsed.stopOffset = at;
        parsed.stopLine = atLine;
    };
    const std::vector<int> roles = plainRoles(state);
    for (;;) {
        at = records.offset();
        atLine = records.nextLine();
        RowTime time;
        double hours = 0;
        bool masked = false;
        if (roles.empty() || !readPlainRecord(records, roles, cache, time, hours, values)) {
            try {
                if (!records.next()) {
                    parsed.whole = true;
                    parsed.endLine = records.nextLine();
                    break;
                }
            } catch (const DataError&) {
                parsed.toOnePass = size - at >= LongRecord;
                return stop();
            }
            if (records.offset() - at >= LongRecord) {
                parsed.toOnePass = true;
                return stop();
            }
            const std::vector<TableField>& fields = records.fields();
            if (fields.size() != m_fieldCount || (!epochs && !quickTime(fields, cache, time, hours)))
                return stop();
            if (!m_masks.empty() && readMasks(fields, masked))
                return stop();
            if (subjects) {
                const std::string_view name = fields[static_cast<std::size_t>(m_subjectColumn - 1)].text;
                const std::string_view group = m_groupColumn == 0
                    ? std::string_view()
                    : fields[static_cast<std::size_t>(m_groupColumn - 1)].text;
                if (name.empty())
                    return stop();
                if (run == nullptr || name != run->name) {
                    run = &parsed.addRun(n);
                    run->name = name;
                    run->group = group;
                    run->offset = at;
                    run->line = atLine;
                } else if (group != run->group) {
                    return stop();
                }
            }
            for (std::size_t k = 0; k < n; ++k) {
                values[k] = Missing;
                if (state[k] == CandidateState::Left)
                    continue;
                // A plain decimal as ReadCell reads it first, without the call.
                const std::string_view text = fields[static_cast<std::size_t>(candidates[k] - 1)].text;
                const char* const textEnd = text.data() + text.size();
                if (!text.empty() && ReadPlainDecimal(text.data(), textEnd, point, values[k]) == textEnd)
                    continue;
                const CellKind kind = ReadCell(text, m_options.decimalComma, values[k]);
                if (kind == CellKind::Missing)
                    values[k] = Missing;
                else if (kind != CellKind::Number)
                    return stop();
            }
        }
        if (parsed.count == run->begin) {
            run->first = time;
            run->firstHours = hours;
        }
        const Instant& instant = local ? time.local : time.real;
        // Epochs are timed by their count, at the join.
        const double elapsed = epochs ? 0
            : subjects                ? hoursSince(run->first, run->firstHours, instant, hours)
                                      : hoursSince(start.first, start.firstHours, instant, hours);
        if (!epochs && parsed.count > run->begin) {
            const bool later = decimalHours ? elapsed > previous
                                            : secondsBetween(run->last.real, time.real) > 0
                    && !(time.hasOffset && run->last.offsetSeconds != time.offsetSeconds);
            if (!later)
                return stop();
        }
        if (parsed.count == parsed.elapsed.size())
            parsed.grow(subjects);
        const std::size_t row = parsed.count++;
        for (std::size_t k = 0; k < n; ++k) {
            if (state[k] == CandidateState::Left) {
                parsed.columns[k][row] = values[k];
                continue;
            }
            if (std::isnan(values[k])) {
                ++run->missing[k];
            } else {
                run->numbers[k] = 1;
                if (masked) {
                    values[k] = Missing; // counted as missing, as the one pass counts it
                    ++run->missing[k];
                }
            }
            parsed.columns[k][row] = values[k];
        }
        run->masked += masked ? 1 : 0;
        run->last = time;
        run->end = parsed.count;
        parsed.elapsed[row] = elapsed;
        if (subjects) {
            parsed.instants[row] = instant;
            parsed.hours[row] = hours;
        }
        previous = elapsed;
    }
}

// What the sink derives from the runs' times: with a subject column, for each run from
// its own first row (what the join may use when the run begins a subject), but for a
// run at the start of the rows, which most likely goes on with a subject begun before.
void TableReading::prepareRuns(ParsedRows& parsed) const
{
    if (m_summary.layout.form == TableTimeForm::Epochs)
        return; // timed at the join
    for (std::size_t r = 0; r < parsed.runCount; ++r) {
        ParsedRun& run = parsed.runs[r];
        const double* const elapsed = parsed.elapsed.data() + run.begin;
        const std::size_t count = run.end - run.begin;
        if (m_subjectColumn == 0)
            m_sink.prepare(elapsed, count, run.prepared);
        else if (run.begin > 0 && count > 0)
            m_sink.prepareSubject(m_summary.layout.form == TableTimeForm::DecimalHours
                                      ? ClockTimeOfDay(run.firstHours)
                                      : clockHoursOf(run.first),
                                  elapsed, count, run.prepared);
    }
}

// The record of a subject already read, or none: the row before's is looked at first.
RecordTime* TableReading::knownRecord(std::string_view name)
{
    if (!m_recordTimes.empty() && m_recordTimes[m_currentRecord].summary.name == name)
        return &m_recordTimes[m_currentRecord];
    const auto found = m_subjectIndex.find(std::string(name));
    return found == m_subjectIndex.end() ? nullptr : &m_recordTimes[found->second];
}

// Hands the rows parsed to the sink with the checks and counts takeRow makes. Stops at
// a run whose first row does not follow the record's row before as the one pass
// requires (or whose subject's group differs): the rows from that run on are left, as
// though the parse had stopped there.
void TableReading::joinRows(ParsedRows& parsed)
{
    const bool decimalHours = m_summary.layout.form == TableTimeForm::DecimalHours;
    const bool epochs = m_summary.layout.form == TableTimeForm::Epochs;
    const auto stopAt = [&](const ParsedRun& run, bool toOnePass) {
        parsed.whole = false;
        parsed.toOnePass = toOnePass;
        parsed.stopOffset = run.offset;
        parsed.stopLine = run.line;
    };
    for (std::size_t r = 0; r < parsed.runCount; ++r) {
        ParsedRun& run = parsed.runs[r];
        const std::size_t count = run.end - run.begin;
        if (count == 0)
            continue;
        RecordTime* found = m_subjectColumn == 0 ? &m_recordTimes.front() : knownRecord(run.name);
        const bool fresh = found == nullptr;
        if (!fresh) {
            const RecordTime& known = *found;
            bool follows = true; // epochs always do
            if (decimalHours)
                follows
                    = (m_subjectColumn == 0 ? parsed.elapsed[run.begin] : run.firstHours - known.firstHours)
                    > known.previousElapsed;
            else if (!epochs)
                follows = secondsBetween(known.previous.real, run.first.real) > 0
                    && !(run.first.hasOffset && known.previous.hasOffset
                         && run.first.offsetSeconds != known.previous.offsetSeconds);
            if (!follows || (m_subjectColumn != 0 && known.summary.group != run.group))
                return stopAt(run, false);
            // Decimal hours counted from the subject's first row might no longer rise where
            // they rose from the run's (rounding): the one pass settles that.
            if (decimalHours && m_subjectColumn != 0)
                for (std::size_t i = run.begin + 1; i < run.end; ++i)
                    if (!(parsed.hours[i] - known.firstHours > parsed.hours[i - 1] - known.firstHours))
                        return stopAt(run, true);
        }
        const std::size_t index
            = fresh ? m_recordTimes.size() : static_cast<std::size_t>(found - m_recordTimes.data());
        if (fresh) {
            RecordTime& added = m_recordTimes.emplace_back();
            m_subjectIndex.emplace(run.name, index);
            added.summary.name = run.name;
            added.summary.group = run.group;
            added.summary.missing.assign(m_summary.layout.valueCandidates.size(), 0);
            added.first = run.first;
            added.firstHours = run.firstHours;
            if (epochs) {
                added.summary.firstClockHours = m_summary.layout.firstClockHours;
                added.summary.firstDay = m_shape.epochs->startDay;
            } else if (decimalHours) {
                added.summary.firstClockHours = ClockTimeOfDay(run.firstHours);
            } else {
                added.summary.firstClockHours = clockHoursOf(run.first);
                added.summary.firstDay = localDayOf(run.first);
            }
        }
        RecordTime& record = m_recordTimes[index];
        TableSubject& subject = record.summary;
        double* const elapsed = parsed.elapsed.data() + run.begin;
        // Else timed from the run's first row, or epochs not yet timed.
        const bool timed = !epochs && (m_subjectColumn == 0 || fresh);
        if (epochs)
            for (std::size_t i = 0; i < count; ++i)
                elapsed[i] = static_cast<double>(subject.rows + static_cast<long>(i))
                    * m_shape.epochs->epochSeconds / SecondsPerHour;
        else if (!timed)
            for (std::size_t i = 0; i < count; ++i)
                elapsed[i] = hoursSince(record.first, record.firstHours, parsed.instants[run.begin + i],
                                        parsed.hours[run.begin + i]);
        if (m_subjectColumn != 0 && (fresh || index != m_currentRecord)) {
            TableLayout layout = m_summary.layout;
            layout.firstClockHours = subject.firstClockHours;
            layout.firstDay = subject.firstDay;
            m_sink.subject(index, layout);
        }
        m_currentRecord = index;
        TableRows rows;
        rows.count = count;
        rows.elapsedHours = elapsed;
        rows.prepared = timed ? &run.prepared : nullptr;
        for (std::size_t k = 0; k < m_state.size(); ++k) {
            double* const column = parsed.columns[k].data() + run.begin;
            rows.columns.push_back(column);
            if (m_state[k] == CandidateState::Left) {
                // Left out after this chunk was read.
                std::fill_n(column, count, Missing);
                continue;
            }
            m_summary.missing[k] += run.missing[k];
            subject.missing[k] += run.missing[k];
            if (run.numbers[k])
                m_state[k] = CandidateState::Values;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const double seconds = elapsed[i] * SecondsPerHour;
            if (record.started && subject.firstUnevenRow < 0) {
                const double step = seconds - record.previousSeconds;
                if (subject.rows == 1) {
                    record.firstStepSeconds = step;
                    subject.firstStepHours = elapsed[i];
                } else if (std::abs(step - record.firstStepSeconds) > 1.0) {
                    subject.firstUnevenRow = subject.rows;
                }
            }
            record.previousSeconds = seconds;
            record.started = true;
            ++subject.rows;
        }
        record.previousElapsed = elapsed[count - 1];
        record.previous = run.last;
        m_summary.rows += static_cast<long>(count);
        m_summary.maskedRows += run.masked;
        m_sink.rows(rows);
    }
}

void TableReading::onePassFrom(std::uint64_t offset, long line)
{
    m_at = &m_records;
    m_records.restartAt(offset, line);
    while (m_records.next())
        takeRow(m_records.fields());
}

// The rest of the file in one pass from `offset`, where a record or a line starts. The
// one pass's own reading, which stopped after the first row, passes over the records
// before it (joined already), so that bytes that cannot be read, or inflated, are met
// where one pass meets them and named so.
void TableReading::onePassOn(std::uint64_t offset)
{
    m_at = &m_records;
    while (m_records.offset() < offset) {
        if (!m_records.next())
            return;
        if (m_records.offset() > offset) { // the first record after comments or blank lines
            takeRow(m_records.fields());
            break;
        }
    }
    while (m_records.next())
        takeRow(m_records.fields());
}

// Joins a chunk parsed alone, its first byte on `line`, which moves to the line after
// it; false when the rest of the file went to the one pass. Each record the chunk could
// not settle is taken in one pass, and the rest of the chunk parsed again after it.
bool TableReading::joinChunk(TableChunk& chunk, ParsedRows& parsed, const ChunkStart& start, long& line)
{
    if (chunk.unreadable) {
        onePassOn(chunk.offset);
        return false;
    }
    // The chunk was read from its line 1.
    parsed.startLine += line - 1;
    parsed.stopLine += line - 1;
    parsed.endLine += line - 1;
    for (std::size_t r = 0; r < parsed.runCount; ++r)
        parsed.runs[r].line += line - 1;
    std::optional<TableRecords> rest;
    struct Back
    {
        TableRecords*& at;
        TableRecords* records;
        ~Back() { at = records; }
    } back{m_at, &m_records};
    for (;;) {
        joinRows(parsed);
        if (parsed.whole) {
            line = parsed.endLine;
            return true;
        }
        const std::uint64_t at = parsed.stopOffset;
        const long atLine = parsed.stopLine;
        if (parsed.toOnePass) {
            onePassFrom(chunk.offset + at, atLine);
            return false;
        }
        if (!rest)
            rest.emplace(m_path, chunk.bytes.data(), chunk.bytes.size(), line, m_summary.layout.delimiter);
        rest->restartAt(at, atLine);
        m_at = &*rest;
        if (rest->next())
            takeRow(rest->fields());
        m_at = &m_records;
        parseRows(*rest, chunk.bytes.size(), start, m_state, parsed);
        prepareRuns(parsed);
    }
}

// Tells the sink how many rows the file holds at the first chunk's rate, a little more.
void TableReading::expectRows(const TableChunk& first, const ParsedRows& parsed, std::uint64_t size)
{
    // A subject's rows are not known ahead, nor a compressed file's size (0).
    if (m_subjectColumn != 0 || size == 0 || first.bytes.size() == 0 || first.unreadable
        || size < first.offset)
        return;
    const double perByte = static_cast<double>(parsed.count) / static_cast<double>(first.bytes.size());
    const double rows = static_cast<double>(size - first.offset) * perByte * 1.02 + 16;
    m_sink.expectRows(static_cast<std::size_t>(m_summary.rows) + static_cast<std::size_t>(rows));
}

// The threads reading the chunks; 0 when the rows are read in one pass.
unsigned TableReading::chunkThreads(std::uint64_t size) const
{
    const TableTimeForm form = m_summary.layout.form;
    const bool alone = form == TableTimeForm::DecimalHours || form == TableTimeForm::DateAndClock
        || form == TableTimeForm::DateOnly || form == TableTimeForm::Epochs;
    // A compressed file's size is that of its compressed bytes: text inflates to several
    // times them.
    const bool gzip = IsGzipName(m_path);
    if (!m_options.chunked || !alone || m_shape.markerAfterCount || (!gzip && size <= m_records.offset()))
        return 0;
    const unsigned threads = m_options.threads > 0  ? m_options.threads
        : size * (gzip ? 4 : 1) >= AutoThreadsBytes ? std::max(1u, std::thread::hardware_concurrency())
                                                    : 1;
    // On one thread a file of less than a chunk gains nothing from being read again, nor
    // a compressed file, whose inflating is the one thread's work either way.
    if (threads == 1 && (gzip || (m_options.chunkBytes == 0 && size - m_records.offset() < MaxChunkBytes)))
        return 0;
    return threads;
}

void TableReading::readRows()
{
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(m_path, ec);
    const std::uintmax_t size = regular ? std::filesystem::file_size(m_path, ec) : 0;
    const unsigned threads = ec || !regular ? 0 : chunkThreads(size); // a stream is read once
    if (threads == 0) {
        while (m_records.next())
            takeRow(m_records.fields());
        return;
    }
    readInChunks(threads, size);
}

void TableReading::readInChunks(unsigned threads, std::uint64_t size)
{
    const std::uint64_t begin = m_records.offset();
    if (IsGzipName(m_path))
        size = 0; // of the inflated bytes: not known ahead
    const std::size_t chunkBytes = m_options.chunkBytes > 0 ? m_options.chunkBytes
        : size == 0                                         ? MaxChunkBytes
                    : static_cast<std::size_t>(std::clamp<std::uint64_t>(
                        (size - begin) / (4 * std::uint64_t{threads}), 64 * 1024, MaxChunkBytes));
    TableChunker chunker(m_path, begin, m_summary.layout.delimiter, chunkBytes);
    const RecordTime& record = m_recordTimes.front();
    const ChunkStart start{record.first, record.firstHours, m_state};
    long line = m_records.nextLine();
    const auto parse = [&](TableChunk& chunk, ParsedRows& parsed) {
        if (chunk.unreadable)
            return;
        TableRecords records(m_path, chunk.bytes.data(), chunk.bytes.size(), 1, m_summary.layout.delimiter);
        parseRows(records, chunk.bytes.size(), start, start.state, parsed);
        prepareRuns(parsed);
    };
    if (threads == 1) {
        TableChunk chunk;
        ParsedRows parsed;
        for (bool first = true; chunker.next(chunk); first = false) {
            parse(chunk, parsed);
            if (first)
                expectRows(chunk, parsed, size);
            if (!joinChunk(chunk, parsed, start, line))
                return;
        }
        return;
    }

    // Chunk i is read and parsed by a worker into slot i % slots once chunk i - slots has
    // been joined; the caller joins them in order. The file is read under the lock, in order.
    struct Slot
    {
        TableChunk chunk;
        ParsedRows parsed;
        std::exception_ptr error;
        bool ready = false;
    };
    const std::size_t slotCount = 2 * std::size_t{threads};
    std::vector<Slot> slots(slotCount);
    // readMutex: the chunker and `taken`, so that chunks are read in order; mutex: the
    // rest. A worker waits for a free slot holding readMutex (the others would wait for
    // it anyway); the caller waits for the chunk it joins next. Each is woken alone.
    std::mutex readMutex;
    std::size_t taken = 0; // chunks taken by the workers
    std::mutex mutex;
    std::condition_variable slotFree;
    std::condition_variable chunkReady;
    std::size_t joined = 0;
    std::size_t total = 0; // chunks in the file, once `ended`
    std::size_t awaited = 0; // the chunk the caller waits for
    bool waitingForSlot = false;
    bool ended = false;
    bool stopping = false;
    const auto work = [&] {
        for (;;) {
            std::unique_lock reading(readMutex);
            {
                std::unique_lock lock(mutex);
                waitingForSlot = true;
                slotFree.wait(lock, [&] { return stopping || ended || taken < joined + slotCount; });
                waitingForSlot = false;
                if (stopping || ended)
                    return;
            }
            const std::size_t index = taken++;
            Slot& slot = slots[index % slotCount];
            try {
                if (!chunker.next(slot.chunk)) {
                    // The end, told before the next worker may read.
                    const std::lock_guard lock(mutex);
                    ended = true;
                    total = index;
                    chunkReady.notify_one();
                    slotFree.notify_all();
                    return;
                }
                reading.unlock();
                parse(slot.chunk, slot.parsed);
            } catch (...) {
                slot.error = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            slot.ready = true;
            if (awaited == index)
                chunkReady.notify_one();
        }
    };
    std::vector<std::jthread> workers;
    struct Stop
    {
        std::mutex& mutex;
        std::condition_variable& slotFree;
        bool& stopping;
        ~Stop()
        {
            const std::lock_guard lock(mutex);
            stopping = true;
            slotFree.notify_all();
        }
    };
    {
        // Destroyed before the workers are joined, so that they stop.
        const Stop stop{mutex, slotFree, stopping};
        try {
            for (unsigned i = 0; i < threads; ++i)
                workers.emplace_back(work);
        } catch (const std::system_error&) {
            if (workers.empty())
                throw;
        }
        for (std::size_t index = 0;; ++index) {
            Slot& slot = slots[index % slotCount];
            {
                std::unique_lock lock(mutex);
                awaited = index;
                chunkReady.wait(lock, [&] { return slot.ready || (ended && index >= total); });
                if (!slot.ready)
                    return;
            }
            if (slot.error)
                std::rethrow_exception(slot.error);
            if (index == 0)
                expectRows(slot.chunk, slot.parsed, size);
            const bool more = joinChunk(slot.chunk, slot.parsed, start, line);
            {
                const std::lock_guard lock(mutex);
                slot.ready = false;
                slot.error = nullptr;
                ++joined;
                if (waitingForSlot)
                    slotFree.notify_one();
            }
            if (!more)
                return;
        }
    }
}

void TableReading::nameLeftOut()
{
    if (!m_options.valueColumns.empty())
        return; // the caller chose the columns
    const TableLayout& layout = m_summary.layout;
    std::vector<std::string> reasons(layout.columns.size());
    for (std::size_t i = 0; i < m_unnamed.size(); ++i)
        if (m_unnamed[i] && static_cast<long>(i) + 1 != layout.timeColumn
            && static_cast<long>(i) + 1 != layout.dateColumn)
            reasons[i] = "no name in the header (name its number as a value column to use it)";
    for (std::size_t k = 0; k < m_state.size(); ++k)
        if (m_state[k] == CandidateState::Undecided)
            reasons[static_cast<std::size_t>(layout.valueCandidates[k] - 1)] = "every value is missing";
    for (auto& [k, reason] : m_leftText)
        reasons[static_cast<std::size_t>(layout.valueCandidates[k] - 1)] = std::move(reason);
    for (std::size_t i = 0; i < reasons.size(); ++i)
        if (!reasons[i].empty())
            m_summary.leftOut.push_back({layout.columns[i], std::move(reasons[i])});
}

TableSummary TableReading::run()
{
    TableLayout& layout = m_summary.layout;
    layout.delimiter = m_options.delimiter ? *m_options.delimiter : m_records.detectDelimiter();
    if (layout.delimiter != ',' && layout.delimiter != ';' && layout.delimiter != '\t')
        failLine("the delimiter must be ',', ';' or a tab", 0);
    if (m_options.decimalComma && layout.delimiter == ',')
        failLine("a decimal comma needs ';' or a tab as the delimiter", 0);
    m_records.setDelimiter(layout.delimiter);

    if (!m_records.next())
        failLine("the table is empty", 0);
    m_fieldCount = m_records.fields().size();
    if (m_shape.markerAfterCount)
        m_fieldCount = std::max(m_fieldCount, m_shape.columnNames.size());
    for (std::size_t i = 0; i < m_fieldCount; ++i) {
        const long number = static_cast<long>(i) + 1;
        std::string name = m_options.header  ? std::string(m_records.fields()[i].text)
            : i < m_shape.columnNames.size() ? m_shape.columnNames[i]
                                             : std::string();
        m_unnamed.push_back(m_options.header && name.empty());
        layout.columns.push_back({name.empty() ? std::to_string(number) : name, number});
    }
    if (m_options.header) {
        m_headerLine = m_records.line();
        if (!m_records.next())
            failLine("the table has a header and no rows", m_headerLine);
        if (m_records.fields().size() != m_fieldCount)
            takeRow(m_records.fields()); // refuses it with its field count
    }
    m_summary.device = m_shape.device;
    m_summary.preambleLines = m_shape.skipLines;
    m_summary.metadata = m_shape.metadata;
    if (m_shape.epochs) {
        layout.form = TableTimeForm::Epochs;
        layout.firstClockHours = static_cast<double>(m_shape.epochs->startSecond) / SecondsPerHour;
    } else {
        chooseTimeColumns(withMarker(m_records.fields()));
    }
    chooseMasks();
    if (!m_options.groupColumn.empty() && m_options.subjectColumn.empty())
        failLine("a group column needs a subject column", m_headerLine);
    if (!m_options.subjectColumn.empty()) {
        m_subjectColumn = resolveColumn(m_options.subjectColumn, "subject column");
        if (!m_options.groupColumn.empty())
            m_groupColumn = resolveColumn(m_options.groupColumn, "group column");
        if (m_subjectColumn == layout.timeColumn || m_subjectColumn == layout.dateColumn
            || (m_groupColumn != 0
                && (m_groupColumn == layout.timeColumn || m_groupColumn == layout.dateColumn
                    || m_groupColumn == m_subjectColumn)))
            failLine("the subject, group and time columns must be different columns", m_headerLine);
    }
    if (!m_options.timeZone.empty()) {
        m_zone = ZoneClock::Load(m_options.timeZone);
        if (!m_zone)
            failLine("no time zone " + QuotedText(m_options.timeZone)
                         + " in the time zone database (an IANA name such as Europe/London)",
                     0);
    }
    chooseValueColumns();
    {
        WrittenTime time;
        const long dateColumn = layout.dateColumn != 0 ? layout.dateColumn : layout.timeColumn;
        const bool slash = layout.form != TableTimeForm::DecimalHours
            && layout.form != TableTimeForm::ClockOnly && layout.form != TableTimeForm::Epochs
            && ScanTime(m_records.fields()[static_cast<std::size_t>(dateColumn - 1)].text, time)
            && time.date == DateStyle::Slash;
        m_order = m_options.dateOrder;
        if (slash && m_order == DateOrder::Undecided)
            decideDateOrder(m_headerLine);
    }
    m_summary.dateOrder = m_order;

    takeRow(m_records.fields());
    readRows();
    const TableSubject& first = m_recordTimes.front().summary;
    m_summary.firstStepHours = first.firstStepHours;
    m_summary.firstUnevenRow = first.firstUnevenRow;
    if (m_subjectColumn != 0)
        for (RecordTime& record : m_recordTimes)
            m_summary.subjects.push_back(std::move(record.summary));

    m_summary.isValueColumn.resize(m_state.size());
    for (std::size_t k = 0; k < m_state.size(); ++k)
        m_summary.isValueColumn[k] = m_state[k] == CandidateState::Values;
    nameLeftOut();
    if (std::none_of(m_state.begin(), m_state.end(),
                     [](CandidateState s) { return s == CandidateState::Values; }))
        failLine("no value column: "
                     + (m_firstLeftOut.empty() ? std::string("every value is missing") : m_firstLeftOut),
                 0);
    return m_summary;
}

} // namespace

TableSummary ReadTable(const std::string& path, const TableOptions& options, TableSink& sink)
{
    return TableReading(path, options, sink).run();
}

} // namespace korvel
