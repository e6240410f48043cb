#include "input/TableRecords.h"

#include "input/DataFileOpening.h"
#include "state/Errors.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace korvel {

TableRecords::TableRecords(const std::string& path)
    : m_path(path)
    , m_file(std::in_place, path)
{
    // A small file needs no full buffer: the buffer is zeroed, and each page of it costs
    // a fault. One byte more than the file lets the first read meet its end.
    const std::optional<std::size_t> size = m_file->size();
    m_buffer.resize(size && *size < BufferSize ? std::max<std::size_t>(*size + 1, 64) : BufferSize);
    m_data = m_buffer.data();
    setDelimiter(',');
    if (fill() && m_end >= 3 && std::memcmp(m_buffer.data(), "\xEF\xBB\xBF", 3) == 0)
        m_pos = 3;
}

TableRecords::TableRecords(const std::string& path, const char* data, std::size_t size, long firstLine,
                           char delimiter)
    : m_path(path)
    , m_data(data)
    , m_end(size)
    , m_eof(true)
    , m_line(firstLine)
{
    setDelimiter(delimiter);
}

void TableRecords::restartAt(std::uint64_t offset, long line)
{
    m_line = line;
    if (!m_file) {
        m_pos = static_cast<std::size_t>(offset);
        return;
    }
    const std::string fault = m_file->seek(offset);
    if (!fault.empty())
        fail(fault, line);
    m_consumed = offset;
    m_pos = 0;
    m_end = 0;
    m_eof = false;
    m_line = line;
}

bool TableRecords::fill()
{
    if (m_eof)
        return false;
    if (m_pos > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_consumed += m_pos;
        m_pos = 0;
    }
    if (m_end == BufferSize)
        fail("line of more than " + std::to_string(BufferSize) + " bytes", m_line);
    if (m_end == m_buffer.size()) // the file grew between taking its size and reading it
        m_buffer.resize(std::min(BufferSize, 2 * m_buffer.size()));
    m_data = m_buffer.data();
    std::string fault;
    const std::size_t got = m_file->read(m_buffer.data() + m_end, m_buffer.size() - m_end, fault);
    if (!fault.empty())
        fail(fault, m_line);
    if (got == 0) {
        m_eof = true;
        return false;
    }
    m_end += got;
    return true;
}

void TableRecords::setDelimiter(char delimiter)
{
    m_delimiter = delimiter;
    m_endsField.fill(false);
    for (const char c : {delimiter, '\r', '\n'})
        m_endsField[static_cast<unsigned char>(c)] = true;
}

void TableRecords::passOver(long lines)
{
    m_passOver = lines;
}

char TableRecords::detectDelimiter()
{
    const char* const b = m_data;
    std::size_t p = m_pos;
    // The preamble's lines, as far as the first block holds them.
    for (long line = 1; line <= m_passOver && p < m_end; ++line) {
        while (p < m_end && b[p] != '\r' && b[p] != '\n')
            ++p;
        if (p < m_end && b[p] == '\r' && p + 1 < m_end && b[p + 1] == '\n')
            ++p;
        if (p < m_end)
            ++p;
    }
    // Pass over comments and blank lines to the first line that holds something.
    while (p < m_end && (b[p] == '#' || b[p] == '\r' || b[p] == '\n')) {
        if (b[p] == '#')
            while (p < m_end && b[p] != '\r' && b[p] != '\n')
                ++p;
        while (p < m_end && (b[p] == '\r' || b[p] == '\n'))
            ++p;
    }
    bool quoted = false;
    bool semicolon = false;
    for (; p < m_end && (quoted || (b[p] != '\r' && b[p] != '\n')); ++p) {
        if (b[p] == '"')
            quoted = !quoted;
        else if (!quoted && b[p] == '\t')
            return '\t';
        else if (!quoted && b[p] == ';')
            semicolon = true;
    }
    return semicolon ? ';' : ',';
}

TableRecords::Scan TableRecords::scanRecord()
{
    const char* const b = m_data;
    const std::size_t end = m_end;
    const char delimiter = m_delimiter;
    const bool tabIsBlank = delimiter != '\t';
    const auto isBlank = [tabIsBlank](char c) { return c == ' ' || (c == '\t' && tabIsBlank); };
    std::size_t p = m_pos;
    long line = m_line;

    // One line break at p (CR LF, LF or CR); NeedMore when a CR ends the bytes so far.
    const auto lineBreak = [&]() -> bool {
        if (b[p] == '\r') {
            if (p + 1 == end && !m_eof)
                return false;
            ++p;
            if (p < end && b[p] == '\n')
                ++p;
        } else {
            ++p;
        }
        ++line;
        return true;
    };

    if (m_line <= m_passOver || b[p] == '#' || b[p] == '\r' || b[p] == '\n') {
        while (p < end && b[p] != '\r' && b[p] != '\n')
            ++p;
        if (p == end && !m_eof)
            return Scan::NeedMore;
        if (p < end && !lineBreak())
            return Scan::NeedMore;
        m_pos = p;
        m_line = line;
        return Scan::Skipped;
    }

    m_escaped.clear();
    // The fields are written over those of the record before (rows have the same
    // number of fields): no growth, no checks of capacity, per field.
    std::size_t count = 0;
    bool anyText = false;
    for (;;) {
        while (p < end && isBlank(b[p]))
            ++p;
        if (p < end && b[p] == '"') {
            const long openedOn = line;
            const std::size_t start = ++p;
            bool escaped = false;
            for (;;) {
                // Up to the next quote or line break at once: most quoted text holds neither.
                while (p < end && b[p] != '"' && b[p] != '\r' && b[p] != '\n')
                    ++p;
                if (p == end) {
                    if (!m_eof)
                        return Scan::NeedMore;
                    fail("quote opened on line " + std::to_string(openedOn) + " is not closed", openedOn);
                }
                const char c = b[p];
                if (c == '"') {
                    if (p + 1 == end && !m_eof)
                        return Scan::NeedMore;
                    if (p + 1 < end && b[p + 1] == '"') {
                        escaped = true;
                        p += 2;
                        continue;
                    }
                    break;
                }
                if (c == '\r' || (c == '\n' && (p == start || b[p - 1] != '\r')))
                    ++line;
                ++p;
            }
            if (escaped)
                m_escaped.push_back(count);
            if (count == m_fields.size())
                m_fields.emplace_back();
            m_fields[count++] = {std::string_view(b + start, p - start), openedOn, true};
            ++p;
            while (p < end && isBlank(b[p]))
                ++p;
            if (p == end && !m_eof)
                return Scan::NeedMore;
            if (p < end && b[p] != delimiter && b[p] != '\r' && b[p] != '\n')
                fail("text after a closing quote", line);
            anyText = true;
        } else {
            const std::size_t start = p;
            while (p < end && !m_endsField[static_cast<unsigned char>(b[p])])
                ++p;
            if (p == end && !m_eof)
                return Scan::NeedMore;
            std::size_t last = p;
            while (last > start && isBlank(b[last - 1]))
                --last;
            if (count == m_fields.size())
                m_fields.emplace_back();
            m_fields[count++] = {std::string_view(b + start, last - start), line, false};
            anyText = anyText || last > start;
        }
        if (p == end)
            break;
        if (b[p] == delimiter) {
            ++p;
            continue;
        }
        if (!lineBreak())
            return Scan::NeedMore;
        break;
    }
    m_fields.resize(count);
    m_pos = p;
    m_line = line;
    return anyText ? Scan::Record : Scan::Skipped;
}

void TableRecords::unescapeFields()
{
    if (m_file) {
        for (const std::size_t i : m_escaped)
            unescape(m_fields[i]);
        return;
    }
    // Bytes given may be read again (from a record's start): their fields are unescaped
    // into storage of the records' own.
    std::size_t size = 0;
    for (const std::size_t i : m_escaped)
        size += m_fields[i].text.size();
    m_unescaped.resize(size);
    char* out = m_unescaped.data();
    for (const std::size_t i : m_escaped) {
        const std::string_view text = m_fields[i].text;
        char* const first = out;
        for (std::size_t k = 0; k < text.size(); ++k) {
            *out++ = text[k];
            if (text[k] == '"')
                ++k;
        }
        m_fields[i].text = std::string_view(first, static_cast<std::size_t>(out - first));
    }
}

void TableRecords::unescape(TableField& field)
{
    // Runs after the record is complete, so its bytes in the buffer may be rewritten.
    char* const first = const_cast<char*>(field.text.data());
    char* out = first;
    for (std::size_t i = 0; i < field.text.size(); ++i) {
        *out++ = field.text[i];
        if (field.text[i] == '"')
            ++i;
    }
    field.text = std::string_view(first, static_cast<std::size_t>(out - first));
}

bool TableRecords::next()
{
    for (;;) {
        if (m_pos == m_end && !fill())
            return false;
        const Scan scan = scanRecord();
        if (scan == Scan::NeedMore) {
            fill();
            continue;
        }
        if (scan == Scan::Skipped)
            continue;
        m_recordLine = m_fields.front().line;
        if (!m_escaped.empty())
            unescapeFields();
        return true;
    }
}

void TableRecords::fail(const std::string& reason, long line) const
{
    throw DataError(reason, m_path, line, 0);
}

} // namespace korvel
