#pragma once
// What every fuzz target needs: the input as a readable file, and checks that stop the
// run with a message when an invariant breaks (libFuzzer and the replay driver both
// report an abort as a failure and keep the input that caused it).

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace korvel::fuzz {

[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

inline void require(bool holds, const std::string& what)
{
    if (!holds)
        fail(what);
}

// An in-memory file that the readers open by path: one per process, rewritten for
// every input, so the fuzz loop touches no disk.
class MemoryFile
{
public:
    MemoryFile()
        : m_fd(memfd_create("korvel-fuzz", 0))
    {
        if (m_fd < 0)
            throw std::runtime_error("memfd_create failed");
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~MemoryFile() { ::close(m_fd); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the content; returns the path to open.
    const std::string& write(std::string_view bytes)
    {
        require(ftruncate(m_fd, 0) == 0, "ftruncate");
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n
                = pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            require(n > 0, "pwrite");
            done += static_cast<std::size_t>(n);
        }
        return m_path;
    }

    static MemoryFile& instance()
    {
        static MemoryFile file;
        return file;
    }

private:
    int m_fd;
    std::string m_path;
};

// True when a text shows a figure that is not a number: "nan" or "inf" in any case.
inline bool showsNonFinite(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

// Splits off the first line of rest (up to a '\n', which is dropped).
inline std::string_view takeLine(std::string_view& rest)
{
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return line;
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace korvel::fuzz
