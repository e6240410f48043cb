#pragma once
// Writes the graph of an analysed file into the SVG folder, named after the data file.

#include <optional>
#include <string>

namespace korvel::cli {

// DIR/<name of the data file without folder and extension>.svg
std::string SvgPath(const std::string& dir, const std::string& dataPath);

// Writes svg to SvgPath(dir, dataPath), replacing a file of that name. Returns the
// reason on failure ("cannot write <path>: <system reason>"), nothing on success.
std::optional<std::string> WriteSvgFile(const std::string& dir, const std::string& dataPath,
                                        const std::string& svg);

} // namespace korvel::cli
