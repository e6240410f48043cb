#pragma once
// The options of korvel-cli and how the command line becomes them.
//
// Each number option is read once, as the window reads its boxes (ParseTypedNumber),
// after checking that its value is a plain decimal number in its range. Arguments are
// taken in order: the first of --help (or -h), --version or a faulty argument decides;
// "--" ends the options, and options may also follow the files. "-" is a file: standard
// input.

#include "cli/FigureOptions.h"
#include "pipeline/AnalysisOptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::cli {

enum class OutputFormat
{
    Report,
    Csv
};

// The analysis options, with what the command line adds: multiCycle is set by --average
// or --skip, drawGraph by --svg.
struct CliOptions : AnalysisOptions
{
    bool firstPointGiven = false; // refused with time marks, which are clock times already
    bool population = false; // --population: also the population-mean cosinor (implies cosinor)
    OutputFormat format = OutputFormat::Report;
    std::optional<std::string> svgDir; // an existing folder
    unsigned jobs = 0; // files analysed at once; 0: one per core (JobCount)
    bool spacingGiven = false; // refused with tables, whose times give the spacing
    bool tables = false; // --table: every file is a date-time table
    bool poolColumns = false; // --pool-columns: a wide table's columns are subjects of one variable
    std::string firstTableOption; // the first table option given, for "needs --table"
    std::vector<std::string> files; // the arguments, then --files-from's, then cut to the shard
    std::optional<std::string> filesFrom; // --files-from FILE: one path a line; "-" standard input
    unsigned shardIndex = 0; // --shard I/N: I (1 .. N); 0 without --shard
    unsigned shardCount = 0; // N
    std::optional<std::string> output; // --output FILE: written through FILE.partial, renamed when done
    bool resume = false; // --resume: go on from the rows FILE.partial (or FILE) already holds
    bool progress = false; // --progress: the progress line on err even when it is not a terminal
    bool quiet = false; // --quiet: only the errors on err
    FigureOptions figures; // --actogram, --figure-size, --html, --summary, ... (and --groups' map)
    std::optional<std::string> groupsFile; // --groups FILE: the group of each series (StudyGroups.h)
};

enum class CliAction
{
    Run, // options hold what to do
    ShowHelp, // --help or -h
    ShowVersion, // --version
    Refuse // a usage error: message holds the one line to print on stderr
};

struct ParsedCommandLine
{
    CliAction action = CliAction::Run;
    CliOptions options;
    std::string message; // with Refuse: one line, no line break
};

// arguments: the command line without the program name. Checks that the --svg folder
// exists.
ParsedCommandLine ParseCommandLine(std::vector<std::string> arguments);

// The files analysed at once: options.jobs, or with 0 the number of cores (at least 1);
// 1 when standard input ("-") is named more than once.
unsigned JobCount(const CliOptions& options);

// The text of --help, ending with a line break.
std::string UsageText();

// The text of --version, ending with a line break: "korvel-cli <version>".
std::string VersionText(std::string_view version);

} // namespace korvel::cli
