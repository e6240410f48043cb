#pragma once
// The groups of a run (--groups FILE) and what korvel-cli writes about them after the
// files: each group's population-mean cosinor, and with two or more groups their
// comparison (PopulationComparison.h).
//
// FILE is a csv of two columns, series and group, one series a line; a first line
// "series,group" is a header. A series is a data file, named as given on the command line,
// by its name without the folder or without its extension too, or a table's series as
// FILE:COLUMN (FILE named any of those ways); a table named alone gives its group to
// every series it holds.
// Blank lines are skipped; a line without a comma, a series named twice or an empty
// group is refused with its line number.

#include "analysis/CosinorFit.h"
#include "analysis/PopulationPools.h"
#include "cli/CliOptions.h"
#include "output/CsvWriter.h"
#include "output/ReportWriter.h"
#include "pipeline/FileAnalysis.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace korvel::cli {

struct StudyGroups
{
    std::map<std::string, std::string> groupOf; // series -> group
    std::vector<std::string> order; // the groups, in the order of their first line
};

// The groups of FILE, or the fault ("--groups FILE: line 3: ...").
StudyGroups ReadStudyGroups(const std::string& path, std::string& fault);

// The group of a file's (or table series') outcome; empty when FILE does not name it.
std::string GroupOf(const StudyGroups& groups, const std::string& path, const std::string& series);

// Whether the run's series are pooled by group too: with --groups, or a long table's
// group column (the groups those of the table).
bool RunHasGroups(const CliOptions& options);

// The variable a series' cosinor is pooled under: its column name (SeriesVariable), or
// one for all with --pool-columns (a wide table whose columns are subjects).
std::string PopulationVariable(const CliOptions& options, const FileOutcome& outcome);

// A determined cosinor of a series, its group (empty for none) and the variable it is
// pooled under (PopulationVariable).
struct GroupedSubject
{
    std::string group;
    std::string column;
    CosinorCoefficients coefficients;
};

// The pools of the subjects (PopulationPools.h), and per pool the coefficients it holds.
PopulationPools PoolsOfSubjects(const std::vector<GroupedSubject>& subjects, bool grouped,
                                const std::vector<std::string>& groupOrder = {});
std::vector<std::vector<CosinorCoefficients>> PooledCoefficients(const PopulationPools& pools,
                                                                 const std::vector<GroupedSubject>& subjects);

// Writes each group's population-mean cosinor and the comparison, for each variable
// (named by its column when there are several): one variable is never pooled with
// another. The groups are groupOrder's (the groups file's), then those the subjects carry
// otherwise (a long table's group column); a subject in no group is left out. Returns
// false when a group or a comparison is undetermined (explained on err).
bool WriteGroups(const std::vector<std::string>& groupOrder, const std::vector<GroupedSubject>& subjects,
                 double periodHours, bool ofSeries, std::optional<ReportWriter>& report,
                 const std::optional<CsvColumns>& csv, std::ostream& out, std::ostream& err);

} // namespace korvel::cli
