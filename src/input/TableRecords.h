#pragma once
// The records of a delimited text table, read from a file in blocks.
//
// A record is one line: fields separated by the delimiter (',', ';' or tab). Lines end
// in CR LF, LF or CR. A field may be quoted (RFC 4180): inside double quotes the
// delimiter and line breaks are text, and "" stands for one quote; blanks around the
// quotes are allowed. Unquoted fields lose their leading and trailing blanks (and
// tabs, unless the tab is the delimiter); quoted ones keep their inner text as it is.
// A UTF-8 byte-order mark at the start is skipped. Lines that start with '#', blank
// lines, and lines whose fields are all empty (";;;" from a spreadsheet) are passed
// over, and so are the lines a preamble takes (passOver), whatever they hold. A file
// whose name ends ".gz" is inflated as it is read (TableByteSource).
//
// Memory is bounded: one buffer of at most BufferSize bytes (what a smaller file needs),
// which must hold one whole record.
// Failures are DataError with the file and the physical line (1-based): "cannot
// open: ...", "cannot read: ...", "quote opened on line N is not closed", "text after
// a closing quote", "line of more than N bytes", and "'\x00' in the file" for a NUL
// byte (binary data, UTF-16).

#include "input/TableByteSource.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct TableField
{
    std::string_view text;
    long line = 0; // physical line where the field starts
    bool quoted = false;
};

class TableRecords
{
public:
    static constexpr std::size_t BufferSize = 1024 * 1024;

    explicit TableRecords(const std::string& path);
    TableRecords(const TableRecords&) = delete;
    TableRecords& operator=(const TableRecords&) = delete;

    // The delimiter of the first line that is not a comment or blank: tab when it
    // holds a tab outside quotes, else ';' when it holds one, else ','.
    char detectDelimiter();
    void setDelimiter(char delimiter);
    // Passes over physical lines 1 to lines as they are (no quotes, no fields); before
    // the first call of next() or detectDelimiter().
    void passOver(long lines);
    char delimiter() const { return m_delimiter; }

    // Reads the next record; false at the end of the file. The fields stay valid until
    // the next call.
    bool next();
    const std::vector<TableField>& fields() const { return m_fields; }
    long line() const { return m_recordLine; } // physical line where the record starts
    const std::string& path() const { return m_path; }

private:
    enum class Scan
    {
        Record,
        NeedMore,
        Skipped // a comment or blank line was passed over
    };
    // Reads more bytes behind those not yet consumed; false when none came.
    bool fill();
    Scan scanRecord();
    void unescape(TableField& field);
    [[noreturn]] void fail(const std::string& reason, long line) const;

    std::string m_path;
    TableByteSource m_file;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    long m_line = 1;
    long m_passOver = 0; // the physical lines of a preamble
    long m_recordLine = 0;
    char m_delimiter = ',';
    std::array<bool, 256> m_endsField{}; // the delimiter, CR and LF
    std::vector<TableField> m_fields;
    std::vector<bool> m_escaped;
};

} // namespace korvel
