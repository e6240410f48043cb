#include "input/FieldReader.h"

#include "input/DataFileOpening.h"
#include "input/PlainDecimal.h"
#include "input/PlainLineRun.h"
#include "input/QuotedText.h"
#include "state/Errors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>

namespace korvel {

namespace {

// Characters that end a field. Everything else belongs to the field and must make up
// a number.
constexpr std::array<bool, 256> separatorTable()
{
    std::array<bool, 256> table{};
    table[static_cast<unsigned char>(' ')] = true;
    table[static_cast<unsigned char>('\t')] = true;
    table[static_cast<unsigned char>('\r')] = true;
    table[static_cast<unsigned char>('\n')] = true;
    table[static_cast<unsigned char>(',')] = true;
    return table;
}
constexpr std::array<bool, 256> Separators = separatorTable();

bool isSeparator(char c)
{
    return Separators[static_cast<unsigned char>(c)];
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number starts with a sign, a digit, or a point and a digit. This keeps out what
// from_chars would also take (inf, nan); the plus sign, which from_chars does not
// take, is passed over by the caller.
bool startsAsNumber(const char* first, const char* last)
{
    if (first != last && (*first == '+' || *first == '-'))
        ++first;
    return first != last && (isDigit(*first) || (*first == '.' && first + 1 != last && isDigit(first[1])));
}

// A field of the form [sign] digits [. digits] that ends in a separator before last,
// read the quick exact way. Returns the end of the field, or null for any other field
// (nothing is consumed).
const char* parsePlainDecimal(const char* first, const char* last, double& value)
{
    const char* const end = ReadPlainDecimal(first, last, '.', value);
    return end != nullptr && end != last && isSeparator(*end) ? end : nullptr;
}

} // namespace

FieldReader::FieldReader(const std::string& path)
    : m_path(path)
{
    OpenDataFile(m_file, path);
    // A small file needs no full block: the buffer is not zeroed, and each page of it
    // costs a fault at the first read.
    const std::optional<std::size_t> size = m_file.regularSize();
    m_capacity = size && *size < BlockSize ? std::max<std::size_t>(*size + 1, 64) : BlockSize;
    // The bytes before the block are read, and masked off, by the word-wise conversion
    // of a field at its start.
    m_storage = std::make_unique_for_overwrite<char[]>(PlainLineBefore + m_capacity);
    std::memset(m_storage.get(), 0, PlainLineBefore);
    m_buffer = m_storage.get() + PlainLineBefore;
}

FieldReader::~FieldReader()
{
    close();
}

void FieldReader::close()
{
    m_file.close();
}

bool FieldReader::fill()
{
    m_pos = 0;
    m_end = 0;
    if (!m_file.isOpen())
        return false;
    int error = 0;
    m_end = m_file.read(m_buffer, m_capacity, error);
    if (error != 0)
        fail(ReadFailureReason(error), m_fieldLine, m_fieldCount, m_fieldLinePosition);
    if (m_firstBlock) {
        m_firstBlock = false;
        if (m_end >= 3 && std::memcmp(m_buffer, "\xEF\xBB\xBF", 3) == 0)
            m_pos = 3;
    }
    return m_pos < m_end;
}

bool FieldReader::toNextField()
{
    if (m_atField)
        return true;
    // Most fields follow a line break (CR LF, or LF) at once: step over it directly. The
    // walk below gives the same state; it takes every other case.
    if (!m_pendingComma && m_end - m_pos >= 3 && passLineBreak())
        return true;
    for (;;) {
        if (m_pos == m_end && !fill()) {
            if (m_pendingComma)
                failHere("empty field");
            return false;
        }
        switch (m_buffer[m_pos]) {
        case ' ':
        case '\t':
            m_lastWasCr = false;
            break;
        case '\r':
        case '\n':
            if (m_pendingComma)
                failHere("empty field");
            if (m_buffer[m_pos] == '\r' || !m_lastWasCr)
                ++m_line;
            m_lastWasCr = m_buffer[m_pos] == '\r';
            endLine();
            break;
        case ',':
            // A comma only ever stands between two fields of one line.
            if (m_pendingComma || m_lineFields == 0)
                failHere("empty field");
            m_pendingComma = true;
            m_lastWasCr = false;
            break;
        default:
            m_lastWasCr = false;
            m_atField = true;
            return true;
        }
        ++m_pos;
    }
}

bool FieldReader::AtEnd()
{
    return !toNextField();
}

double FieldReader::ReadField(const char* what)
{
    if (!toNextField())
        fail(std::string(what) + " missing: the file ends", m_fieldLine, m_fieldCount, m_fieldLinePosition);
    return parseField();
}

std::size_t FieldReader::ReadFields(double* out, std::size_t count)
{
    return readFields(out, count, nullptr);
}

std::size_t FieldReader::ReadFieldsAdding(double* out, std::size_t count, CycleFigures& figures)
{
    CycleFigures running = figures;
    const std::size_t done = readFields(out, count, &running);
    figures = running;
    return done;
}

std::size_t FieldReader::readFields(double* out, std::size_t count, CycleFigures* figures)
{
    std::size_t done = 0;
    while (done < count) {
        done += readPlainLines(out + done, count - done, figures);
        if (done == count || AtEnd())
            break;
        out[done] = ReadField();
        if (figures != nullptr)
            figures->add(out[done]);
        ++done;
    }
    return done;
}

std::size_t FieldReader::readPlainLines(double* out, std::size_t count, CycleFigures* figures)
{
    // The usual file, one short plain decimal per line ending in CR LF or LF, converted
    // a run of lines at a time. The state afterwards is what reading the run field by
    // field would leave: after the last field, or, when the run stopped before count,
    // with the line break after it passed as toNextField's quick way passes it. The first
    // line that holds anything else is left to the general way.
    if (m_pendingComma || m_end - m_pos < PlainLineReach + 2)
        return 0;
    if (!m_atField && !passLineBreak())
        return 0;
    const PlainLineRun run = ReadPlainLineRun(m_buffer + m_pos, m_buffer + m_end - PlainLineReach, out, count,
                                              m_runDecimals, figures);
    m_runDecimals = run.decimals;
    const auto lines = static_cast<long>(run.fields);
    if (lines == 0)
        return 0;
    // The first field may follow others on its line; each later one is alone on its own.
    ++m_lineFields;
    if (lines > 1) {
        endLine();
        if (lines > 2)
            m_lineNotOfTwo = true;
        m_line += lines - 1;
        m_lineFields = 1;
    }
    m_fieldCount += lines;
    m_fieldLine = m_line;
    m_fieldLinePosition = m_lineFields;
    m_atField = false;
    m_pos = static_cast<std::size_t>(run.lastEnd - m_buffer);
    if (run.fields < count) // the last field stands before the run's limit, far from the end
        passLineBreak();
    return run.fields;
}

bool FieldReader::passLineBreak()
{
    const char* const p = m_buffer + m_pos;
    const std::size_t lineBreak = p[0] == '\r' && p[1] == '\n' ? 2 : (p[0] == '\n' && !m_lastWasCr ? 1 : 0);
    if (lineBreak == 0 || isSeparator(p[lineBreak]))
        return false;
    m_pos += lineBreak;
    ++m_line;
    m_lastWasCr = false;
    endLine();
    m_atField = true;
    return true;
}

double FieldReader::parseField()
{
    // Most fields are plain decimals well inside the block: read them at once. Any other
    // field takes the general ways below, which give the same value or the error.
    const char* const first = m_buffer + m_pos;
    const char* const blockEnd = m_buffer + m_end;
    double plain = 0;
    if (const char* end = parsePlainDecimal(first, blockEnd, plain)) {
        m_pos = static_cast<std::size_t>(end - m_buffer);
        return accept(plain);
    }
    if (static_cast<std::size_t>(blockEnd - first) > MaxFieldLength && startsAsNumber(first, blockEnd)) {
        double value = 0;
        const auto [end, ec]
            = std::from_chars(*first == '+' ? first + 1 : first, blockEnd, value, std::chars_format::general);
        if (ec == std::errc() && static_cast<std::size_t>(end - first) <= MaxFieldLength
            && isSeparator(*end)) {
            m_pos = static_cast<std::size_t>(end - m_buffer);
            return accept(value);
        }
    }
    return parseGathered();
}

double FieldReader::parseGathered()
{
    const char* first = m_buffer + m_pos;
    const char* last = first;
    const char* const blockEnd = m_buffer + m_end;
    while (last != blockEnd && !isSeparator(*last))
        ++last;

    // A field that runs to the end of the block may go on in the next one: gather it
    // here (fields are short, so a small fixed buffer does).
    char joined[MaxFieldLength];
    if (last == blockEnd) {
        std::size_t length = 0;
        auto append = [&](const char* from, const char* to) {
            const auto piece = static_cast<std::size_t>(to - from);
            if (length + piece > MaxFieldLength)
                failTooLong();
            std::memcpy(joined + length, from, piece);
            length += piece;
        };
        append(first, last);
        m_pos = m_end;
        while (fill()) {
            first = m_buffer + m_pos;
            last = first;
            const char* const end = m_buffer + m_end;
            while (last != end && !isSeparator(*last))
                ++last;
            append(first, last);
            m_pos = static_cast<std::size_t>(last - m_buffer);
            if (last != end)
                break;
        }
        first = joined;
        last = joined + length;
    } else {
        if (static_cast<std::size_t>(last - first) > MaxFieldLength)
            failTooLong();
        m_pos = static_cast<std::size_t>(last - m_buffer);
    }

    const auto shown = [first, last] {
        return QuotedText(std::string_view(first, static_cast<std::size_t>(last - first)));
    };
    if (!startsAsNumber(first, last))
        failHere(shown() + " is not a number");
    double value = 0;
    const auto [end, ec]
        = std::from_chars(*first == '+' ? first + 1 : first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        failHere(shown() + " is out of range");
    if (ec != std::errc() || end != last)
        failHere(shown() + " is not a number");
    return accept(value);
}

double FieldReader::accept(double value)
{
    m_atField = false;
    ++m_fieldCount;
    m_fieldLine = m_line;
    m_fieldLinePosition = ++m_lineFields;
    m_pendingComma = false;
    return value;
}

void FieldReader::endLine()
{
    if (m_lineFields == 2)
        m_lineOfTwo = true;
    else if (m_lineFields != 0)
        m_lineNotOfTwo = true;
    m_lineFields = 0;
}

long FieldReader::SkipRemainingFields()
{
    long count = 0;
    bool inField = false; // reading stands on a separator or at the start of a field
    while (m_pos < m_end || fill()) {
        for (; m_pos < m_end; ++m_pos) {
            const char c = m_buffer[m_pos];
            if (c == '\r' || c == '\n')
                endLine();
            const bool separator = isSeparator(c);
            if (!separator && !inField) {
                ++count;
                ++m_lineFields;
            }
            inField = !separator;
        }
    }
    m_atField = false;
    m_pendingComma = false;
    return count;
}

bool FieldReader::EveryLineHoldsTwoFields() const
{
    const bool currentOfTwo = m_lineFields == 2;
    const bool currentOther = m_lineFields != 0 && m_lineFields != 2;
    return (m_lineOfTwo || currentOfTwo) && !m_lineNotOfTwo && !currentOther;
}

void FieldReader::failTooLong() const
{
    failHere("field of more than " + std::to_string(MaxFieldLength) + " characters");
}

void FieldReader::failHere(const std::string& reason) const
{
    fail(reason, m_line, m_fieldCount + 1, m_lineFields + 1);
}

void FieldReader::fail(const std::string& reason, long line, long field, long fieldOnLine) const
{
    throw DataError(reason, m_path, line, field, fieldOnLine);
}

} // namespace korvel
