/*
 * Works out a TableShape from the first lines of a table file: the lines to pass over, their
 * key-value pairs, and the columns that hold times, values and masks. ExamineTable loads the lines
 * once, takes the device from the options or finds it by testing the lines in a fixed order, then
 * hands them to that device's builder or to the plain search for the table's start. The device
 * builders check their format themselves, because a device named in the options skips the
 * recognition, and they give up through refuse. The helpers that split, skip and pair lines are
 * shared, so changing one affects several formats.
 */
#include "input/TablePreamble.h"

#include "input/CivilDate.h"
#include "input/QuotedText.h"
#include "input/TableByteSource.h"
#include "input/TableCell.h"
#include "state/Errors.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace korvel {

namespace {

// Both limits are tested before a block is read and not inside it, so the block that reaches a
// limit is still split to its end.
constexpr std::size_t MaxLines = 4000;
constexpr std::size_t MaxBytes = 4 * 1024 * 1024;

// The first lines of the file as they are, line breaks removed.
std::vector<std::string> firstLines(const std::string& path)
{
    TableByteSource source(path);
    std::vector<std::string> lines;
    std::string current;
    std::array<char, 64 * 1024> block{};
    std::size_t total = 0;
    // Kept across blocks, so that a '\r' ending one block and the '\n' opening the next still
    // count as one line break. "a\r\nb" gives two lines and "a\n\nb" three; a '\r' alone ends a
    // line too.
    bool lastCr = false;
    std::string fault;
    while (lines.size() < MaxLines && total < MaxBytes) {
        const std::size_t got = source.read(block.data(), block.size(), fault);
        // The lines finished so far plus one is the 1-based number of the line being read when the
        // source failed.
        if (!fault.empty())
            throw DataError(fault, path, static_cast<long>(lines.size()) + 1, 0);
        for (std::size_t i = 0; i < got; ++i) {
            const char c = block[i];
            if (c == '\n' && lastCr) {
                lastCr = false;
                continue;
            }
            lastCr = c == '\r';
            if (c == '\r' || c == '\n') {
                lines.push_back(std::move(current));
                // A moved-from string holds an unspecified value, so it has to be emptied before
                // the next line is gathered in it.
                current.clear();
            } else {
                current += c;
            }
        }
        total += got;
        // A block that is not filled is taken as the end of the file.
        if (got < block.size())
            break;
    }
    // A last line without a line break still counts, but an empty rest does not: "a\n" is one
    // line, not two.
    if (!current.empty() && lines.size() < MaxLines)
        lines.push_back(std::move(current));
    if (!lines.empty() && lines.front().rfind("\xEF\xBB\xBF", 0) == 0)
        lines.front().erase(0, 3);
    return lines;
}

std::string trimmed(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    return std::string(text.substr(b, e - b));
}

// Chooses the delimiter from one line, looking outside quotes only. A tab wins at once and a
// semicolon wins over commas, because commas may be decimal marks: "1,5;2,5" gives ';'. A line
// with none of the three gives ',', so it later splits into a single field.
char delimiterOf(std::string_view line)
{
    bool quoted = false;
    bool semicolon = false;
    for (const char c : line) {
        // A doubled quote inside a quoted field flips this twice and so leaves the state as it
        // was.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\t')
            return '\t';
        else if (!quoted && c == ';')
            semicolon = true;
    }
    return semicolon ? ';' : ',';
}

// One line's fields, quotes removed ("" for one quote), blanks around them dropped.
std::vector<std::string> fieldsOf(std::string_view line, char delimiter)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // Inside quotes, two quotes stand for one, and the second is passed over so that it
            // does not close the field. The text "a ""b""",c gives the fields a "b" and c.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == delimiter && !quoted) {
            fields.push_back(trimmed(field));
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no delimiter after it. This also means the result has at least one field,
    // even for an empty line, so callers may use front() on it.
    fields.push_back(trimmed(field));
    return fields;
}

// Tells blank lines, '#' comments and lines of nothing but delimiters, such as the ",,," a
// spreadsheet writes for an empty row. The emptiness test must come first, since front() needs a
// character.
bool isSkipped(const std::string& line)
{
    const std::string text = trimmed(line);
    return text.empty() || text.front() == '#'
        || std::all_of(text.begin(), text.end(), [](char c) { return c == ',' || c == ';' || c == '\t'; });
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool hasField(const std::vector<std::string>& fields, std::string_view name)
{
    return std::any_of(fields.begin(), fields.end(),
                       [&](const std::string& f) { return EqualsIgnoringCase(f, name); });
}

bool isTimeText(const std::string& text)
{
    WrittenTime time;
    return ScanTime(text, time);
}

// The key-value pair of a preamble line, if it holds one.
std::optional<std::pair<std::string, std::string>> pairOf(const std::string& line, char delimiter)
{
    const std::vector<std::string> fields = fieldsOf(line, delimiter);
    std::string key;
    std::string value;
    // With several fields the first is the key and the next non-empty one the value, so
    // "Identity:","","S01" gives Identity and S01. If the first field is empty the key stays empty
    // and the line is dropped below.
    if (fields.size() >= 2 && !fields.front().empty()) {
        key = fields.front();
        for (std::size_t i = 1; i < fields.size() && value.empty(); ++i)
            value = fields[i];
    } else if (fields.size() == 1) {
        // Only the first colon splits a single field, so "Start: 10:30" gives the value 10:30 with
        // its own colon intact.
        const std::size_t colon = fields.front().find(':');
        if (colon == std::string::npos)
            return std::nullopt;
        key = trimmed(std::string_view(fields.front()).substr(0, colon));
        value = trimmed(std::string_view(fields.front()).substr(colon + 1));
    }
    // Takes the colon off keys that came from a field of their own, such as "Identity:". What is
    // left must not be empty or all dashes, which keeps ruled lines out of the metadata.
    while (!key.empty() && (key.back() == ':' || key.back() == ' '))
        key.pop_back();
    if (key.empty() || value.empty() || key.find_first_not_of('-') == std::string::npos)
        return std::nullopt;
    return std::make_pair(key, value);
}

void keepPairs(TableShape& shape, const std::vector<std::string>& lines, long count, char delimiter)
{
    // The count may come from the user or be a device's fixed header length, so it can exceed the
    // lines that were read; the second test stops at their end.
    for (long i = 0; i < count && i < static_cast<long>(lines.size()); ++i)
        if (!isSkipped(lines[static_cast<std::size_t>(i)]))
            if (auto pair = pairOf(lines[static_cast<std::size_t>(i)], delimiter))
                shape.metadata.push_back(std::move(*pair));
}

// The next line from index i on that is not blank or a comment; lines.size() if none.
std::size_t nextLine(const std::vector<std::string>& lines, std::size_t i)
{
    while (i < lines.size() && isSkipped(lines[i]))
        ++i;
    return i;
}

// The lines before the first that starts a consistent table with a time column.
long findPreamble(const std::vector<std::string>& lines, const TableOptions& options)
{
    std::size_t widest = 0; // fields of the widest line so far
    // Steps over blank and comment lines, but i remains an index into all the lines. The index
    // returned is therefore the number of lines to skip, with the blank ones included.
    for (std::size_t i = nextLine(lines, 0); i < lines.size(); i = nextLine(lines, i + 1)) {
        const char delimiter = options.delimiter.value_or(delimiterOf(lines[i]));
        const std::vector<std::string> fields = fieldsOf(lines[i], delimiter);
        const std::size_t next = nextLine(lines, i + 1);
        // A table may start here if this line is wider than everything before it, or if nothing so
        // far had more than two fields. Take the lines "Name,S01", "Rate,fast", "time,x,y" and
        // "10:00,1,2": the first two fail for want of a time, then the third has 3 fields against
        // a widest of 2, its next line has 3 as well, and "time" matches, so 2 is returned.
        if (fields.size() >= 2 && (fields.size() > widest || widest <= 2) && next < lines.size()) {
            const std::vector<std::string> row = fieldsOf(lines[next], delimiter);
            // With a header, either a time word among the names or a time in the row below is
            // enough. Without one, this line is itself the first row and has to hold the time.
            const bool timed = options.header ? std::any_of(fields.begin(), fields.end(), IsTimeColumnName)
                    || std::any_of(row.begin(), row.end(), isTimeText)
                                              : std::any_of(fields.begin(), fields.end(), isTimeText);
            if (row.size() == fields.size() && timed)
                return static_cast<long>(i);
        }
        // Only lines narrower than the table (or pairs of a key and a value) may stand
        // before it.
        widest = std::max(widest, fieldsOf(lines[i], delimiterOf(lines[i])).size());
    }
    // If no line qualifies, nothing is skipped and the table is taken to start at the top of the
    // file.
    return 0;
}

// Line numbers are 1-based here, and callers pass 0 where no single line is at fault. Because this
// does not return, callers can go on to use the value they just tested, such as *header, without
// an else branch.
[[noreturn]] void refuse(const std::string& path, const std::string& reason, long line)
{
    throw DataError(reason, path, line, 0);
}

// A short file gives an empty line instead of an access past the end. The empty string is static
// because the function returns a reference, which must outlive the call.
const std::string& lineAt(const std::vector<std::string>& lines, std::size_t i)
{
    static const std::string None;
    return i < lines.size() ? lines[i] : None;
}

// ---- ActiLife ----------------------------------------------------------------

constexpr std::string_view ActiLifeMark = "------------ Data File Created By ActiGraph";

bool isActiLife(const std::vector<std::string>& lines)
{
    return startsWith(trimmed(lineAt(lines, 0)), ActiLifeMark);
}

// The start date's order from "date format M/d/yyyy" on the first line.
DateOrder actiLifeOrder(const std::string& first)
{
    const std::size_t at = first.find("date format ");
    if (at == std::string::npos)
        return DateOrder::Undecided;
    // Takes the word after the 12 characters of "date format ". If no space follows, the count is
    // huge and substr cuts it at the end of the line. "M/d/yyyy" gives MonthDay and "dd.MM.yyyy"
    // gives DayMonth, going by the first letter alone.
    const std::string format = first.substr(at + 12, first.find(' ', at + 12) - (at + 12));
    if (!format.empty() && (format.front() == 'M' || format.front() == 'm'))
        return DateOrder::MonthDay;
    if (!format.empty() && (format.front() == 'd' || format.front() == 'D'))
        return DateOrder::DayMonth;
    return DateOrder::Undecided;
}

// Accepts a time of day without a date and returns its seconds, so "00:01:00" gives 60. Since a
// failure returns 0, which is also midnight, callers have to look at ok. The same reading serves
// for start times and for the ActiLife epoch period.
long clockSeconds(const std::string& text, bool& ok)
{
    WrittenTime time;
    ok = ScanTime(text, time) && time.date == DateStyle::None;
    return ok ? time.secondOfDay : 0;
}

TableShape actiLife(const std::string& path, const std::vector<std::string>& lines,
                    const TableOptions& options)
{
    if (!isActiLife(lines))
        refuse(path, "not an ActiLife export: line 1 does not start with '" + std::string(ActiLifeMark) + "'",
               1);
    TableShape shape;
    shape.device = TableDevice::ActiLife;
    // The preamble ends at its second line of dashes.
    std::size_t end = 1;
    // The search begins at the second line because the first one opens with dashes itself. It
    // gives up after 40 lines, so a row of dashes far down in the data is not taken for the end of
    // the preamble.
    while (end < lines.size() && end < 40 && !startsWith(trimmed(lines[end]), "-----"))
        ++end;
    if (end >= lines.size() || end >= 40)
        refuse(path, "ActiLife export: the preamble's closing line of dashes is not there", 1);
    // end is the 0-based index of the closing dashes, so one more gives a count that includes
    // them.
    shape.skipLines = static_cast<long>(end) + 1;

    std::string first = trimmed(lines[0]);
    // "ActiGraph" is the last 9 characters of the mark; cutting before it keeps the maker's name
    // in the value, and the loop below drops the dashes that close the line.
    first = trimmed(std::string_view(first).substr(ActiLifeMark.size() - 9)); // from "ActiGraph"
    while (!first.empty() && first.back() == '-')
        first.pop_back();
    shape.metadata.emplace_back("Data File Created By", trimmed(first));
    static const char* const Keys[] = {"Serial Number",
                                       "Start Time",
                                       "Start Date",
                                       "Epoch Period (hh:mm:ss)",
                                       "Download Time",
                                       "Download Date",
                                       "Current Memory Address",
                                       "Current Battery Voltage"};
    std::string startTime;
    std::string startDate;
    std::string epoch;
    // Noted during the scan, as the refusals about the start date further down name its line. It
    // stays 0 if the preamble has no such key.
    long startDateLine = 0;
    for (std::size_t i = 1; i < end; ++i) {
        const std::string line = trimmed(lines[i]);
        for (const char* key : Keys) {
            if (!startsWith(line, key))
                continue;
            std::string value = trimmed(std::string_view(line).substr(std::string_view(key).size()));
            if (!value.empty() && value.front() == ':')
                value = trimmed(std::string_view(value).substr(1));
            // A spreadsheet that saved the preamble adds empty fields: "5/7/2014,,".
            while (!value.empty() && (value.back() == ',' || value.back() == ';'))
                value.pop_back();
            shape.metadata.emplace_back(key, value);
            if (std::string_view(key) == "Start Time")
                startTime = value;
            else if (std::string_view(key) == "Start Date") {
                startDate = value;
                startDateLine = static_cast<long>(i) + 1;
            } else if (std::string_view(key) == "Epoch Period (hh:mm:ss)")
                epoch = value;
            // A line belongs to one key at most, so the other keys need not be tried.
            break;
        }
    }

    // After the preamble: a header, or rows at once (ActiLife may leave either out).
    const std::size_t firstRow = nextLine(lines, end + 1);
    const char delimiter = options.delimiter.value_or(delimiterOf(lineAt(lines, firstRow)));
    const std::vector<std::string> fields = fieldsOf(lineAt(lines, firstRow), delimiter);
    double number = 0;
    // The first line after the preamble is a header if its first field is neither a time nor a
    // number. "Date" makes a header, whereas "5/7/2014" or "12" makes a first row of data.
    const bool headed = !fields.empty() && !isTimeText(fields.front())
        && ReadCell(fields.front(), false, number) != CellKind::Number;
    shape.header = headed;
    shape.dateOrder = actiLifeOrder(lines[0]);
    std::vector<std::string> names = headed ? fields : std::vector<std::string>{};
    if (!headed) {
        static const char* const Counts[] = {"Axis1",
                                             "Axis2",
                                             "Axis3",
                                             "Steps",
                                             "Lux",
                                             "Inclinometer Off",
                                             "Inclinometer Standing",
                                             "Inclinometer Sitting",
                                             "Inclinometer Lying",
                                             "Vector Magnitude"};
        // Names for a table without a header are built from the width of its first row. A leading
        // date takes the first two names, and the counts follow in this fixed order until the
        // fields run out: a row "5/7/2014,00:00:00,12,3" gets Date, Time, Axis1 and Axis2. Fields
        // beyond the list get no name.
        const bool dated = !fields.empty() && isTimeText(fields.front());
        if (dated) {
            names = {"Date", "Time"};
        }
        for (const char* count : Counts)
            if (names.size() < fields.size())
                names.emplace_back(count);
        shape.columnNames = names;
    }
    const bool timed = std::any_of(names.begin(), names.end(), IsTimeColumnName);
    if (timed) {
        // Set only when the date and the clock time stand in separate columns; with any other time
        // column both names stay empty.
        if (hasField(names, "Date") && hasField(names, "Time")) {
            shape.dateColumn = "Date";
            shape.timeColumn = "Time";
        }
    } else {
        // The preamble's start and epoch give the times.
        bool ok = false;
        TableEpochs epochs;
        // These checks run only when the table has no time column. A file that carries its own
        // times is thus accepted even if its preamble has no usable start or epoch.
        epochs.startSecond = clockSeconds(startTime, ok);
        if (!ok)
            refuse(path, "ActiLife export: start time " + QuotedText(startTime) + " is not a clock time", 3);
        const long seconds = clockSeconds(epoch, ok);
        // Row times are multiples of the epoch length, so a length of 0 would put every row at the
        // same moment.
        if (!ok || seconds <= 0)
            refuse(path,
                   "ActiLife export: epoch period " + QuotedText(epoch)
                       + " is not an epoch length (a file of raw samples needs its timestamps)",
                   5);
        epochs.epochSeconds = static_cast<double>(seconds);
        WrittenTime date;
        // The order given in the options goes before the one named on the first line.
        DateOrder order = options.dateOrder != DateOrder::Undecided ? options.dateOrder : shape.dateOrder;
        if (!ScanTime(startDate, date) || date.date == DateStyle::None || date.hasClock)
            refuse(path, "ActiLife export: start date " + QuotedText(startDate) + " is not a date",
                   startDateLine);
        // A date with slashes reads two ways: 5/7/2014 is 5 July or May 7. Without an order from
        // the options or the preamble it is refused, not guessed. This has to come before
        // ResolveDate, so that the message can ask for the order.
        if (date.date == DateStyle::Slash && order == DateOrder::Undecided)
            refuse(path,
                   "ActiLife export: the preamble names no date format: the date order of start date "
                       + QuotedText(startDate) + " must be given",
                   startDateLine);
        if (!ResolveDate(date, order, epochs.startDay))
            refuse(path, "ActiLife export: start date " + QuotedText(startDate) + " is not a date",
                   startDateLine);
        shape.epochs = epochs;
    }
    // The first of these names present becomes the value column, so Axis1 wins where several
    // occur. If none is there, valueColumns stays empty.
    for (const char* activity : {"Axis1", "Activity", "Counts"})
        if (hasField(names, activity)) {
            shape.valueColumns = {activity};
            break;
        }
    return shape;
}

// ---- Actiware ----------------------------------------------------------------

bool isActiwareHeader(const std::vector<std::string>& fields)
{
    return hasField(fields, "Activity")
        && (hasField(fields, "Off-Wrist Status") || hasField(fields, "Interval Status"));
}

// Looks through all the lines that were read, since the header has no fixed place. The plain
// search for "Activity" spares most lines the splitting; it minds case, so a header must spell the
// word this way even though the field comparison after it does not.
std::optional<std::size_t> actiwareHeader(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("Activity") != std::string::npos
            && isActiwareHeader(fieldsOf(lines[i], delimiterOf(lines[i]))))
            return i;
    return std::nullopt;
}

TableShape actiware(const std::string& path, const std::vector<std::string>& lines,
                    const TableOptions& options)
{
    const std::optional<std::size_t> header = actiwareHeader(lines);
    if (!header)
        refuse(path,
               "not an Actiware export: no header names Activity with Off-Wrist Status or Interval Status in "
               "the "
               "first "
                   + std::to_string(lines.size()) + " lines",
               0);
    TableShape shape;
    shape.device = TableDevice::Actiware;
    // The header's index equals the number of lines before it, so the header itself is the first
    // line left to read.
    shape.skipLines = static_cast<long>(*header);
    const char delimiter = options.delimiter.value_or(delimiterOf(lines[*header]));
    keepPairs(shape, lines, shape.skipLines, delimiter);
    const std::vector<std::string> names = fieldsOf(lines[*header], delimiter);
    shape.header = true;
    if (hasField(names, "Date") && hasField(names, "Time")) {
        shape.dateColumn = "Date";
        shape.timeColumn = "Time";
    }
    shape.valueColumns = {"Activity"};
    // The two status columns mask differently. Off-Wrist Status lists no words, so only a non-zero
    // number masks a row and other text is refused. Interval Status masks on "EXCLUDED" and lets
    // any other word pass.
    if (hasField(names, "Off-Wrist Status"))
        shape.masks.push_back({"Off-Wrist Status", {}, false});
    if (hasField(names, "Interval Status"))
        shape.masks.push_back({"Interval Status", {"EXCLUDED"}, true});
    return shape;
}

// ---- AWD -----------------------------------------------------------------------

bool awdDate(const std::string& text, std::int64_t& day)
{
    static const char* const Months[]
        = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    const std::string t = trimmed(text);
    const std::size_t a = t.find('-');
    const std::size_t b = a == std::string::npos ? a : t.find('-', a + 1);
    // Checks the positions of the dashes before anything is cut out. In "05-May-2014" they are at
    // 2 and 6: one or two characters before the first, b - a of 4 for a three-letter month, and 11
    // - 6 - 1 = 4 for the year.
    if (b == std::string::npos || a == 0 || a > 2 || b - a != 4 || t.size() - b - 1 != 4)
        return false;
    const std::string d = t.substr(0, a);
    const std::string y = t.substr(b + 1);
    if (!std::all_of(d.begin(), d.end(), ::isdigit) || !std::all_of(y.begin(), y.end(), ::isdigit))
        return false;
    int month = 0;
    for (int m = 0; m < 12; ++m)
        if (EqualsIgnoringCase(t.substr(a + 1, 3), Months[m]))
            month = m + 1;
    // The length and digit checks above guarantee at most four digits here, so neither conversion
    // can throw.
    const long year = std::stol(y);
    const int dayOfMonth = std::stoi(d);
    if (month == 0 || !IsValidDate(year, month, dayOfMonth))
        return false;
    day = DayNumber(year, month, dayOfMonth);
    return true;
}

// Seconds of an AWD epoch code; 0 for an unknown code.
long awdEpochSeconds(const std::string& code)
{
    const std::string c = trimmed(code);
    if (c == "1")
        return 15;
    if (c == "2")
        return 30;
    if (c == "4")
        return 60;
    if (c == "8")
        return 120;
    if (c == "20")
        return 300;
    return 0;
}

// The format has no mark of its own, so three header lines must fit together: a date, a clock time
// and a known epoch code. The size is tested first in the return because lines[1] and lines[3] are
// read directly, while the clock line goes through lineAt and may be missing.
bool isAwd(const std::vector<std::string>& lines)
{
    std::int64_t day = 0;
    bool clock = false;
    clockSeconds(trimmed(lineAt(lines, 2)), clock);
    return lines.size() >= 7 && awdDate(lines[1], day) && clock && awdEpochSeconds(lines[3]) > 0;
}

TableShape awd(const std::string& path, const std::vector<std::string>& lines)
{
    TableShape shape;
    shape.device = TableDevice::Awd;
    if (lines.size() < 7)
        refuse(path, "AWD file: the header of 7 lines ends at line " + std::to_string(lines.size()), 0);
    TableEpochs epochs;
    if (!awdDate(lines[1], epochs.startDay))
        refuse(path, "AWD file: start date " + QuotedText(trimmed(lines[1])) + " is not a date DD-Mon-YYYY",
               2);
    bool ok = false;
    epochs.startSecond = clockSeconds(trimmed(lines[2]), ok);
    if (!ok)
        refuse(path, "AWD file: start time " + QuotedText(trimmed(lines[2])) + " is not a clock time", 3);
    const long seconds = awdEpochSeconds(lines[3]);
    // 0 is the answer for an unknown code, never a real epoch length.
    if (seconds == 0)
        refuse(path,
               "AWD file: epoch code " + QuotedText(trimmed(lines[3]))
                   + " is none of 1 (15 s), 2 (30 s), 4 (1 min), 8 (2 min), 20 (5 min)",
               4);
    epochs.epochSeconds = static_cast<double>(seconds);
    shape.epochs = epochs;
    static const char* const Keys[]
        = {"Name", "Start Date", "Start Time", "Epoch Code", "Age", "Serial Number", "Sex"};
    for (std::size_t i = 0; i < 7; ++i)
        shape.metadata.emplace_back(Keys[i], trimmed(lines[i]));
    shape.metadata.emplace_back("Epoch Length", std::to_string(seconds) + " s");
    shape.skipLines = 7;
    // The rows have no header and no time column: the two names are given here, and the times
    // follow from the start and the epoch length.
    shape.header = false;
    shape.columnNames = {"activity", "marker"};
    shape.valueColumns = {"activity"};
    shape.markerAfterCount = true;
    return shape;
}

// ---- GENEActiv -----------------------------------------------------------------

constexpr long GeneActivHeaderLines = 100;

bool isGeneActiv(const std::vector<std::string>& lines)
{
    const std::vector<std::string> fields = fieldsOf(lineAt(lines, 0), ',');
    return fields.size() >= 2 && EqualsIgnoringCase(fields[0], "Device Type")
        && startsWith(fields[1], "GENEActiv");
}

TableShape geneActiv(const std::string& path, const std::vector<std::string>& lines,
                     const TableOptions& options)
{
    if (!isGeneActiv(lines))
        refuse(path, "not a GENEActiv export: line 1 is not 'Device Type,GENEActiv'", 1);
    TableShape shape;
    shape.device = TableDevice::GeneActiv;
    shape.skipLines = GeneActivHeaderLines;
    // The header block is split at commas whatever the options say; the delimiter option applies
    // only to the table after it.
    keepPairs(shape, lines, GeneActivHeaderLines, ',');
    const std::size_t first = nextLine(lines, static_cast<std::size_t>(GeneActivHeaderLines));
    const char delimiter = options.delimiter.value_or(',');
    const std::vector<std::string> fields = fieldsOf(lineAt(lines, first), delimiter);
    // If the file ends within its header, lineAt gives an empty line here and the split gives one
    // empty field.
    const bool headed = fields.empty() || !isTimeText(fields.front());
    shape.header = headed;
    if (!headed) {
        static const char* const Names[] = {"timestamp",   "x mean", "y mean", "z mean", "lux",  "button",
                                            "temperature", "SVMgs",  "x sd",   "y sd",   "z sd", "peak lux"};
        // Names are handed out from the left for as many fields as the first row has, so a
        // narrower export gets fewer of them.
        for (const char* name : Names)
            if (shape.columnNames.size() < fields.size())
                shape.columnNames.emplace_back(name);
        shape.timeColumn = "timestamp";
        // SVMgs is the eighth name, so it can be the value column only if the row has at least 8
        // fields.
        if (fields.size() >= 8)
            shape.valueColumns = {"SVMgs"};
    }
    return shape;
}

// ---- OMGUI and UK Biobank: a header of their own, no preamble --------------------

std::vector<std::string> headerFields(const std::vector<std::string>& lines, const TableOptions& options)
{
    // Both formats recognised this way begin with their header, so it is the first line that is
    // not blank or a comment.
    const std::string& line = lineAt(lines, nextLine(lines, 0));
    return fieldsOf(line, options.delimiter.value_or(delimiterOf(line)));
}

bool isOmgui(const std::vector<std::string>& header)
{
    return header.size() >= 2 && EqualsIgnoringCase(header[0], "Time") && startsWith(header[1], "Mean SVM");
}

bool isUkBiobank(const std::vector<std::string>& header)
{
    return header.size() >= 2 && EqualsIgnoringCase(header[0], "time")
        && EqualsIgnoringCase(header[1], "acc");
}

TableShape omgui(const std::string& path, const std::vector<std::string>& lines, const TableOptions& options)
{
    const std::vector<std::string> header = headerFields(lines, options);
    if (!isOmgui(header))
        refuse(path, "not an OMGUI epoch export: the header does not start with 'Time,Mean SVM (g)'",
               static_cast<long>(nextLine(lines, 0)) + 1);
    TableShape shape;
    shape.device = TableDevice::Omgui;
    shape.header = true;
    // Takes the names as the file writes them, because the tests ignore case and for the second
    // column look only at how it begins: "Mean SVM (g)" is kept whole.
    shape.timeColumn = header[0];
    shape.valueColumns = {header[1]};
    return shape;
}

TableShape ukBiobank(const std::string& path, const std::vector<std::string>& lines,
                     const TableOptions& options)
{
    const std::vector<std::string> header = headerFields(lines, options);
    if (!isUkBiobank(header))
        refuse(path, "not a UK Biobank time series: the header does not start with 'time,acc'",
               static_cast<long>(nextLine(lines, 0)) + 1);
    TableShape shape;
    shape.device = TableDevice::UkBiobank;
    shape.header = true;
    shape.timeColumn = header[0];
    shape.valueColumns = {header[1]};
    // The column is optional. With no words listed, only a non-zero number in it masks a row.
    if (hasField(header, "imputed"))
        shape.masks.push_back({"imputed", {}, false});
    return shape;
}

TableShape plain(const std::vector<std::string>& lines, const TableOptions& options)
{
    TableShape shape;
    // A count from the user replaces the search altogether, even when it is 0.
    shape.skipLines = options.skipLines ? *options.skipLines : findPreamble(lines, options);
    if (shape.skipLines > 0) {
        const std::size_t at = nextLine(lines, static_cast<std::size_t>(shape.skipLines));
        // The delimiter is judged from the table's first line, not from the preamble, whose lines
        // may hold no delimiter at all.
        keepPairs(shape, lines, shape.skipLines, options.delimiter.value_or(delimiterOf(lineAt(lines, at))));
    }
    return shape;
}

} // namespace

TableShape ExamineTable(const std::string& path, const TableOptions& options)
{
    // Tested before the file is opened, and before the count is turned into an unsigned index,
    // where a negative one would become huge.
    if (options.skipLines && *options.skipLines < 0)
        refuse(path, "the lines to skip must be 0 or more", 0);
    TableDevice device = options.device;
    const std::vector<std::string> lines = firstLines(path);
    if (device == TableDevice::Auto) {
        // A given line count turns recognition off, so the file is read as a plain table unless
        // the options also name a device.
        if (options.skipLines)
            device = TableDevice::Plain;
        else if (isActiLife(lines))
            device = TableDevice::ActiLife;
        else if (isGeneActiv(lines))
            device = TableDevice::GeneActiv;
        else if (isAwd(lines))
            device = TableDevice::Awd;
        else if (isOmgui(headerFields(lines, options)))
            device = TableDevice::Omgui;
        else if (isUkBiobank(headerFields(lines, options)))
            device = TableDevice::UkBiobank;
        else if (actiwareHeader(lines))
            device = TableDevice::Actiware;
        else
            device = TableDevice::Plain;
    }
    TableShape shape;
    switch (device) {
    case TableDevice::ActiLife:
        shape = actiLife(path, lines, options);
        break;
    case TableDevice::Actiware:
        shape = actiware(path, lines, options);
        break;
    case TableDevice::Awd:
        shape = awd(path, lines);
        break;
    case TableDevice::GeneActiv:
        shape = geneActiv(path, lines, options);
        break;
    case TableDevice::Omgui:
        shape = omgui(path, lines, options);
        break;
    case TableDevice::UkBiobank:
        shape = ukBiobank(path, lines, options);
        break;
    // Auto has been replaced above, so it is listed only to complete the switch. The return passes
    // by the override below, which plain has already taken into account.
    case TableDevice::Auto:
    case TableDevice::Plain:
        return plain(lines, options);
    }
    if (options.skipLines)
        shape.skipLines = *options.skipLines; // the user's count wins over the device's
    return shape;
}

namespace {
struct DeviceText
{
    TableDevice device;
    const char* name;
};
// The one table behind the three functions below. A new device needs a row here to be accepted by
// name, to have a name and to appear in messages; the order of the rows is the order in messages.
constexpr DeviceText DeviceTexts[] = {
    {TableDevice::Auto, "auto"},         {TableDevice::Plain, "table"},
    {TableDevice::ActiLife, "actilife"}, {TableDevice::Actiware, "actiware"},
    {TableDevice::Awd, "awd"},           {TableDevice::GeneActiv, "geneactiv"},
    {TableDevice::Omgui, "omgui"},       {TableDevice::UkBiobank, "ukbiobank"},
};
} // namespace

std::optional<TableDevice> DeviceFromText(std::string_view text)
{
    for (const DeviceText& d : DeviceTexts)
        if (text == d.name)
            return d.device;
    return std::nullopt;
}

std::string DeviceName(TableDevice device)
{
    for (const DeviceText& d : DeviceTexts)
        if (d.device == device)
            return d.name;
    return {};
}

std::string DeviceNames()
{
    std::string names;
    for (const DeviceText& d : DeviceTexts)
        names += (names.empty() ? "" : ", ") + std::string(d.name);
    return names;
}

// Compares only the letters, and as a whole word: "Date-Time" becomes "datetime" and matches,
// while "Time (s)" becomes "times" and does not. The plain search relies on this to find a header.
bool IsTimeColumnName(std::string_view name)
{
    std::string letters;
    for (const char c : name)
        if (std::isalpha(static_cast<unsigned char>(c)))
            letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const Words[] = {"time", "date", "datetime", "timestamp", "clock", "hour", "hours"};
    return std::any_of(std::begin(Words), std::end(Words), [&](const char* w) { return letters == w; });
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too, since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x))
                   == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace korvel
