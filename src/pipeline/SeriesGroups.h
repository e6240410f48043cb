#pragma once
// The group a series belongs to, from a map of names to groups, as --groups FILE and the
// bindings' mappings name series: a data file as given, by its name without the folder
// or without its extension too, or a table's series as FILE:COLUMN (FILE named any of
// those ways); a table named alone gives its group to every series it holds.

#include <map>
#include <string>

namespace korvel {

// The group of a file's (or table series') outcome; empty when groupOf does not name it.
std::string GroupOfSeries(const std::map<std::string, std::string>& groupOf, const std::string& path,
                          const std::string& series);

} // namespace korvel
