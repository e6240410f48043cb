#pragma once
// A file opened for reading through the system's descriptors rather than the C library's
// streams: opening and closing a stream takes a lock shared by every stream of the
// process, which threads reading many small files at once queue on. Reads fill what
// they are asked for unless the end comes first, as fread does; the end, once met,
// stays.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace korvel {

class ReadOnlyFile
{
public:
    ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile() { close(); }

    // 0 on success, else the system's error number.
    int open(const char* path);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // Moves to `offset` from the start; 0 on success, else the system's error number.
    int seek(std::uint64_t offset);

    // The size of a regular file; none for a pipe, a device or a failure.
    std::optional<std::size_t> regularSize() const;
    // Whether the file opened is a folder (false when its status cannot be had).
    bool isDirectory() const;

    // Reads up to `count` bytes; short only at the end. On failure sets `error` to the
    // system's error number and returns what was read before it.
    std::size_t read(char* into, std::size_t count, int& error);

private:
    int m_fd = -1;
    bool m_atEnd = false;
};

} // namespace korvel
