#pragma once
// The file argument "-" stands for standard input: it is read through /dev/stdin, named
// "(standard input)" in diagnostics and in the report, and its graph is "stdin.svg".

#include <string>
#include <string_view>

namespace korvel {

inline bool IsStandardInput(std::string_view path)
{
    return path == "-";
}

// The path to open for the file argument.
inline std::string ReadingPath(const std::string& path)
{
    return IsStandardInput(path) ? "/dev/stdin" : path;
}

// How diagnostics name the file argument.
inline std::string DisplayName(const std::string& path)
{
    return IsStandardInput(path) ? "(standard input)" : path;
}

} // namespace korvel
