#include "cli/PartialOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvel::cli {

namespace {

constexpr std::size_t BufferBytes = 1 << 16;

std::string systemFault(const std::string& what, const std::string& path)
{
    return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

} // namespace

std::string PartialPath(const std::string& output)
{
    return output + ".partial";
}

std::unique_ptr<PartialOutput> PartialOutput::Open(const std::string& path, std::size_t keepBytes,
                                                   std::string& fault)
{
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (keepBytes == 0 ? O_TRUNC : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        fault = systemFault("write", path);
        return nullptr;
    }
    if (keepBytes > 0 && ::ftruncate(fd, static_cast<off_t>(keepBytes)) != 0) {
        fault = systemFault("cut", path);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<PartialOutput>(new PartialOutput(fd, path));
}

PartialOutput::PartialOutput(int fd, std::string path)
    : m_fd(fd)
    , m_path(std::move(path))
    , m_lastSync(std::chrono::steady_clock::now())
{
    m_buffer.reserve(BufferBytes);
}

PartialOutput::~PartialOutput()
{
    if (m_fd >= 0) {
        drain();
        ::close(m_fd);
    }
}

bool PartialOutput::drain()
{
    std::string_view rest = m_buffer;
    while (!rest.empty() && !m_failed) {
        const ssize_t written = ::write(m_fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            m_failed = true;
        else
            rest.remove_prefix(static_cast<std::size_t>(written));
    }
    m_buffer.clear();
    return !m_failed;
}

PartialOutput::int_type PartialOutput::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    m_buffer += traits_type::to_char_type(c);
    if (m_buffer.size() >= BufferBytes && !drain())
        return traits_type::eof();
    return c;
}

std::streamsize PartialOutput::xsputn(const char* data, std::streamsize size)
{
    m_buffer.append(data, static_cast<std::size_t>(size));
    if (m_buffer.size() >= BufferBytes && !drain())
        return 0;
    return size;
}

int PartialOutput::sync()
{
    if (!drain())
        return -1;
    // A killed process loses nothing written; the sync is for the machine going down
    // (a node lost under a cluster job), and once a second is enough for that.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastSync >= std::chrono::seconds(1)) {
        m_lastSync = now;
        if (::fdatasync(m_fd) != 0)
            m_failed = true;
    }
    return m_failed ? -1 : 0;
}

std::string PartialOutput::finish(const std::string& target)
{
    std::string fault;
    if (!drain())
        fault = "cannot write " + m_path;
    else if (::fsync(m_fd) != 0)
        fault = systemFault("write", m_path);
    if (::close(m_fd) != 0 && fault.empty())
        fault = systemFault("write", m_path);
    m_fd = -1;
    if (fault.empty() && ::rename(m_path.c_str(), target.c_str()) != 0)
        fault = systemFault("rename " + m_path + " to", target);
    return fault;
}

ResumePoint FindResumePoint(const std::string& output, const std::string& header,
                            const std::vector<std::string>& files)
{
    ResumePoint point;
    const std::string partial = PartialPath(output);
    FileBytes read = ReadWholeFile(partial);
    bool whole = false; // read from FILE, which a complete run renamed
    if (read.missing) {
        read = ReadWholeFile(output);
        whole = true;
        if (read.missing)
            return point; // nothing there yet: start anew
    }
    if (!read.fault.empty()) {
        point.fault = read.fault;
        return point;
    }
    const std::string& source = whole ? output : partial;
    const CsvRows rows = ReadCsvRows(read.bytes);
    if (rows.headerEnd == 0)
        return point; // killed before the header was whole
    if (rows.header != header) {
        point.fault = source + ": its columns are not those of this run (other options?)";
        return point;
    }
    // The kept inputs must be the first of the list, in its order; one file named twice in
    // a row gives one run of rows, and stands for both.
    std::size_t position = 0;
    std::vector<std::size_t> starts; // the list position of each input of the rows
    for (const CsvInput& input : rows.inputs) {
        if (position >= files.size() || files[position] != input.file) {
            point.fault = source + ": holds rows of '" + input.file + "' where the list has "
                + (position < files.size() ? "'" + files[position] + "'" : "no more files")
                + " (another list, or another shard?)";
            return point;
        }
        starts.push_back(position);
        while (position < files.size() && files[position] == input.file)
            ++position;
    }
    std::size_t kept = rows.inputs.size();
    if (whole && rows.completeEnd == read.bytes.size()) {
        if (position == files.size()) {
            point.complete = true;
        }
    } else if (kept > 0) {
        --kept; // a killed run may have written only part of the last input's rows
    }
    point.keepBytes = kept > 0 ? rows.inputs[kept - 1].end : rows.headerEnd;
    point.doneInputs = kept > 0 ? (kept < starts.size() ? starts[kept] : position) : 0;
    for (std::size_t i = 0; i < kept; ++i)
        if (rows.inputs[i].failed)
            point.failedInputs += (i + 1 < starts.size() ? starts[i + 1] : position) - starts[i];
    if (whole && !point.complete)
        point.copyFrom = read.bytes.substr(0, point.keepBytes);
    return point;
}

} // namespace korvel::cli
