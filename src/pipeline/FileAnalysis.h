#pragma once
// Runs one data file (or numbers held in memory) through the reader and the analysis,
// as the window does for a file chosen on its pages, and keeps what the outputs need:
// the command line and the language bindings call these same functions.

#include "analysis/AnalysisRun.h"
#include "analysis/CosinorFit.h"
#include "analysis/CosinorMoments.h"
#include "analysis/PhaseSearchTable.h"
#include "pipeline/AnalysisOptions.h"
#include "pipeline/SeriesSample.h"
#include "pipeline/StudyAnalyses.h"
#include "recording/Recording.h"
#include "state/AnalysisState.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvel {

// What an analysis actually used, so that a row of results can be reproduced.
struct AnalysisParameters
{
    double periodHours = 0;
    double spacingMinutes = 0; // 60 with time marks
    std::optional<double> firstPointHours; // none with time marks
    double cycles = 1; // cycles averaged, the whole ones of the typed count; 1 for one cycle
    double skip = 0; // cycles skipped, likewise; 0 for one cycle
    long valuesUsed = 0; // values the method read, skipped cycles not counted
    std::string series; // the name of the series within a table file; empty for plain files
    // A table's series: the clock its times were taken on ("local" or "elapsed"), the
    // value column it holds when named otherwise (a long table's series SUBJECT:COLUMN)
    // and the values missing from it.
    std::string clock;
    std::string column;
    std::optional<long> missing;
};

// A warning about a column of a table that has no outcome of its own (one left out of
// the analysis), named as a series is: FILE:COLUMN.
struct ColumnWarning
{
    std::string column;
    std::string text;
};

struct FileOutcome
{
    std::string path; // as given
    // Notices on one line each (the analysis went on): the limit notice, values the
    // reading left unread, a values-only file that looks like time marks and values,
    // a table's series whose phase search could not run.
    std::vector<std::string> warnings;
    std::optional<std::string> error; // why the file could not be analysed, without the path
    // The rest is set only when the file was analysed (no error).
    double points = 0; // PointCount after reading
    ReadingSummary summary; // raw mean and amplitude, with intervals for averaged cycles
    std::optional<AnalysisResult> analysis;
    AnalysisParameters parameters;
    std::optional<CosinorFit> cosinor; // with --cosinor: fitted to the raw values the method used
    std::optional<CoefficientErrors> cosinorErrors; // SE of the cosinor's beta and gamma, when determined
    std::optional<StudyResults> study; // the study analyses asked for (AnalysisOptions::study)
    std::string group; // the group of the file or series, when the run has groups
    // What the analyses used, raw: the values read, or with several cycles (a file's or a
    // table's) the averaged cycle. Writers and later analyses take it from here.
    std::optional<Recording> recording;
    // With drawGraph, what the graph is drawn from: its title, and the state the method
    // ran on or, for a table's series it could not run on, a sample of the series.
    std::string figureTitle;
    std::shared_ptr<const AnalysisState> figureState;
    std::optional<SeriesSample> figureSample;
    // A table's series whose phase search could not run: why (analysis is then unset).
    std::optional<std::string> methodNotRun;
    // On a table's first outcome: its columns left out, "left out: REASON".
    std::vector<ColumnWarning> columnWarnings;
};

// With several cycles, a notice for each count typed with a fraction: only its whole
// cycles are read ("1.5 cycles typed: 1 are averaged", "0.5 cycles to skip typed: 0
// are skipped").
std::vector<std::string> WholeCycleNotices(const AnalysisOptions& options);

// What the analyses of the values-only files of a run compute alike, taken once for them
// (FileRunTables).
struct RunTables
{
    // The cosinor's angles at the times a file's values are handed to the cosinor with
    // these options (from the first cycle averaged on, or the first value, each spacing
    // apart); none without a cosinor, with time marks, or for counts or cycles refused or
    // of more than 131 072 values.
    std::optional<CosinorAngleTable> cosinor;
    // The phase search's figures of a series of one cycle's values; none with time marks
    // or for a cycle refused or of more than 131 072 values.
    std::optional<PhaseSearchTable> phase;
};

// Reads and analyses one file with a fresh analysis state. Never throws for a faulty
// file: every failure becomes the outcome's error. tables: shared by the files of a run
// (FileRunTables); null, each file takes its own figures. The outcome is the same either way.
FileOutcome AnalyseFile(const AnalysisOptions& options, const std::string& path,
                        const RunTables* tables = nullptr);

RunTables FileRunTables(const AnalysisOptions& options);

// The same for numbers held in memory: they are read as a file holding one value (with
// options.timeMarks a time mark and its value) on each line would be, so that they give
// the figures and reasons of that file. name is the outcome's path and heads the report
// as a file name does; empty, the report gets the header of typed data. With time marks
// the two spans must have one length. The spans are not copied. source says whose
// numbers they are (Python, R): the outcome's recording is named name, with no path.
FileOutcome AnalyseValues(const AnalysisOptions& options, std::span<const double> values,
                          std::span<const double> timeMarks, const std::string& name, RecordingSource source);

// The name of the file without its folder; "(standard input)" for "-".
std::string BaseName(const std::string& path);

// The variable an outcome's series measures: its value column's name (a long table's
// series SUBJECT:COLUMN its COLUMN, a wide table's its column); empty for a plain file.
std::string SeriesVariable(const FileOutcome& outcome);

} // namespace korvel
