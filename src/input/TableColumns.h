#pragma once
// Every value column of a date-time table as read, for a program that wants the series
// themselves: the time of each row, shared by the table's columns (by a subject's
// columns in a long table), each column's value on every row (NaN where missing), and
// how many were missing. Times in hours: the clock time of the first row plus the
// elapsed hours since it (so the first is a clock time of day, later ones may pass 24).
// Unlike the streaming analysis, this keeps every value: memory grows with the rows.

#include "input/TableReader.h"

#include <memory>
#include <string>
#include <vector>

namespace korvel {

struct TableColumnValues
{
    TableColumn column;
    std::shared_ptr<const std::vector<double>> hours; // one per row, shared with the other columns
    std::vector<double> values; // one per row
    long missing = 0;
};

struct TableColumnsRead
{
    std::vector<TableColumnValues> columns; // the value columns, in the layout's order
    std::vector<LeftOutColumn> leftOut; // as TableSummary::leftOut
    TableDevice device = TableDevice::Plain; // as TableSummary's
    std::vector<std::pair<std::string, std::string>> metadata; // the preamble's pairs
};

// Throws DataError (or TableError) as ReadTable does.
TableColumnsRead ReadTableColumns(const std::string& path, const TableOptions& options);

} // namespace korvel
