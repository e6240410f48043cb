#pragma once
// The figures by kind, from analysed outcomes: what korvel-cli --svg draws for each
// series and for a study, and what the Python and R bindings return, one path for all.

#include "output/StudyFigures.h"
#include "pipeline/AnalysisOptions.h"
#include "pipeline/FileAnalysis.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

enum class FigureKind
{
    Profile, // of a series; of a study: the group profiles
    Actogram,
    Periodogram,
    Clock, // a study's cosinor clock
    Acrophases // a study's acrophase forest
};

// "actogram", "periodogram", "profile", "clock", "acrophases".
std::optional<FigureKind> FigureKindFromText(std::string_view text);
std::optional<FigureSize> FigureSizeFromText(std::string_view text); // "column", "page"

// The subject of each outcome of one file, in their order (none where the outcome has no
// series): named FILE or FILE:COLUMN, in the outcome's group, of its SeriesVariable, with the cosinor its
// figures draw (the outcome's, else the figure's own of the values drawn). As FigureSeriesOf, the outcomes
// need drawGraph set.
std::vector<std::optional<StudySubject>> StudySubjectsOf(const AnalysisOptions& options, bool isTable,
                                                         const std::string& path,
                                                         const std::vector<FileOutcome>& outcomes);

// The group of a series in a series -> group map: the entry for FILE:COLUMN, then for FILE,
// FILE each as given, by its name, or its name without the extension; empty for none.
std::string GroupOfSeries(const std::map<std::string, std::string>& groups, const std::string& path,
                          const std::string& series);

struct FigureChoice
{
    FigureSize size = FigureSize::Column85mm;
    bool singlePlotted = false; // the actogram one day a row
    double periodHours = 24;
};

// A series' figure (profile, actogram or periodogram): its SVG text, or empty with the
// reason it is not drawn in note ("no actogram: ..."). Throws what a writer throws.
struct DrawnFigure
{
    std::string svg;
    std::string note;
};
DrawnFigure DrawSeriesFigure(const StudySubject& subject, FigureKind kind, const FigureChoice& choice);

// Why the study's figures of one variable (an index of pools.variables) cannot be drawn:
// fewer than two of its series with a determined cosinor; empty when they can.
std::string StudyFigureFault(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                             std::size_t variable);

// A study's figure (profile, clock or acrophases) of one variable. Throws
// std::invalid_argument for another kind, and what a writer throws.
std::string StudyFigureSvg(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                           std::size_t variable, FigureKind kind, const FigureChoice& choice);

// The two above as the bindings draw a list of series: the series given are taken as
// one variable's (the caller chose them, as it does for a population cosinor), pooled by
// group when any has one.
std::string StudyFigureFault(const std::vector<StudySubject>& subjects);
std::string StudyFigureSvg(const std::vector<StudySubject>& subjects, FigureKind kind,
                           const FigureChoice& choice);

} // namespace korvel
