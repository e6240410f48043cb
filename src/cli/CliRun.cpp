#include "cli/CliRun.h"

#include "cli/CliOptions.h"
#include "cli/CsvWriter.h"
#include "cli/FileAnalysis.h"
#include "cli/ReportWriter.h"
#include "cli/SvgFile.h"

#include <optional>

namespace korvel::cli {

namespace {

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
    for (const std::string& path : options.files) {
        const FileOutcome outcome = AnalyseFile(options, path);
        for (const std::string& warning : outcome.warnings)
            err << path << ": warning: " << warning << '\n';
        if (outcome.error) {
            err << path << ": " << *outcome.error << '\n';
            status = ExitFileFailed;
        }
        if (csv)
            csv->write(outcome);
        else if (outcome.analysis)
            report->write(outcome.analysis->report);
        out.flush();
        if (outcome.analysis && options.svgDir) {
            if (const auto failure = WriteSvgFile(*options.svgDir, path, outcome.svg)) {
                err << path << ": " << *failure << '\n';
                status = ExitFileFailed;
            }
        }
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
