#include "cli/SvgFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace korvel::cli {

std::string SvgPath(const std::string& dir, const std::string& dataPath)
{
    return (std::filesystem::path(dir) / std::filesystem::path(dataPath).stem()).string() + ".svg";
}

std::optional<std::string> WriteSvgFile(const std::string& dir, const std::string& dataPath,
                                        const std::string& svg)
{
    const std::string path = SvgPath(dir, dataPath);
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out << svg;
    if (out)
        out.close();
    if (!out) {
        const int code = errno;
        return "cannot write " + path + ": " + (code != 0 ? std::strerror(code) : "write failed");
    }
    return std::nullopt;
}

} // namespace korvel::cli
