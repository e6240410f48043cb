#pragma once
// The options of korvel-cli that ask for the study analyses (groups compared, several
// components, each cycle alone, periodograms, rest-activity); CliOptions.cpp hands them here.

#include "cli/CliOptions.h"

#include <string>
#include <string_view>

namespace korvel::cli {

bool IsStudyFlag(std::string_view name); // --per-cycle, --periodogram, --rest-activity
bool IsStudyValueOption(std::string_view name); // --groups, --harmonics, --components, --period-range, --bin

void ApplyStudyFlag(CliOptions& options, std::string_view name);
// Returns the fault, empty when the value is accepted.
std::string ApplyStudyOption(CliOptions& options, std::string_view name, const std::string& value);

// The checks that need the whole command line; the fault, or empty.
std::string CheckStudyOptions(const CliOptions& options);

// The lines of --help about the study analyses.
std::string_view StudyUsageText();

} // namespace korvel::cli
