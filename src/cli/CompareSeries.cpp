#include "cli/CompareSeries.h"

#include "analysis/SeriesComparison.h"
#include "cli/CliRun.h"
#include "input/TableColumns.h"
#include "output/SeriesComparisonOutput.h"
#include "state/Errors.h"
#include "state/TypedNumber.h"

#include <cmath>
#include <optional>
#include <vector>

namespace korvel::cli {

namespace {

const char* const Usage = "usage: korvel-cli compare [--period HOURS] [--format text|csv] FILE1 FILE2";

struct Series
{
    std::vector<double> hours;
    std::vector<double> values;
    long missing = 0;
};

// The values of the first value column of a table that are not missing, with their
// times, or the fault.
std::optional<Series> seriesOf(const std::string& path, std::string& fault)
{
    try {
        TableColumnsRead read = ReadTableColumns(path, TableOptions{});
        if (read.columns.empty()) {
            fault = path + ": no value column";
            return std::nullopt;
        }
        const TableColumnValues& column = read.columns.front();
        Series series;
        series.missing = column.missing;
        for (std::size_t i = 0; i < column.values.size(); ++i)
            if (!std::isnan(column.values[i])) {
                series.hours.push_back((*column.hours)[i]);
                series.values.push_back(column.values[i]);
            }
        return series;
    } catch (const DataError& e) {
        fault = e.what();
        if (fault.rfind(path, 0) != 0)
            fault = path + ": " + fault;
        return std::nullopt;
    }
}

} // namespace

int RunCompare(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    double periodHours = 24;
    bool csv = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if ((argument == "--period" || argument == "--format") && i + 1 < arguments.size()) {
            const std::string& value = arguments[++i];
            if (argument == "--format") {
                if (value != "text" && value != "csv") {
                    err << "korvel-cli: compare: --format must be text or csv, not '" << value << "'\n";
                    return ExitUsage;
                }
                csv = value == "csv";
            } else {
                periodHours = IsPlainDecimal(value) ? ParseTypedNumber(value) : std::nan("");
                if (!(periodHours > 0) || !std::isfinite(periodHours)) {
                    err << "korvel-cli: compare: --period must be hours above 0, not '" << value << "'\n";
                    return ExitUsage;
                }
            }
        } else if (argument.size() > 1 && argument.front() == '-') {
            err << "korvel-cli: compare: unknown option " << argument << '\n' << Usage << '\n';
            return ExitUsage;
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() != 2) {
        err << Usage << '\n';
        return ExitUsage;
    }
    std::string fault;
    const auto first = seriesOf(files[0], fault);
    const auto second = first ? seriesOf(files[1], fault) : std::nullopt;
    if (!second) {
        err << "korvel-cli: " << fault << '\n';
        return ExitFileFailed;
    }
    SeriesComparison comparison
        = CompareSeriesCosinors(first->hours, first->values, second->hours, second->values, periodHours);
    // The missing values are left out of the series; they count as missing here too.
    comparison.missing1 += first->missing;
    comparison.missing2 += second->missing;
    if (csv) {
        std::string header;
        for (const ResultColumn& column : SeriesComparisonColumns())
            header += (header.empty() ? "" : ",") + std::string(column.name);
        out << header << '\n' << CsvCellsRow(SeriesComparisonCells(comparison, files[0], files[1])) << '\n';
    } else {
        out << SeriesComparisonBlock(comparison, files[0], files[1]) << '\n';
    }
    if (!comparison.determined()) {
        err << "korvel-cli: compare: undetermined: " << comparison.undeterminedReason << '\n';
        return ExitFileFailed;
    }
    return ExitAnalysed;
}

} // namespace korvel::cli
