#include "input/DataFileOpening.h"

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

void OpenDataFile(ReadOnlyFile& file, const std::string& path)
{
    // Opened first and a folder told by the open file's status, so that the path is
    // looked up once; a folder that cannot be opened is still named as one.
    const int error = file.open(path.c_str());
    std::error_code ec;
    if (error != 0 && !std::filesystem::is_directory(path, ec))
        throw DataError("cannot open: " + systemReason(error), path, 0, 0);
    if (error != 0 || file.isDirectory()) {
        file.close();
        throw DataError("cannot open: " + systemReason(EISDIR), path, 0, 0);
    }
}

std::string ReadFailureReason(int error)
{
    return "cannot read: " + systemReason(error);
}

} // namespace korvel
