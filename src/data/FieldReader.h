#pragma once
// Sequential reader of the numeric fields of a data file.
//
// Format: decimal numbers with a point as separator, an optional sign and an optional
// exponent (1e3). Fields are separated by line breaks (CR LF, a lone LF or a lone CR),
// by a comma, or by blanks and tabs. Blank lines and trailing blanks are ignored, a
// UTF-8 byte-order mark at the start is skipped, and a final line break makes no
// difference. An empty field (two commas, or a comma before a line break or the end)
// and a field that is not a finite number (abc, NA, nan, inf, 1e400, 12x) are data
// errors that name the line and the field.
//
// The file is read in large blocks and parsed with std::from_chars: no per-character
// virtual calls and no allocation per field; memory use is fixed.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace korvel {

class FieldReader
{
public:
    // Opens path for reading; throws DataError when it cannot be opened or is a folder.
    explicit FieldReader(const std::string& path);
    ~FieldReader();
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    // True when no further field follows (only blanks and line breaks remain).
    // Throws DataError on an empty field after a trailing comma.
    bool AtEnd();

    // Reads the next field. Throws DataError when the file has ended (what names
    // what was expected, e.g. "value") or the field is not a number.
    double ReadField(const char* what = "value");

    // Line of the last field read (1-based), and its position among all fields.
    long line() const { return m_fieldLine; }
    long fieldNumber() const { return m_fieldCount; }
    const std::string& path() const { return m_path; }

    void close();

private:
    bool fill();
    int peek();
    void skipSeparators();
    [[noreturn]] void fail(const std::string& reason) const;

    std::string m_path;
    std::FILE* m_file = nullptr;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    bool m_started = false;
    bool m_pendingComma = false;
    bool m_lastWasCr = false;
    long m_line = 1;
    long m_fieldLine = 0;
    long m_fieldCount = 0;
};

} // namespace korvel
