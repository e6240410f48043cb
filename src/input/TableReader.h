#pragma once
// Reads a date-time table (a logger's, actigraph's or spreadsheet's export) in one
// streaming pass and hands each row to a sink: the elapsed time since the first row
// and one value per value column. Memory does not grow with the number of rows.
//
// The table: a header line naming the columns (the first line that is not a comment),
// unless TableOptions::header is false (columns are then named by their numbers from
// 1); then rows of the same number of fields (see TableRecords for delimiters, quotes,
// line breaks, comments). One time column, or a date column and a clock column,
// gives the time of each row (see TableTime for the forms); plain numbers in a time
// column are decimal hours on the file's own clock, which may pass 24.
//
// Time: each row is timed on a clock (TableClock): by default the local clock the
// subject lived by, so that the hours handed on are (local date - first local date) x
// 24 + local time of day - the first row's; with TableClock::Elapsed the real time
// elapsed between the instants. Local time is the time as written, or with a time zone
// (TableOptions::timeZone) the zone's clock: times without an offset are read in the
// zone (the repeated hour of autumn in order: its first reading unless that is not
// later than the row before; a time in the skipped hour of spring is refused), times
// with an offset or Z are taken to the zone's clock. Without a zone, times with
// offsets keep the clock they were written on. Each change of offset within a record
// is named in TableSummary::notices (a subject's in its TableSubject::notices). Times of the clock alone move
// to the next day whenever the clock goes back. Each row must be later in real time than the one before
// (without a zone or offsets a time going back by at most an hour is refused with a hint to give the zone):
// across the autumn change the local hours handed on may go back, and across the spring change they jump an
// hour.
//
// Subjects: with TableOptions::subjectColumn, a long table of many subjects. Each
// subject's rows are a record of their own (timed from its own first row, in time
// order within it); its rows may come in blocks in any order. The sink is told the
// subject before its rows (TableSink::subject); TableSummary::subjects holds what the
// summary holds for each, in the order the subjects were first seen.
//
// Slash dates (DD/MM/YYYY or MM/DD/YYYY) take the one order that fits every date of the
// file; when both fit every date, the order must be given. Deciding it may need a
// first pass over the date column; it stops as soon as one order is ruled out.
//
// Values: a value column's fields are numbers or missing (TableCell); any other text
// is an error. By default every column but the time columns and those without a name
// in the header (the row numbers R and pandas write) is a candidate, and becomes a
// value column when its first non-missing value is a number (other columns, such as
// a subject's name, are left out; their rows are given as missing). Every column left
// out is named in the summary with why.
//
// Preambles and devices (TablePreamble): lines of metadata before the header are
// passed over, and their key-value pairs kept in the summary; the exports of the common
// actigraphs are recognised by their preamble (or named by TableOptions::device) and
// read with their own times, value column and mask. A mask column makes every value of
// a row it flags missing (counted as missing).
//
// Every refusal is a DataError (a TableError when a field is at fault) naming the
// file and the physical line.
//
// Threads. The rows after the first of a file (no stream) whose times are dates, decimal
// hours or a preamble's epochs, are read in chunks cut at record ends outside quotes (TableChunker; a
// .gz file's inflated bytes, inflated in order): each chunk is parsed alone (its rows'
// times and values, mask flags, and what the sink prepares from the times,
// TableSink::prepare) on one of TableOptions::threads threads, and the chunks are joined
// in order on the caller's thread, which hands each one's rows to the sink at once
// (TableSink::rows). With a subject column a chunk's rows fall in runs of one subject,
// each timed from its own first row and prepared so (TableSink::prepareSubject); at the
// join a run whose subject came before is timed again from the subject's first row
// (and the sink prepares it itself), and the sink is told of each change of subject. A
// time zone is looked up on the threads, but for its skipped and repeated hours. The
// sink sees the same rows in the same order with the same bits as from one pass, and
// the summary, the notices and every refusal are the same. Whatever a chunk cannot
// settle alone (a field that is neither a number nor missing, a mask flag that is none,
// a field count that differs, a time not later than the row before, a change of
// offset, a clock change of the zone, a row without a subject, a fault of any kind) is
// read in one pass from that record, and the chunk parsed on from the record after it;
// a record of nearly BufferSize bytes sends the rest of the file to the one pass, and
// bytes that cannot be read or inflated are met by the one pass's own reading, passed
// on to them, where one pass meets them. Times from a preamble's epochs are counted at
// the join. Clock times alone (whose days depend on the rows before) and an AWD's
// count-and-marker rows are read in one pass, and so is a file of less than a chunk, or a .gz file, on one
// thread. Memory: two chunks per thread are held, each MaxChunkBytes and the rest of the
// record it ends in, with its rows' figures, so that it does not grow with the rows.

#include "input/TableTime.h"
#include "state/Errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvel {

enum class TableClock
{
    Local, // the wall clock's date and time of day
    Elapsed // real elapsed time, shown on the first row's clock
};

// "local" or "elapsed".
const char* ClockName(TableClock clock);

// The device exports read with their own layout; Auto: recognised by the preamble, a
// plain table otherwise.
enum class TableDevice
{
    Auto,
    Plain, // a table as it is: no device recognised
    ActiLife,
    Actiware,
    Awd,
    GeneActiv,
    Omgui,
    UkBiobank
};

struct TableOptions
{
    std::optional<char> delimiter; // ',', ';' or '\t'; detected from the first line when unset
    bool decimalComma = false; // "36,81" is 36.81; only with ';' or tab
    bool header = true;
    std::string timeColumn; // a name or a 1-based number; empty: found from the header or first row
    std::string dateColumn; // likewise; with timeColumn: date and clock in two columns
    std::vector<std::string> valueColumns; // empty: every other column holding numbers
    DateOrder dateOrder = DateOrder::Undecided; // for slash dates
    std::string timeZone; // IANA Area/City; empty: local time is the time as written
    TableClock clock = TableClock::Local;
    std::string subjectColumn; // a name or number; empty: the table is one record
    std::string groupColumn; // each subject's group, with subjectColumn
    // Physical lines before the header (or first row); none: found. Given, no device
    // is recognised unless named.
    std::optional<long> skipLines;
    TableDevice device = TableDevice::Auto;
    // Columns whose non-zero value masks the row: its values are missing.
    std::vector<std::string> maskColumns;
    // Threads parsing the chunks; 0: one per core for a file of at least
    // AutoThreadsBytes (a .gz file of a quarter of that), else one.
    unsigned threads = 0;
    // The size of a chunk; 0: chosen from the file's size and the threads.
    std::size_t chunkBytes = 0;
    // False: every row in one streaming pass, the reading the chunks' is the same as.
    bool chunked = true;
};

inline constexpr std::size_t MaxChunkBytes = std::size_t{1} << 20;
inline constexpr std::size_t AutoThreadsBytes = std::size_t{8} << 20;

enum class TableTimeForm
{
    DecimalHours,
    DateAndClock, // dates (ISO, slash or dot) with a clock, in one or two columns
    DateOnly, // a date alone: midnight
    ClockOnly, // the clock alone: the day advances when it goes back
    Epochs // no time column: a start and an epoch length from the preamble
};

struct TableColumn
{
    std::string name; // the header's text, or the number when there is no header
    long number = 0; // 1-based
};

struct TableLayout
{
    char delimiter = ',';
    std::vector<TableColumn> columns;
    long timeColumn = 0; // 1-based
    long dateColumn = 0; // 1-based; 0 when date and time share the time column
    TableTimeForm form = TableTimeForm::DecimalHours;
    std::vector<long> valueCandidates; // 1-based column numbers, in the order given to the sink
    // Clock time of day of the first row in hours, 0 to below 24 (decimal hours: as
    // written, less whole days).
    double firstClockHours = 0;
    // The first row's calendar date on the clock of firstClockHours, when the times carry
    // dates (days from 1970-01-01); none for clock times alone and decimal hours.
    std::optional<std::int64_t> firstDay;
};

// Rows handed over together: column k's values (NaN where missing or not a value
// column) at columns[k][0 .. count - 1].
struct TableRows
{
    std::size_t count = 0;
    const double* elapsedHours = nullptr;
    std::vector<const double*> columns;
    const std::vector<double>* prepared = nullptr; // what prepare gave for these rows
};

class TableSink
{
public:
    virtual ~TableSink() = default;
    // Before the first row; the layout is that of the summary.
    virtual void begin(const TableLayout& layout) = 0;
    // elapsedHours: since the first row (0 for it). values: one per value candidate, in
    // the layout's order; NaN where the value is missing or the column is not a value
    // column.
    virtual void row(double elapsedHours, const double* values) = 0;
    // Rows in order, as many calls of row would hand them (the default makes those calls).
    virtual void rows(const TableRows& rows);
    // A hint, once, when the table is read in chunks: about this many rows in all, from
    // the bytes of the first chunk (a sink keeping every row may make room for them).
    virtual void expectRows(std::size_t /*rows*/) { }
    // On a reading thread, for rows to be handed to rows() later: whatever the sink derives
    // from the rows' times alone, into `prepared`, in its own layout. Called once the sink
    // has begun, possibly on several threads at once and while rows() runs: it reads only
    // what begin() set.
    virtual void prepare(const double* /*elapsedHours*/, std::size_t /*count*/,
                         std::vector<double>& /*prepared*/) const
    {
    }
    // As prepare, for rows of a long table's subject whose first row's clock time is
    // firstClockHours (the layout subject() will be given for it).
    virtual void prepareSubject(double /*firstClockHours*/, const double* /*elapsedHours*/,
                                std::size_t /*count*/, std::vector<double>& /*prepared*/) const
    {
    }
    // With a subject column, before the rows of a subject (its index in
    // TableSummary::subjects) whenever the subject differs from the row before's; layout
    // as begin's, with firstClockHours and firstDay those of the subject's first row. The
    // rows that follow are timed from that first row.
    virtual void subject(std::size_t /*index*/, const TableLayout& /*layout*/) { }
};

// A column that is neither a time nor a value column, and why: "line 2: '36,8' is not
// a number", "every value is missing", "no name in the header ...".
struct LeftOutColumn
{
    TableColumn column;
    std::string reason;
};

// What the summary says of the whole table, for one subject of a long table.
struct TableSubject
{
    std::string name;
    std::string group; // empty without a group column
    double firstClockHours = 0;
    std::optional<std::int64_t> firstDay; // as TableLayout's, of the subject's first row
    long rows = 0;
    std::vector<long> missing; // per value candidate
    double firstStepHours = 0;
    long firstUnevenRow = -1; // among the subject's rows
    std::vector<std::string> notices; // each change of offset among its rows, as TableSummary's
};

struct TableSummary
{
    TableLayout layout;
    DateOrder dateOrder = DateOrder::Undecided; // the order the slash dates were read in
    long rows = 0;
    std::vector<long> missing; // per value candidate
    std::vector<bool> isValueColumn; // per value candidate: its first non-missing value was a number
    // In the table's order; none when the value columns are named in the options.
    std::vector<LeftOutColumn> leftOut;
    double firstStepHours = 0; // from the first row to the second; 0 with one row
    // Rows 0-based; the first whose step from the row before differs from the first
    // step by more than one second; -1 when every step agrees.
    long firstUnevenRow = -1;
    // With a subject column: each subject (the figures above are then the first's).
    std::vector<TableSubject> subjects;
    // Warnings that leave the table readable: "line 412: the offset from universal
    // time changes from +01:00 to +00:00".
    std::vector<std::string> notices;
    TableDevice device = TableDevice::Plain; // the device read, when one was
    long preambleLines = 0; // physical lines passed over before the table
    // The preamble's key-value pairs, in its order ("Serial Number", "NEO1F18120387").
    std::vector<std::pair<std::string, std::string>> metadata;
    long maskedRows = 0; // rows a mask column made missing
};

// A field at fault: the DataError's line, plus the column (1-based) and its name.
class TableError : public DataError
{
public:
    TableError(const std::string& reason, const std::string& file, long line, long column,
               std::string columnName);
    long column() const { return m_column; }
    const std::string& columnName() const { return m_columnName; }

private:
    long m_column;
    std::string m_columnName;
};

// Throws DataError (or TableError) on any refusal; the sink has then seen the rows
// before the one at fault. A table without rows, or without a column of numbers, is
// refused.
TableSummary ReadTable(const std::string& path, const TableOptions& options, TableSink& sink);

// The largest step that still counts as the first step, in hours.
inline constexpr double EvenStepToleranceHours = 1.0 / 3600;

} // namespace korvel
