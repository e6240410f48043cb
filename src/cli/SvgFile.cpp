#include "cli/SvgFile.h"

#include "output/AtomicFile.h"
#include "pipeline/StandardInput.h"

#include <cctype>
#include <filesystem>

namespace korvel::cli {

namespace {
constexpr const char* Extension = ".svg";

std::string graphStem(const std::string& dir, const std::string& dataPath, const std::string& series)
{
    std::string name = IsStandardInput(dataPath) ? "stdin" : std::filesystem::path(dataPath).stem().string();
    if (!series.empty())
        name += '_' + FileNamePart(series);
    return (std::filesystem::path(dir) / name).string();
}
} // namespace

std::string FileNamePart(const std::string& name)
{
    std::string part;
    for (const char c : name)
        part += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ? c : '_';
    return part;
}

std::string SvgPath(const std::string& dir, const std::string& dataPath, const std::string& series)
{
    return graphStem(dir, dataPath, series) + Extension;
}

std::string SvgNames::choose(const std::string& dir, const std::string& dataPath,
                             const std::string& series) const
{
    const std::string stem = graphStem(dir, dataPath, series);
    std::string path = stem + Extension;
    for (int k = 2; m_written.count(path) != 0; ++k)
        path = stem + "-" + std::to_string(k) + Extension;
    return path;
}

std::optional<std::string> WriteSvgFile(const std::string& svgPath, const std::string& svg)
{
    return WriteFileAtomically(svgPath, svg);
}

} // namespace korvel::cli
