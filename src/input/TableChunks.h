#pragma once
// A table's bytes from a record's start to the end of the file, cut into chunks that
// each end where a record ends, so that each can be read alone (TableRecords over
// memory) on a thread of its own.
//
// Where a chunk may end. Line breaks inside a quoted field are text (TableRecords), and
// whether a byte is inside quotes depends on every byte before it, so each cut is
// made where a line break is provably outside quotes: the cutter reads the file in
// order from a record's start, where the state is known, and carries that state
// along. A chunk without a double quote has none to track (any line break ends a
// record); one that holds a quote is walked through the reader's own rules (a '#'
// at a record's start opens a comment, blanks before a field's opening quote, ""
// inside quotes, the delimiter). A cut falls after an LF, or after a CR whose next
// byte is read and is not an LF, so that CR LF is never parted. Bytes the reader would
// refuse (text after a closing quote, a quote never closed) end the chunk where that
// walk says; the reader then meets the fault itself.
//
// Memory: the chunk being cut, about chunkBytes, and the bytes after its last cut;
// a chunk grows past chunkBytes only until it holds a whole record, and at most by
// TableRecords::BufferSize (a longer record is refused by the reader anyway). The
// chunk's storage is the caller's and is kept from one chunk to the next. A compressed
// file's chunks are of its inflated bytes, their offsets counted in them.

#include "input/TableByteSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

// Bytes whose storage grows without being cleared (a chunk is overwritten at once).
class ChunkBytes
{
public:
    char* data() { return m_data.get(); }
    const char* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    // Keeps the first size() bytes; what is added is not set.
    void resize(std::size_t size);

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

struct TableChunk
{
    std::uint64_t offset = 0; // of its first byte in the file
    ChunkBytes bytes;
    // The bytes could not all be read, or no record ends within the limit: the rest of
    // the file from `offset` is to be read in one pass, which names the fault.
    bool unreadable = false;
};

class TableChunker
{
public:
    TableChunker(const std::string& path, std::uint64_t start, char delimiter, std::size_t chunkBytes);
    // The next chunk into `chunk` (its storage reused); false at the end of the file (or
    // after an unreadable chunk).
    bool next(TableChunk& chunk);

private:
    std::optional<TableByteSource> m_file; // none when it cannot be opened
    char m_delimiter;
    std::size_t m_chunkBytes;
    std::uint64_t m_offset = 0; // of the first byte of m_rest
    std::vector<char> m_rest; // read after the last cut
    bool m_atEnd = false;
    bool m_failed = false;
};

// The length of the longest start of [b, b + n) that ends where a record ends, read
// from a record's start; 0 when no record ends there provably.
std::size_t RecordsEnd(const char* b, std::size_t n, char delimiter);

} // namespace korvel
