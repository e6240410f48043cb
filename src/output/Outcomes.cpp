#include "output/Outcomes.h"

#include "output/CosinorReport.h"
#include "output/SeriesFigure.h"
#include "output/StudyReport.h"
#include "output/SvgFigure.h"
#include "state/AnalysisState.h"

namespace korvel {

namespace {

constexpr const char* NotRunLead = "Phase search not run: ";

} // namespace

std::string FileReport(const FileOutcome& outcome)
{
    std::string text;
    if (outcome.analysis)
        text = outcome.analysis->report;
    else if (outcome.methodNotRun)
        text = NotRunReport(BaseName(outcome.path) + ":" + outcome.parameters.series, *outcome.methodNotRun);
    if (outcome.cosinor)
        text += "\n\n" + CosinorBlock(*outcome.cosinor, CosinorKind::OneSeries);
    if (outcome.study)
        text += StudyReport(*outcome.study, outcome.cosinor ? &*outcome.cosinor : nullptr);
    return text;
}

namespace {

// The File: piece of a report's header, with the blank line after it.
std::string FileLine(const std::string& seriesName)
{
    AnalysisState header;
    header.DataSource = DataSource::Disk;
    header.BuildReportHeader({}, seriesName);
    return header.ReportHeader.substr(0, header.ReportHeader.find("Mean: "));
}

} // namespace

std::string NotRunReport(const std::string& seriesName, const std::string& reason)
{
    // Only the File: piece of the header: the raw figures belong to the phase search's reading.
    return FileLine(seriesName) + NotRunLead + reason;
}

void RenameOutcome(FileOutcome& outcome, const std::string& name)
{
    if (outcome.analysis) {
        const std::string& series = outcome.parameters.series;
        const auto line = [&](const std::string& path) {
            return FileLine(series.empty() ? BaseName(path) : BaseName(path) + ":" + series);
        };
        const std::string old = line(outcome.path);
        std::string& report = outcome.analysis->report;
        if (report.starts_with(old))
            report.replace(0, old.size(), line(name));
    }
    outcome.path = name;
}

std::string OutcomeFigureSvg(const FileOutcome& outcome)
{
    if (outcome.figureState && outcome.analysis)
        return AnalysisFigureSvg(outcome.figureTitle, *outcome.figureState, outcome.analysis->fit,
                                 outcome.cosinor);
    if (outcome.figureSample && outcome.methodNotRun && outcome.cosinor) {
        SeriesFigureInput figure{outcome.figureTitle,
                                 outcome.parameters.series,
                                 outcome.parameters.periodHours,
                                 *outcome.figureSample,
                                 *outcome.cosinor,
                                 std::string(NotRunLead) + *outcome.methodNotRun};
        return SeriesFigureSvg(figure);
    }
    return {};
}

} // namespace korvel
