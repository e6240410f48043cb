#include "cli/CliRun.h"

#include "cli/CliOptions.h"
#include "cli/CsvWriter.h"
#include "cli/FileAnalysis.h"
#include "cli/ReportWriter.h"
#include "cli/StandardInput.h"
#include "cli/SvgFile.h"

#include <optional>

namespace korvel::cli {

namespace {

// One diagnostic line about a file: its name, then the text. A name or text holding a
// line break still gives one line.
void diagnose(std::ostream& err, const std::string& path, const std::string& text)
{
    err << OnOneLine(DisplayName(path) + ": " + text) << '\n';
}

// Writes the graph under a name no earlier graph of the run has; false on failure.
bool writeGraph(const std::string& dir, const FileOutcome& outcome, SvgNames& names, std::ostream& err)
{
    const std::string svgPath = names.choose(dir, outcome.path);
    const std::string natural = SvgPath(dir, outcome.path);
    if (svgPath != natural)
        diagnose(err, outcome.path,
                 "warning: the graph is written as " + svgPath + "; " + natural
                     + " holds the graph of an earlier file");
    if (const auto failure = WriteSvgFile(svgPath, outcome.svg)) {
        diagnose(err, outcome.path, *failure);
        return false;
    }
    names.markWritten(svgPath);
    return true;
}

// The output of every file is flushed before the next file is read, so that a long
// batch shows its progress and its diagnostics stay beside the file they are about.
int analyseAll(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    std::optional<ReportWriter> report;
    std::optional<CsvWriter> csv;
    if (options.format == OutputFormat::Csv)
        csv.emplace(out, options.thresholdTicked);
    else
        report.emplace(out);

    int status = ExitAnalysed;
    SvgNames svgNames;
    for (const std::string& path : options.files) {
        const FileOutcome outcome = AnalyseFile(options, path);
        for (const std::string& warning : outcome.warnings)
            diagnose(err, path, "warning: " + warning);
        if (outcome.error) {
            diagnose(err, path, *outcome.error);
            status = ExitFileFailed;
        }
        if (csv)
            csv->write(outcome);
        else if (outcome.analysis)
            report->write(outcome.analysis->report);
        out.flush();
        if (outcome.analysis && options.svgDir && !writeGraph(*options.svgDir, outcome, svgNames, err))
            status = ExitFileFailed;
    }
    return status;
}

} // namespace

int RunCli(const std::vector<std::string>& arguments, std::string_view version, std::ostream& out,
           std::ostream& err)
{
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    int status = ExitAnalysed;
    switch (parsed.action) {
    case CliAction::Refuse:
        err << parsed.message << '\n';
        return ExitUsage;
    case CliAction::ShowHelp:
        out << UsageText();
        break;
    case CliAction::ShowVersion:
        out << VersionText(version);
        break;
    case CliAction::Run:
        status = analyseAll(parsed.options, out, err);
        break;
    }
    out.flush();
    if (!out) {
        err << "korvel-cli: cannot write the output\n";
        return ExitFileFailed;
    }
    return status;
}

} // namespace korvel::cli
