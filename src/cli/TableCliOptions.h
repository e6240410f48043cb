#pragma once
// The options of korvel-cli that read date-time tables (--table and the options that
// shape how a table is read); CliOptions.cpp hands them here.

#include "cli/CliOptions.h"

#include <string>
#include <string_view>

namespace korvel::cli {

bool IsTableFlag(std::string_view name); // --table, --decimal-comma, --no-header
bool IsTableValueOption(std::string_view name); // --delimiter, --time-column, ...

void ApplyTableFlag(CliOptions& options, std::string_view name);
// Returns the fault, empty when the value is accepted.
std::string ApplyTableOption(CliOptions& options, std::string_view name, const std::string& value);

// The checks that need the whole command line; the fault, or empty.
std::string CheckTableOptions(const CliOptions& options);

// The lines of --help about tables.
std::string_view TableUsageText();

} // namespace korvel::cli
