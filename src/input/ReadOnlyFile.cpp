#include "input/ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

int ReadOnlyFile::open(const char* path)
{
    close();
    do
        m_fd = ::open(path, O_RDONLY | O_CLOEXEC);
    while (m_fd < 0 && errno == EINTR);
    m_atEnd = false;
    return m_fd < 0 ? errno : 0;
}

void ReadOnlyFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int ReadOnlyFile::seek(std::uint64_t offset)
{
    if (m_fd < 0)
        return EBADF;
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return errno;
    m_atEnd = false;
    return 0;
}

std::optional<std::size_t> ReadOnlyFile::regularSize() const
{
    struct stat status
    {
    };
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return static_cast<std::size_t>(status.st_size);
}

bool ReadOnlyFile::isDirectory() const
{
    struct stat status
    {
    };
    return m_fd >= 0 && ::fstat(m_fd, &status) == 0 && S_ISDIR(status.st_mode);
}

std::size_t ReadOnlyFile::read(char* into, std::size_t count, int& error)
{
    error = 0;
    std::size_t done = 0;
    while (done < count && !m_atEnd && m_fd >= 0) {
        const ssize_t got = ::read(m_fd, into + done, count - done);
        if (got > 0)
            done += static_cast<std::size_t>(got);
        else if (got == 0)
            m_atEnd = true;
        else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    return done;
}

} // namespace korvel
