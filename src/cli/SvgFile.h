#pragma once
// Writes the graph of an analysed file into the SVG folder, named after the data file.

#include <optional>
#include <set>
#include <string>

namespace korvel::cli {

// DIR/<name of the data file without folder and extension>.svg; DIR/stdin.svg for "-".
// For a table's series DIR/<name>_<series>.svg, each character of the series other
// than a letter, a digit, '-', '_' or '.' written as '_'.
std::string SvgPath(const std::string& dir, const std::string& dataPath, const std::string& series = {});

// A name's letters, digits, '-', '_' and '.' as they are, every other byte '_': a part
// of a file name that means the same on every system.
std::string FileNamePart(const std::string& name);

// The names of the graphs of one run: a graph never replaces one written earlier in
// the same run (a file left by an earlier run is replaced).
class SvgNames
{
public:
    // SvgPath when no graph of this run has it, else the first of DIR/NAME-2.svg,
    // DIR/NAME-3.svg, ... that none has: the same files in the same order always get
    // the same names.
    std::string choose(const std::string& dir, const std::string& dataPath,
                       const std::string& series = {}) const;
    void markWritten(const std::string& svgPath) { m_written.insert(svgPath); }

private:
    std::set<std::string> m_written;
};

// Writes svg to svgPath, replacing a file of that name, whole or not at all
// (WriteFileAtomically). Returns the reason on failure ("cannot write <path>: <system
// reason>"), nothing on success.
std::optional<std::string> WriteSvgFile(const std::string& svgPath, const std::string& svg);

} // namespace korvel::cli
