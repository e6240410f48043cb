#pragma once
// The whole of korvel-cli: parses the command line, analyses each file in turn, writes
// the report or csv to out and the diagnostics to err ("FILE: reason", "FILE: warning:
// notice", "korvel-cli: usage fault"), and returns the exit status.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::cli {

inline constexpr int ExitAnalysed = 0; // every file analysed (also --help, --version)
inline constexpr int ExitFileFailed = 1; // a file not analysed, an SVG not written, out failed
inline constexpr int ExitUsage = 2; // a usage error; nothing analysed

// arguments: the command line without the program name; version for --version.
// errIsTerminal: err is a terminal, on which a long run shows its progress line.
// "merge" as the first argument is the merge of shard outputs (MergeShards.h); a data
// file of that name is given as ./merge. "compare" is the comparison of two series
// (CompareSeries.h); a data file of that name is given as ./compare.
int RunCli(std::vector<std::string> arguments, std::string_view version, std::ostream& out, std::ostream& err,
           bool errIsTerminal = false);

} // namespace korvel::cli
