#include "data/DataFileOpening.h"

#include "state/Errors.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace korvel {

namespace {
std::string systemReason(int error)
{
    return std::generic_category().message(error);
}
} // namespace

std::FILE* OpenDataFile(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw DataError("cannot open: " + systemReason(EISDIR), path, 0, 0);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw DataError("cannot open: " + systemReason(errno), path, 0, 0);
    return file;
}

std::string ReadFailureReason()
{
    return "cannot read: " + systemReason(errno);
}

} // namespace korvel
