#pragma once
// korvel-cli compare [--period HOURS] [--format text|csv] FILE1 FILE2: two series compared
// on their observations (SeriesComparison.h), as for two conditions of one subject. Each
// FILE is a table as --table reads it (a time column, then values); its first value
// column is the series, at the table's hours. Prints the comparison block, or with csv a
// header and one row (SeriesComparisonOutput.h). An undetermined comparison prints its
// row (NA) or its reason and exits 1.

#include <ostream>
#include <string>
#include <vector>

namespace korvel::cli {

// arguments: what follows "compare". Returns the exit status.
int RunCompare(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace korvel::cli
