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
// The file is read in large blocks (no larger than the file) and parsed with
// std::from_chars, plain decimals of up to 2^53 with at most 22 decimals by one exact
// division that gives the same double; runs of lines of one short plain decimal, by
// ReadFields, several lines at once (PlainLineRun.h): no per-character virtual calls
// and no allocation per field; memory use is fixed.
//
// Reasons given in DataError (its file is the path):
//   "cannot open: <system reason>"          missing, unreadable, or a folder
//   "cannot read: <system reason>"          a read failed
//   "empty field"                           ",," or a comma at the start or end of a line
//   "'<text>' is not a number"              abc, NA, nan, inf, 0x1A, 12abc, 1.2.3, +-1
//   "'<text>' is out of range"              beyond what a double holds (1e400, 1e-400)
//   "field of more than 128 characters"
//   "<what> missing: the file ends"         ReadField when no field is left
// Line and field (its place on the line and in the file): of the bad field for "empty
// field", "not a number", "out of range" and "more than 128 characters"; of the last
// field read for "missing" and "cannot read"; none for "cannot open".

#include "input/FieldSource.h"
#include "input/PlainLineRun.h"
#include "input/ReadOnlyFile.h"

#include <cstddef>
#include <memory>
#include <string>

namespace korvel {

class FieldReader final : public FieldSource
{
public:
    static constexpr std::size_t BlockSize = 256 * 1024;
    // Longest field accepted; longer ones are data errors wherever they stand.
    static constexpr std::size_t MaxFieldLength = 128;

    // Opens path for reading; throws DataError when it cannot be opened or is a folder.
    explicit FieldReader(const std::string& path);
    ~FieldReader() override;
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    // True when no further field follows (only blanks and line breaks remain).
    // Throws DataError on an empty field after a trailing comma.
    bool AtEnd() override;

    // Reads the next field. Throws DataError when the file has ended (what names
    // what was expected, e.g. "value") or the field is not a number.
    double ReadField(const char* what = "value") override;

    // Reads up to count further fields into out, exactly as that many calls of AtEnd and
    // ReadField would, and returns how many it read: fewer only at the end of the file.
    // Throws DataError as ReadField does (the fields before the bad one are in out, but
    // the count is lost with the exception).
    std::size_t ReadFields(double* out, std::size_t count) override;
    // The fields of plain lines are added as they are converted.
    std::size_t ReadFieldsAdding(double* out, std::size_t count, CycleFigures& figures) override;

    // Line of the last field read (1-based), its position among all fields and its
    // position on its line; all 0 before the first field.
    long line() const override { return m_fieldLine; }
    long fieldNumber() const override { return m_fieldCount; }
    long fieldOnLine() const override { return m_fieldLinePosition; }
    const std::string& path() const { return m_path; }

    // Moves to the end of the file, counting the fields passed without reading them as
    // numbers (so a field that is not one counts too, and commas are not checked).
    // Afterwards the reader is at its end; line() and fieldNumber() stay those of the
    // last field read. Throws DataError only when reading the file fails.
    long SkipRemainingFields() override;

    // True when some line held fields and every line that did, up to where reading
    // stands, held exactly two: a file of pairs. Meaningful once the file was read or
    // skipped to its end.
    bool EveryLineHoldsTwoFields() const override;

    void close() override;

private:
    // Reads the next block; false when the file has no more bytes.
    bool fill();
    // Moves over separators to the start of the next field; false at the end of the file.
    bool toNextField();
    // The quick way of toNextField: steps over CR LF, or a LF not after a CR, when a field
    // follows at once; false (nothing changed) otherwise. Needs 3 bytes in the block.
    bool passLineBreak();
    // The fast part of ReadFields: fields of one plain decimal per line; stops at the
    // first other field, leaving it unread.
    std::size_t readPlainLines(double* out, std::size_t count, CycleFigures* figures);
    // ReadFields, adding each field to figures when there are any.
    std::size_t readFields(double* out, std::size_t count, CycleFigures* figures);
    double parseField();
    double parseGathered();
    double accept(double value);
    // A line break: the fields counted on the line go into the file's line statistics.
    void endLine();
    [[noreturn]] void failTooLong() const;
    // Fails at the next field of the current line (an empty or bad field).
    [[noreturn]] void failHere(const std::string& reason) const;
    [[noreturn]] void fail(const std::string& reason, long line, long field, long fieldOnLine) const;

    std::string m_path;
    ReadOnlyFile m_file;
    int m_runDecimals = -1; // what the next run of plain lines expects
    std::unique_ptr<char[]> m_storage;
    char* m_buffer = nullptr; // m_capacity bytes in m_storage, not zeroed
    std::size_t m_capacity = 0;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_firstBlock = true;
    bool m_atField = false; // m_pos is at the start of a field
    long m_lineFields = 0; // fields read on the current line
    bool m_lineNotOfTwo = false; // a line held a number of fields other than two
    bool m_lineOfTwo = false; // a line held two fields
    bool m_pendingComma = false; // a comma after a field: another must follow on this line
    bool m_lastWasCr = false; // so that CR LF counts as one line break
    long m_line = 1;
    long m_fieldLine = 0;
    long m_fieldCount = 0;
    long m_fieldLinePosition = 0;
};

} // namespace korvel
