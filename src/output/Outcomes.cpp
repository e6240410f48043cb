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

std::string NotRunReport(const std::string& seriesName, const std::string& reason)
{
    AnalysisState header;
    header.DataSource = DataSource::Disk;
    header.BuildReportHeader({}, seriesName);
    // Only the File: piece of the header: the raw figures belong to the phase search's reading.
    const std::string fileLine = header.ReportHeader.substr(0, header.ReportHeader.find("Mean: "));
    return fileLine + NotRunLead + reason;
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
