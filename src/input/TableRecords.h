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
// which must hold one whole record. A chunk of a file already in memory (one that ends
// where a record ends, TableChunks) is read in place, as if it were the rest of the file.
// Failures are DataError with the file and the physical line (1-based): "cannot
// open: ...", "cannot read: ...", "quote opened on line N is not closed", "text after
// a closing quote", "line of more than N bytes", and "'\x00' in the file" for a NUL
// byte (binary data, UTF-16).

#include "input/TableByteSource.h"

#include <array>
#include <cstdint>
#include <optional>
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
    // The records of bytes [data, data + size), whose first byte is on physical line
    // `firstLine`; the bytes must outlive the reading; quoted fields are unescaped into
    // storage of the records' own, so that the bytes may be read again. path names the file
    // in messages.
    TableRecords(const std::string& path, const char* data, std::size_t size, long firstLine, char delimiter);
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
    // The offset in the file (or the bytes given) of the first byte not yet read into a
    // record, and its physical line.
    std::uint64_t offset() const { return m_consumed + m_pos; }
    long nextLine() const { return m_line; }
    // Reads on from a record's start at `offset` of the file (or of the bytes given), on
    // physical line `line`.
    void restartAt(std::uint64_t offset, long line);

    // For a caller that splits and reads a plain record itself, in one walk: one with no
    // quote, no blank around a field and no CR but one just before its LF, ended by that
    // line break among the bytes at hand.
    // plainBytes gives those bytes [first, last) from the reading position; false when
    // the next record could be no plain one whatever it holds (a preamble's line, a
    // comment, a blank line, no bytes at hand). passPlain moves past the record read, its
    // line break just before `next`; fields() are not set for it.
    bool plainBytes(const char*& first, const char*& last) const
    {
        if (m_pos == m_end || m_line <= m_passOver || m_data[m_pos] == '#' || m_data[m_pos] == '\r'
            || m_data[m_pos] == '\n')
            return false;
        first = m_data + m_pos;
        last = m_data + m_end;
        return true;
    }
    void passPlain(const char* next)
    {
        m_recordLine = m_line++;
        m_pos = static_cast<std::size_t>(next - m_data);
    }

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
    void unescapeFields();
    [[noreturn]] void fail(const std::string& reason, long line) const;

    std::string m_path;
    std::optional<TableByteSource> m_file; // none for bytes given
    std::vector<char> m_buffer;
    const char* m_data = nullptr; // m_buffer's bytes, or those given
    std::uint64_t m_consumed = 0; // bytes of the file before m_data[0]
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    long m_line = 1;
    long m_passOver = 0; // the physical lines of a preamble
    long m_recordLine = 0;
    char m_delimiter = ',';
    std::array<bool, 256> m_endsField{}; // the delimiter, CR and LF
    std::vector<TableField> m_fields;
    std::vector<std::size_t> m_escaped; // the fields holding "", to unescape
    std::string m_unescaped; // their text, for bytes given
};

} // namespace korvel
