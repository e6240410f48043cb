// korvel_figure: the figures korvel-cli --svg draws, as SVG text, from what an analysis
// with figures = TRUE kept. The drawing is the core's (FigureDrawing.h); this converts.

#include "FigureGlue.h"

#include "output/FigureDrawing.h"

#include <map>
#include <memory>
#include <optional>

namespace korvel::r {

namespace {

// The series a row's figures draw, its cosinor and its name, with the file and column by
// which groups are found.
struct HeldFigure
{
    StudySubject subject;
    std::string path;
    std::string series;
    double periodHours = 24;
};

using HeldPointer = Rcpp::XPtr<HeldFigure>;
constexpr const char* HeldTag = "korvel_figure"; // marks the pointers made here

const HeldFigure& heldOf(SEXP held, R_xlen_t row)
{
    if (TYPEOF(held) != EXTPTRSXP || R_ExternalPtrTag(held) != Rf_install(HeldTag)
        || R_ExternalPtrAddr(held) == nullptr)
        Rcpp::stop("row " + std::to_string(row + 1)
                   + " keeps no series to draw: analyse with figures = TRUE (a row kept is not saved with "
                     "saveRDS)");
    return *HeldPointer(held);
}

FigureKind kindOf(const std::string& text)
{
    const auto kind = FigureKindFromText(text);
    if (!kind)
        Rcpp::stop(
            "kind must be \"actogram\", \"periodogram\", \"profile\", \"clock\" or \"acrophases\", not \""
            + text + "\"");
    return *kind;
}

FigureChoice choiceOf(const std::string& size, bool singlePlotted, double periodHours)
{
    const auto figureSize = FigureSizeFromText(size);
    if (!figureSize)
        Rcpp::stop("size must be \"column\" or \"page\", not \"" + size + "\"");
    return {*figureSize, singlePlotted, periodHours};
}

} // namespace

Rcpp::List HeldFigures(const AnalysisOptions& options, bool isTable, const std::string& path,
                       const std::vector<FileOutcome>& outcomes)
{
    std::vector<std::optional<StudySubject>> subjects = StudySubjectsOf(options, isTable, path, outcomes);
    Rcpp::List held(outcomes.size()); // protected as it fills; NULL each
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        if (subjects[i])
            held[i] = HeldPointer(new HeldFigure{std::move(*subjects[i]), outcomes[i].path,
                                                 outcomes[i].parameters.series, options.periodHours},
                                  true, Rf_install(HeldTag));
    return held;
}

} // namespace korvel::r

using korvel::r::heldOf;

// A series' figure of the held row; stops with the reason when it is not drawn.
// [[Rcpp::export(.korvel_series_figure)]]
Rcpp::String korvelSeriesFigure(SEXP held, std::string kind, std::string size, bool singlePlotted)
{
    const korvel::FigureKind figureKind = korvel::r::kindOf(kind);
    if (figureKind == korvel::FigureKind::Clock || figureKind == korvel::FigureKind::Acrophases)
        Rcpp::stop("a clock or an acrophase figure is drawn of several rows, not of one");
    const auto& figure = heldOf(held, 0);
    korvel::DrawnFigure drawn;
    try {
        drawn = korvel::DrawSeriesFigure(figure.subject, figureKind,
                                         korvel::r::choiceOf(size, singlePlotted, figure.periodHours));
    } catch (const std::exception& e) {
        Rcpp::stop(figure.subject.name + ": a figure is not drawn: " + e.what());
    }
    if (drawn.svg.empty())
        Rcpp::stop(figure.subject.name + ": " + drawn.note);
    return Rcpp::String(drawn.svg, CE_UTF8);
}

// The group of each held row from a series -> group map, looked up as korvel-cli --groups
// looks up: FILE:COLUMN, FILE as given, its name, its name without the extension.
// [[Rcpp::export(.korvel_groups_of)]]
Rcpp::CharacterVector korvelGroupsOf(Rcpp::List held, Rcpp::CharacterVector keys,
                                     Rcpp::CharacterVector groups)
{
    std::map<std::string, std::string> map;
    for (R_xlen_t i = 0; i < keys.size(); ++i)
        map.emplace(Rcpp::as<std::string>(keys[i]), Rcpp::as<std::string>(groups[i]));
    Rcpp::CharacterVector named(held.size());
    for (R_xlen_t i = 0; i < held.size(); ++i) {
        const auto& figure = heldOf(held[i], i);
        named[i] = korvel::GroupOfSeries(map, figure.path, figure.series);
    }
    return named;
}

// A study's figure of the held rows, each in its group ("" for the study's one group).
// [[Rcpp::export(.korvel_study_figure)]]
Rcpp::String korvelStudyFigure(Rcpp::List held, Rcpp::CharacterVector groups, std::string kind,
                               std::string size)
{
    const korvel::FigureKind figureKind = korvel::r::kindOf(kind);
    if (figureKind == korvel::FigureKind::Actogram || figureKind == korvel::FigureKind::Periodogram)
        Rcpp::stop("an actogram or a periodogram is drawn of one row, not of several");
    std::vector<korvel::StudySubject> subjects;
    double periodHours = 0;
    for (R_xlen_t i = 0; i < held.size(); ++i) {
        const auto& figure = heldOf(held[i], i);
        if (!subjects.empty() && figure.periodHours != periodHours)
            Rcpp::stop("the rows have different periods");
        periodHours = figure.periodHours;
        subjects.push_back(figure.subject);
        subjects.back().group = Rcpp::as<std::string>(groups[i]);
    }
    const korvel::FigureChoice choice = korvel::r::choiceOf(size, false, periodHours);
    if (const std::string fault = korvel::StudyFigureFault(subjects); !fault.empty())
        Rcpp::stop(fault);
    try {
        return Rcpp::String(korvel::StudyFigureSvg(subjects, figureKind, choice), CE_UTF8);
    } catch (const std::exception& e) {
        Rcpp::stop(std::string("a figure is not drawn: ") + e.what());
    }
}
