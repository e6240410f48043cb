#include "cli/CliOptions.h"

#include "cli/CohortOptions.h"
#include "cli/StudyOptions.h"
#include "cli/TableCliOptions.h"
#include "input/ReadingResult.h"
#include "pipeline/StandardInput.h"
#include "state/TextLines.h"
#include "state/TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

namespace korvel::cli {

namespace {

constexpr std::string_view Program = "korvel-cli";

// More threads than this only cost memory.
constexpr unsigned MaxJobs = 1024;

// The command-line name of a numeric option: first_point is --first-point.
std::string cliName(std::string_view name)
{
    std::string text = "--" + std::string(name);
    for (char& c : text)
        if (c == '_')
            c = '-';
    return text;
}

std::string inQuotes(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// One line: the program, the fault, and where to find the usage. A line break inside a
// quoted argument is shown as a blank, so that the message stays one line.
ParsedCommandLine refuse(const std::string& fault)
{
    ParsedCommandLine parsed;
    parsed.action = CliAction::Refuse;
    parsed.message = std::string(Program) + ": " + BlankLineBreaks(fault) + "; try '" + std::string(Program)
        + " --help'";
    return parsed;
}

// The value read as a typed number when it is acceptable, else the fault.
struct CheckedNumber
{
    double number = 0;
    std::string fault; // empty when accepted
};

CheckedNumber checkNumber(const NumericOption& option, const std::string& value)
{
    const std::string name = cliName(option.name);
    if (!IsPlainDecimal(value))
        return {0, name + ": " + inQuotes(value) + " is not a plain decimal number"};
    const double number = ParseTypedNumber(value);
    if (!std::isfinite(number))
        return {number, name + ": " + inQuotes(value) + " is too large"};
    const std::string fault = RangeFault(option.range, number);
    if (!fault.empty())
        return {number, name + " " + fault + ", not " + inQuotes(value)};
    return {number, {}};
}

const NumericOption* findNumberOption(std::string_view name)
{
    for (const NumericOption& option : NumericOptions())
        if (cliName(option.name) == name)
            return &option;
    return nullptr;
}

bool takesValue(std::string_view name)
{
    return findNumberOption(name) != nullptr || name == "--format" || name == "--svg" || name == "--jobs"
        || name == "--files-from" || name == "--shard" || name == "--output" || IsTableValueOption(name)
        || IsFigureValueOption(name) || IsStudyValueOption(name);
}

bool isFlag(std::string_view name)
{
    return name == "--times" || name == "--cosinor" || name == "--population" || name == "--help"
        || name == "--version" || name == "--resume" || name == "--progress" || name == "--quiet"
        || IsTableFlag(name) || IsFigureFlag(name) || IsStudyFlag(name);
}

// Stores one option with its value; returns the fault, empty when accepted.
std::string apply(CliOptions& options, std::string_view name, const std::string& value)
{
    if (name == "--period" && value == "auto") {
        // The period is the Lomb-Scargle peak's; the phase search keeps the default.
        options.study.autoPeriod = true;
        options.cosinor = true;
    } else if (const NumericOption* option = findNumberOption(name)) {
        CheckedNumber checked = checkNumber(*option, value);
        if (!checked.fault.empty())
            return checked.fault;
        SetOption(options, *option, checked.number, value);
        if (name == "--first-point")
            options.firstPointGiven = true;
        options.spacingGiven = options.spacingGiven || name == "--spacing";
    } else if (name == "--format") {
        if (value == "report")
            options.format = OutputFormat::Report;
        else if (value == "csv")
            options.format = OutputFormat::Csv;
        else
            return "--format must be report or csv, not " + inQuotes(value);
    } else if (name == "--jobs") {
        // A whole number of threads, written plainly.
        if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos
            || std::stoul(value) < 1 || std::stoul(value) > MaxJobs)
            return "--jobs must be a whole number from 1 to " + std::to_string(MaxJobs) + ", not "
                + inQuotes(value);
        options.jobs = static_cast<unsigned>(std::stoul(value));
    } else if (name == "--files-from") {
        if (value.empty())
            return "--files-from needs a file";
        options.filesFrom = value;
    } else if (name == "--output") {
        if (value.empty() || value == "-")
            return "--output needs a file name";
        options.output = value;
    } else if (name == "--shard") {
        const auto shard = ParseShard(value);
        if (!shard)
            return "--shard must be I/N with whole numbers 1 <= I <= N, not " + inQuotes(value);
        options.shardIndex = shard->first;
        options.shardCount = shard->second;
    } else if (IsStudyValueOption(name)) {
        return ApplyStudyOption(options, name, value);
    } else if (IsTableValueOption(name)) {
        return ApplyTableOption(options, name, value);
    } else if (IsFigureValueOption(name)) {
        return ApplyFigureOption(options.figures, name, value);
    } else if (name == "--svg") {
        if (value.empty())
            return "--svg needs a folder";
        options.svgDir = value;
        options.drawGraph = true;
    }
    return {};
}

// The checks that need every option: made after the whole command line was read.
std::optional<ParsedCommandLine> checkWhole(const CliOptions& options)
{
    if (const auto fault = CombinationFault(options)) {
        ParsedCommandLine parsed;
        parsed.action = CliAction::Refuse;
        parsed.message = std::string(Program) + ": " + *fault;
        return parsed;
    }
    if (const std::string fault = CheckTableOptions(options); !fault.empty())
        return refuse(fault);
    if (const std::string fault = CheckStudyOptions(options); !fault.empty())
        return refuse(fault);
    if (options.timeMarks && options.firstPointGiven)
        return refuse("--first-point cannot be used with --times: time marks are clock times already");
    if (options.svgDir) {
        std::error_code error;
        if (!std::filesystem::is_directory(*options.svgDir, error))
            return refuse("--svg: " + inQuotes(*options.svgDir) + " is not an existing folder");
    }
    if (options.files.empty())
        return refuse(options.filesFrom ? "--files-from: " + inQuotes(*options.filesFrom) + " names no file"
                                        : "no data file given");
    if (const std::string fault = CohortOptionsFault(options); !fault.empty())
        return refuse(fault);
    // A table may hold every subject: its series are counted once it is read.
    if (options.population && !options.tables && options.files.size() < 3)
        return refuse("--population needs at least 3 data files");
    return std::nullopt;
}

} // namespace

ParsedCommandLine ParseCommandLine(std::vector<std::string> arguments)
{
    ParsedCommandLine parsed;
    CliOptions& options = parsed.options;
    // The files are moved to the front of arguments, which then becomes options.files:
    // a batch may name 10 000 of them, and the thread that parses them is the one every
    // other thread waits for.
    std::size_t fileCount = 0;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            if (fileCount != i)
                arguments[fileCount] = std::move(arguments[i]);
            ++fileCount;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h") {
            parsed.action = CliAction::ShowHelp;
            return parsed;
        }
        if (argument.rfind("--", 0) != 0)
            return refuse("unknown option " + inQuotes(argument));
        const auto equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (isFlag(name)) {
            if (equals != std::string::npos)
                return refuse("option " + inQuotes(name) + " takes no value");
            if (name == "--help") {
                parsed.action = CliAction::ShowHelp;
                return parsed;
            }
            if (name == "--version") {
                parsed.action = CliAction::ShowVersion;
                return parsed;
            }
            if (name == "--times")
                options.timeMarks = true;
            if (name == "--cosinor" || name == "--population")
                options.cosinor = true;
            if (name == "--population")
                options.population = true;
            if (IsTableFlag(name))
                ApplyTableFlag(options, name);
            if (IsFigureFlag(name))
                ApplyFigureFlag(options.figures, name);
            if (IsStudyFlag(name))
                ApplyStudyFlag(options, name);
            if (name == "--table")
                options.cosinor = true;
            options.resume = options.resume || name == "--resume";
            options.progress = options.progress || name == "--progress";
            options.quiet = options.quiet || name == "--quiet";
            continue;
        }
        if (!takesValue(name))
            return refuse("unknown option " + inQuotes(name));
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return refuse("option " + inQuotes(name) + " needs a value");
        }
        const std::string fault = apply(options, name, value);
        if (!fault.empty())
            return refuse(fault);
    }
    arguments.resize(fileCount);
    options.files = std::move(arguments);
    if (options.filesFrom) {
        if (const std::string fault = AppendFileList(*options.filesFrom, options.files); !fault.empty())
            return refuse(fault);
    }
    options.figures.grouped = options.groupsFile.has_value();
    options.actogramBand = options.figures.band;
    if (const std::string fault = FinishFigureOptions(options.figures, options.svgDir.has_value());
        !fault.empty())
        return refuse(fault);
    // The study's outputs and figures are drawn from the cosinor and the series the graph keeps.
    if (options.figures.study()) {
        options.cosinor = true;
        options.drawGraph = true;
    }
    if (auto refusal = checkWhole(options))
        return *refusal;
    // After the checks: a shard of a short list may be empty, and then gives the header alone.
    if (options.shardCount > 0)
        options.files = ShardOf(std::move(options.files), options.shardIndex, options.shardCount);
    return parsed;
}

std::string UsageText()
{
    return std::string("Usage: korvel-cli [OPTION]... FILE...\n"
                       "       korvel-cli --table [OPTION]... FILE...\n"
                       "       korvel-cli merge OUT SHARD...\n"
                       "       korvel-cli compare [--period H] [--format text|csv] FILE1 FILE2\n"
                       "Find the acrophase of a daily rhythm in each data FILE and print the results.\n"
                       "A FILE of - is standard input.\n"
                       "\n"
                       "A data file holds decimal numbers, one value per line; with --times each line\n"
                       "holds a clock time in hours (0 to 24) and a value. Several cycles of values may\n"
                       "follow one another; --average and --skip choose how many are used.\n"
                       "\n"
                       "  --period H        period of the cycle in hours (default 24); auto: see below\n"
                       "  --spacing MIN     minutes between two values (default 6)\n"
                       "  --first-point H   clock time of the first value in hours, from 0 to below 24\n"
                       "                    (default 0); not with --times\n"
                       "  --times           the file holds time marks and values (one cycle only;\n"
                       "                    the values are taken an hour apart, whatever --spacing says)\n"
                       "  --average C       average C cycles point by point (default 1)\n"
                       "  --skip K          skip the first K cycles (default 0)\n"
                       "  --threshold PCT   also find the clock time at which the fitted wave rises\n"
                       "                    through PCT percent of its range\n"
                       "  --cosinor         also fit the least-squares cosinor to the values of each\n"
                       "                    file (MESOR, amplitude, acrophase with 95% intervals,\n"
                       "                    zero-amplitude test, percent rhythm)\n"
                       "  --population      also the population-mean cosinor of the files (at least\n"
                       "                    3, one per subject); implies --cosinor\n"
                       "  --format FORMAT   report (default): the results text of each file;\n"
                       "                    csv: one row of figures per file\n"
                       "  --svg DIR         also write the profile of each file as DIR/NAME.svg: its\n"
                       "                    values in their units with the cosinor and its 95% band\n"
                       "                    (NAME-2.svg, NAME-3.svg, ... when files share a name)\n"
                       "  --jobs N          analyse N files at once (default: one per core); the\n"
                       "                    output is the same, in the order of the files; one\n"
                       "                    table alone is read on N threads\n"
                       "  --table           read every FILE as a date-time table (see below)\n")
        + std::string(FigureUsageText()) + std::string(CohortUsageText()) + std::string(StudyUsageText())
        + "  -h, --help        show this help and exit\n"
          "  --version         show the version and exit\n"
          "\n"
          "Option values are plain decimal numbers with a point (e.g. 7.5); both\n"
          "'--period 12' and '--period=12' work, and '--' ends the options.\n"
          "\n"
          "Diagnostics go to standard error, one line each: FILE: reason when a file\n"
          "cannot be analysed, FILE: warning: notice for what was left out.\n"
          "\n"
        + std::string(TableUsageText())
        + "Exit status: 0 when every file was analysed, 1 when a file could not be\n"
          "analysed (the others still are) or the population cosinor is undetermined,\n"
          "2 for a usage error.\n";
}

unsigned JobCount(const CliOptions& options)
{
    // Standard input named twice is read whole by the first: one after the other.
    if (std::count_if(options.files.begin(), options.files.end(), IsStandardInput) > 1)
        return 1;
    if (options.jobs > 0)
        return options.jobs;
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string VersionText(std::string_view version)
{
    return std::string(Program) + " " + std::string(version) + "\n";
}

} // namespace korvel::cli
