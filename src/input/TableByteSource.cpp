#include "input/TableByteSource.h"

#include "input/DataFileOpening.h"
#include "state/Errors.h"

#include <algorithm>
#include <cctype>
#include <vector>
#include <zlib.h>

namespace korvel {

bool IsGzipName(const std::string& path)
{
    if (path.size() < 3)
        return false;
    std::string end = path.substr(path.size() - 3);
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return end == ".gz";
}

struct TableByteSource::Inflation
{
    static constexpr std::size_t InputSize = 256 * 1024;
    z_stream stream{};
    std::vector<unsigned char> input = std::vector<unsigned char>(InputSize);
    bool inputEnded = false;
    bool streamEnded = false; // the last member ended and no byte follows it
    bool started = false;

    Inflation()
    {
        // 32: a gzip or a zlib header, whichever the stream starts with.
        if (inflateInit2(&stream, 15 + 32) != Z_OK)
            throw std::bad_alloc();
    }
    ~Inflation() { inflateEnd(&stream); }
    Inflation(const Inflation&) = delete;
    Inflation& operator=(const Inflation&) = delete;
};

TableByteSource::TableByteSource(const std::string& path)
    : m_path(path)
{
    OpenDataFile(m_file, path);
    if (IsGzipName(path))
        m_inflation = std::make_unique<Inflation>();
}

TableByteSource::~TableByteSource() = default;

std::optional<std::size_t> TableByteSource::size() const
{
    return m_inflation ? std::nullopt : m_file.regularSize();
}

std::string TableByteSource::seek(std::uint64_t offset)
{
    if (m_inflation) {
        if (offset < m_position) {
            try {
                m_file.close();
                OpenDataFile(m_file, m_path);
            } catch (const DataError& e) {
                return e.reason();
            }
            m_inflation = std::make_unique<Inflation>();
            m_position = 0;
        }
        std::vector<char> skipped(std::min<std::uint64_t>(offset - m_position, Inflation::InputSize));
        std::string fault;
        while (m_position < offset && fault.empty()) {
            const std::size_t want
                = static_cast<std::size_t>(std::min<std::uint64_t>(offset - m_position, skipped.size()));
            if (read(skipped.data(), want, fault) < want && fault.empty())
                fault = "cannot read: the file ends before a place read before";
        }
        return fault;
    }
    const int error = m_file.seek(offset);
    return error == 0 ? std::string() : ReadFailureReason(error);
}

std::size_t TableByteSource::read(char* into, std::size_t count, std::string& fault)
{
    int error = 0;
    if (!m_inflation) {
        const std::size_t got = m_file.read(into, count, error);
        if (error != 0)
            fault = ReadFailureReason(error);
        return got;
    }
    Inflation& z = *m_inflation;
    z.stream.next_out = reinterpret_cast<unsigned char*>(into);
    z.stream.avail_out = static_cast<uInt>(count);
    while (z.stream.avail_out > 0 && !z.streamEnded) {
        if (z.stream.avail_in == 0 && !z.inputEnded) {
            const std::size_t got
                = m_file.read(reinterpret_cast<char*>(z.input.data()), z.input.size(), error);
            if (error != 0) {
                fault = ReadFailureReason(error);
                break;
            }
            z.inputEnded = got < z.input.size();
            z.stream.next_in = z.input.data();
            z.stream.avail_in = static_cast<uInt>(got);
        }
        if (z.stream.avail_in == 0 && z.inputEnded) {
            if (z.started)
                fault = "cannot inflate: the compressed data ends early";
            z.streamEnded = true;
            break;
        }
        const int status = inflate(&z.stream, Z_NO_FLUSH);
        z.started = true;
        if (status == Z_STREAM_END) {
            // Another member may follow (concatenated gzip files read as one).
            z.started = false;
            if (z.stream.avail_in == 0 && z.inputEnded)
                z.streamEnded = true;
            else
                inflateReset(&z.stream);
            continue;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            fault
                = std::string("cannot inflate: ") + (z.stream.msg ? z.stream.msg : "corrupt compressed data");
            break;
        }
    }
    m_position += count - z.stream.avail_out;
    return count - z.stream.avail_out;
}

} // namespace korvel
