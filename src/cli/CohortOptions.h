#pragma once
// The options of korvel-cli for cohorts of many files: --files-from, --shard, --output,
// --resume, --progress and --quiet; CliOptions.cpp hands them here.

#include "cli/CliOptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvel::cli {

// "I/N" with whole numbers 1 <= I <= N (at most 6 digits each): {I, N}.
std::optional<std::pair<unsigned, unsigned>> ParseShard(std::string_view text);

// Appends the paths of the list file (one a line; "-": standard input) to files. A
// trailing CR is taken off each line and empty lines are skipped. Returns the fault,
// empty on success.
std::string AppendFileList(const std::string& listPath, std::vector<std::string>& files);

// Shard index of count (1-based): the inputs index, index + count, index + 2 x count, ...
std::vector<std::string> ShardOf(std::vector<std::string> files, unsigned index, unsigned count);

// The checks of these options that need the whole command line; the fault, or empty.
std::string CohortOptionsFault(const CliOptions& options);

// The lines of --help about these options.
std::string_view CohortUsageText();

} // namespace korvel::cli
