#pragma once
// The bytes of a table file: read as they are, or, for a name ending ".gz" (any case),
// inflated through zlib as they are read (gzip, several members one after the other
// included, and zlib streams). Memory is two fixed buffers, whatever the file's size.

#include "input/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace korvel {

bool IsGzipName(const std::string& path);

class TableByteSource
{
public:
    // Throws DataError "cannot open: <system reason>" with the path.
    explicit TableByteSource(const std::string& path);
    ~TableByteSource();
    TableByteSource(const TableByteSource&) = delete;
    TableByteSource& operator=(const TableByteSource&) = delete;

    // The size of a plain regular file; none for a compressed file or a stream.
    std::optional<std::size_t> size() const;

    // Reads up to count bytes; short only at the end. On failure sets fault ("cannot
    // read: ...", "cannot inflate: ...") and returns what came before it.
    std::size_t read(char* into, std::size_t count, std::string& fault);
    // Moves to `offset` from the start of the bytes read; a fault as read's, else empty.
    // A compressed file is inflated on to it, or opened again and inflated from its
    // start when it lies behind.
    std::string seek(std::uint64_t offset);

private:
    struct Inflation;
    std::string m_path;
    std::uint64_t m_position = 0; // of a compressed file, in inflated bytes
    ReadOnlyFile m_file;
    std::unique_ptr<Inflation> m_inflation; // set for a compressed file
};

} // namespace korvel
