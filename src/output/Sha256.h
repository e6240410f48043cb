#pragma once
// SHA-256 (FIPS 180-4) of bytes and of a file, as lower-case hex, so that a report can
// name its inputs by checksum. Streaming, constant memory; checked against the
// standard's test vectors.

#include <optional>
#include <string>
#include <string_view>

namespace korvel {

std::string Sha256Hex(std::string_view bytes);

struct FileDigest
{
    unsigned long long size = 0; // bytes
    std::string sha256; // hex
};

// The file's size and checksum; none when it cannot be read.
std::optional<FileDigest> DigestFile(const std::string& path);

} // namespace korvel
