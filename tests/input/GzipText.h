#pragma once
// Text as a .gz file holds it: `members` gzip members one after the other, each a part
// of the text (the last takes what is left).

#include <string>
#include <zlib.h>

namespace korvel::test {

inline std::string Gzipped(const std::string& text, int members)
{
    std::string out;
    const std::size_t part = text.size() / static_cast<std::size_t>(members);
    for (int m = 0; m < members; ++m) {
        const std::string piece
            = text.substr(static_cast<std::size_t>(m) * part, m + 1 == members ? std::string::npos : part);
        z_stream z{};
        deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        std::string buffer(deflateBound(&z, piece.size()) + 64, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        z.avail_in = static_cast<uInt>(piece.size());
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = static_cast<uInt>(buffer.size());
        deflate(&z, Z_FINISH);
        buffer.resize(z.total_out);
        deflateEnd(&z);
        out += buffer;
    }
    return out;
}

} // namespace korvel::test
