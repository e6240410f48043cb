#include "cli/TableCliOptions.h"

#include "input/TableOptionTexts.h"
#include "input/TablePreamble.h"

#include <charconv>

namespace korvel::cli {

namespace {

std::string inQuotes(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

void noteTableOption(CliOptions& options, std::string_view name)
{
    if (name != "--table" && options.firstTableOption.empty())
        options.firstTableOption = std::string(name);
}

} // namespace

bool IsTableFlag(std::string_view name)
{
    return name == "--table" || name == "--decimal-comma" || name == "--no-header"
        || name == "--pool-columns";
}

bool IsTableValueOption(std::string_view name)
{
    return name == "--delimiter" || name == "--time-column" || name == "--date-column"
        || name == "--value-column" || name == "--date-order" || name == "--timezone" || name == "--clock"
        || name == "--subject-column" || name == "--group-column" || name == "--skip-lines"
        || name == "--device" || name == "--mask-column";
}

void ApplyTableFlag(CliOptions& options, std::string_view name)
{
    noteTableOption(options, name);
    if (name == "--table")
        options.tables = true;
    else if (name == "--decimal-comma")
        options.table.decimalComma = true;
    else if (name == "--no-header")
        options.table.header = false;
    else if (name == "--pool-columns")
        options.poolColumns = true;
}

std::string ApplyTableOption(CliOptions& options, std::string_view name, const std::string& value)
{
    noteTableOption(options, name);
    TableOptions& table = options.table;
    if (name == "--delimiter") {
        table.delimiter = DelimiterFromText(value);
        if (!table.delimiter)
            return "--delimiter must be ',', ';' or tab, not " + inQuotes(value);
        return {};
    }
    if (name == "--date-order") {
        const auto order = DateOrderFromText(value);
        if (!order)
            return "--date-order must be dmy or mdy, not " + inQuotes(value);
        table.dateOrder = *order;
        return {};
    }
    if (name == "--clock") {
        const auto clock = ClockFromText(value);
        if (!clock)
            return "--clock must be local or elapsed, not " + inQuotes(value);
        table.clock = *clock;
        return {};
    }
    if (name == "--timezone") {
        if (value.empty())
            return "--timezone needs a zone name such as Europe/London";
        table.timeZone = value;
        return {};
    }
    if (name == "--skip-lines") {
        long lines = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), lines);
        if (ec != std::errc() || end != value.data() + value.size() || lines < 0)
            return "--skip-lines must be a whole number of lines, 0 or more, not " + inQuotes(value);
        table.skipLines = lines;
        return {};
    }
    if (name == "--device") {
        const auto device = DeviceFromText(value);
        if (!device)
            return "--device must be one of " + DeviceNames() + ", not " + inQuotes(value);
        table.device = *device;
        return {};
    }
    if (value.empty())
        return std::string(name) + " needs a column name or number";
    if (name == "--subject-column") {
        table.subjectColumn = value;
        return {};
    }
    if (name == "--group-column") {
        // Groups are compared as with --groups: each group's population and their comparison.
        table.groupColumn = value;
        options.population = true;
        options.cosinor = true;
        return {};
    }
    if (name == "--mask-column") {
        table.maskColumns.push_back(value);
        return {};
    }
    if (name == "--time-column")
        table.timeColumn = value;
    else if (name == "--date-column")
        table.dateColumn = value;
    else
        table.valueColumns.push_back(value);
    return {};
}

std::string CheckTableOptions(const CliOptions& options)
{
    if (!options.tables) {
        if (!options.firstTableOption.empty())
            return options.firstTableOption + " needs --table";
        return {};
    }
    if (options.timeMarks)
        return "--times does not apply to --table: the times come from the table";
    if (options.spacingGiven)
        return "--spacing does not apply to --table: the spacing comes from the table's times";
    if (options.firstPointGiven)
        return "--first-point does not apply to --table: the first point is the clock time of the first row";
    if (!options.table.groupColumn.empty() && options.table.subjectColumn.empty())
        return "--group-column needs --subject-column";
    if (!TableOptionsFault(options.table).empty())
        return "--decimal-comma needs ';' or tab as the delimiter";
    return {};
}

std::string_view TableUsageText()
{
    return "Tables (--table): a header line, then rows of a time and values, delimited by\n"
           "',', ';' or tab; each value column is one series, named FILE:COLUMN. Times may\n"
           "be ISO date-times (with Z or an offset), DD/MM/YYYY, MM/DD/YYYY or DD.MM.YYYY\n"
           "dates with a clock time, clock times alone, or decimal hours. NA, NaN, nan,\n"
           "'.', '-' and empty fields are missing values. --table implies --cosinor;\n"
           "--population pools the series of every table, one row per column name\n"
           "(with --pool-columns, every column in one: a wide table of one column per subject).\n"
           "\n"
           "  --table           every FILE is a table\n"
           "  --delimiter D     ',', ';' or tab (default: found from the header line)\n"
           "  --decimal-comma   read 36,81 as 36.81 (with ';' or tab as delimiter)\n"
           "  --no-header       the first line is a row; columns are numbered from 1\n"
           "  --time-column C   the column of times, by name or number (default: the\n"
           "                    first column named for time or holding a time)\n"
           "  --date-column C   the column of dates, with --time-column for the clock\n"
           "  --value-column C  a column of values (repeatable; default: every other\n"
           "                    column whose first value is a number)\n"
           "  --date-order O    dmy or mdy, for slash dates that fit both orders\n"
           "  --timezone Z      the IANA zone (Area/City) of times without an offset;\n"
           "                    times with one are taken to its local clock\n"
           "  --clock K         local (default: each time as the wall clock showed it)\n"
           "                    or elapsed (real elapsed time on the first row's clock)\n"
           "  --subject-column C  a long table: one series per subject and value column\n"
           "  --group-column C  each subject's group (with --subject-column): the groups'\n"
           "                    population cosinors and their comparison, as with --groups\n"
           "  --skip-lines N    pass over N lines of preamble before the header (default:\n"
           "                    the lines before the first that starts a table with a time)\n"
           "  --device NAME     the export's device: actilife, actiware, awd, geneactiv,\n"
           "                    omgui, ukbiobank (default auto: recognised by its preamble;\n"
           "                    table: none); a device analyses its activity column\n"
           "  --mask-column C   a column whose non-zero values mask their rows' values as\n"
           "                    missing (repeatable); devices mask their non-wear flags\n"
           "  --pool-columns    the value columns are subjects of one variable: --population\n"
           "                    pools them into one population instead of one per column name\n"
           "\n";
}

} // namespace korvel::cli
