#include "input/TableChunks.h"

#include "input/TableRecords.h"
#include "state/Errors.h"

#include <algorithm>
#include <cstring>

namespace korvel {

namespace {

// After the line break at b[i] when it is known to be whole; 0 for a CR that ends the bytes.
std::size_t afterBreak(const char* b, std::size_t n, std::size_t i)
{
    if (b[i] == '\n')
        return i + 1;
    if (i + 1 >= n)
        return 0;
    return b[i + 1] == '\n' ? i + 2 : i + 1;
}

std::size_t quoteFreeEnd(const char* b, std::size_t n)
{
    if (const void* lf = ::memrchr(b, '\n', n))
        return static_cast<std::size_t>(static_cast<const char*>(lf) - b) + 1;
    for (std::size_t i = n; i-- > 0;)
        if (b[i] == '\r')
            return afterBreak(b, n, i); // no LF follows it: 0 only for a CR at the very end
    return 0;
}

} // namespace

std::size_t RecordsEnd(const char* b, std::size_t n, char delimiter)
{
    if (std::memchr(b, '"', n) == nullptr)
        return quoteFreeEnd(b, n);
    enum class At
    {
        RecordStart,
        FieldStart,
        Unquoted,
        Quoted,
        QuoteSeen, // a quote inside quotes: closing, or the first of ""
        Comment
    };
    const bool tabIsBlank = delimiter != '\t';
    At at = At::RecordStart;
    std::size_t last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = b[i];
        const bool lineBreak = c == '\r' || c == '\n';
        switch (at) {
        case At::Quoted:
            if (c == '"')
                at = At::QuoteSeen;
            continue;
        case At::QuoteSeen:
            if (c == '"') {
                at = At::Quoted;
                continue;
            }
            break;
        case At::Comment:
            if (!lineBreak)
                continue;
            break;
        case At::RecordStart:
            if (c == '#') {
                at = At::Comment;
                continue;
            }
            [[fallthrough]];
        case At::FieldStart:
            if (c == ' ' || (c == '\t' && tabIsBlank)) {
                at = At::FieldStart;
                continue;
            }
            if (c == '"') {
                at = At::Quoted;
                continue;
            }
            break;
        case At::Unquoted:
            break;
        }
        // Outside quotes: the delimiter, a line break, or text.
        if (c == delimiter) {
            at = At::FieldStart;
        } else if (lineBreak) {
            const std::size_t after = afterBreak(b, n, i);
            if (after == 0)
                return last;
            last = after;
            i = after - 1;
            at = At::RecordStart;
        } else {
            at = At::Unquoted;
        }
    }
    return last;
}

void ChunkBytes::resize(std::size_t size)
{
    if (size > m_capacity) {
        const std::size_t capacity = std::max(size, 2 * m_capacity);
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (m_size > 0)
            std::memcpy(grown.get(), m_data.get(), m_size);
        m_data = std::move(grown);
        m_capacity = capacity;
    }
    m_size = size;
}

TableChunker::TableChunker(const std::string& path, std::uint64_t start, char delimiter,
                           std::size_t chunkBytes)
    : m_delimiter(delimiter)
    , m_chunkBytes(chunkBytes > 0 ? chunkBytes : 1)
    , m_offset(start)
{
    try {
        m_file.emplace(path);
        m_failed = !m_file->seek(start).empty();
    } catch (const DataError&) {
        m_failed = true; // the one pass names it
    }
}

bool TableChunker::next(TableChunk& chunk)
{
    if (m_atEnd)
        return false;
    chunk.offset = m_offset;
    chunk.unreadable = false;
    chunk.bytes.resize(m_rest.size());
    if (!m_rest.empty())
        std::memcpy(chunk.bytes.data(), m_rest.data(), m_rest.size());
    m_rest.clear();
    const std::size_t limit = m_chunkBytes + TableRecords::BufferSize;
    for (;;) {
        if (m_failed) {
            chunk.unreadable = true;
            m_atEnd = true;
            return true;
        }
        const std::size_t had = chunk.bytes.size();
        const std::size_t want = std::max(m_chunkBytes, had / 2 + 1);
        chunk.bytes.resize(had + want);
        std::string fault;
        const std::size_t got = m_file->read(chunk.bytes.data() + had, want, fault);
        chunk.bytes.resize(had + got);
        if (!fault.empty()) {
            m_failed = true;
            continue;
        }
        if (got < want) {
            m_atEnd = true; // the rest of the file, which ends where its last record ends
            return chunk.bytes.size() > 0;
        }
        // Without a cut the chunk grows and the walk starts again from its start (a
        // record longer than a chunk is rare).
        const std::size_t end = RecordsEnd(chunk.bytes.data(), chunk.bytes.size(), m_delimiter);
        if (end > 0) {
            m_rest.assign(chunk.bytes.data() + end, chunk.bytes.data() + chunk.bytes.size());
            chunk.bytes.resize(end);
            m_offset += end;
            return true;
        }
        if (chunk.bytes.size() >= limit) {
            chunk.unreadable = true;
            m_atEnd = true;
            return true;
        }
    }
}

} // namespace korvel
