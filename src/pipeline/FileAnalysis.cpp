#include "pipeline/FileAnalysis.h"

#include "analysis/Cosinor.h"
#include "input/FieldReader.h"
#include "input/HeldFields.h"
#include "input/MultiCycleReader.h"
#include "input/SingleCycleReader.h"
#include "pipeline/MethodReading.h"
#include "pipeline/StandardInput.h"
#include "pipeline/StudySeriesSources.h"
#include "pipeline/TableAnalysis.h"
#include "state/Errors.h"
#include "state/NumberFormat.h"
#include "state/TextLines.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

namespace korvel {

namespace {

// With a cosinor, every value read goes into its running sums as it is read.
ReadingResult read(AnalysisState& state, const AnalysisOptions& options, const std::string& fileName,
                   const FieldOpener& open, TimedValueSink* cosinor)
{
    const double firstPointHours = options.timeMarks ? 0 : options.firstPointHours;
    // The rest of the file is counted, so that what was left out can be told.
    if (options.multiCycle)
        return MultiCycleReader(state,
                                {options.periodHours, options.spacingMinutes, options.cycles, options.skipped,
                                 fileName, true, cosinor, firstPointHours},
                                open);
    return SingleCycleReader(
        state, {options.periodHours, options.spacingMinutes, fileName, true, cosinor, firstPointHours}, open);
}

std::string counted(long count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What the reading passed over without a word, as notices.
std::vector<std::string> leftOut(const ReadingResult& reading, const AnalysisOptions& options)
{
    std::vector<std::string> notices = WholeCycleNotices(options);
    // Too many points for one cycle is itself the refusal, not a notice.
    if (reading.limitNoticeShown && reading.outcome != ReadOutcome::TooManyPoints)
        notices.push_back(BlankLineBreaks(ReaderMessages::limitNotice().text));
    if (reading.unreadFields && *reading.unreadFields > 0) {
        const long fields = *reading.unreadFields;
        if (options.timeMarks)
            notices.push_back(counted((fields + 1) / 2, "pair", "pairs") + " after the first "
                              + std::to_string(MaxPoints) + " were not read; " + std::to_string(MaxPoints)
                              + " data points is the limit");
        else if (options.multiCycle)
            notices.push_back(counted(fields, "value after the averaged cycles was",
                                      "values after the averaged cycles were")
                              + " not read");
        else
            notices.push_back(
                counted(fields, "value after the first cycle was", "values after the first cycle were")
                + " not read; --average reads several cycles");
    }
    if (reading.twoFieldsOnEveryLine)
        notices.push_back("every line holds two numbers; use --times for clock times and values");
    return notices;
}

AnalysisParameters parametersUsed(const AnalysisOptions& options, const AnalysisState& state)
{
    AnalysisParameters used;
    used.periodHours = options.periodHours;
    used.spacingMinutes = IntervalMinutesUsed(options.timeMarks, options.spacingMinutes);
    if (!options.timeMarks)
        used.firstPointHours = options.firstPointHours;
    used.valuesUsed = SeriesLength(state.PointCount);
    if (options.multiCycle) {
        // The cycles read are the whole ones up to the typed counts.
        used.cycles = std::floor(options.cycles);
        used.skip = std::floor(options.skipped);
        used.valuesUsed *= static_cast<long>(used.cycles);
    }
    return used;
}

// The reason of a data error, without the path that the outcome already names.
std::string dataErrorReason(const DataError& error, const std::string& path)
{
    const std::string text = error.what();
    const std::string prefix = path + ": ";
    if (text.rfind(prefix, 0) == 0)
        return text.substr(prefix.size());
    return text;
}

// Why a reading that did not complete was refused: the message the window would show.
std::string refusalReason(const ReadingResult& reading, const std::string& path)
{
    if (reading.outcome == ReadOutcome::FatalDataError)
        return reading.error ? dataErrorReason(*reading.error, path) : "the file cannot be read";
    // The limit notice comes first when it is only a notice; the refusal is the last message.
    if (!reading.messages.empty())
        return BlankLineBreaks(reading.messages.back().text);
    return "the cycle counts are refused";
}

} // namespace

std::string BaseName(const std::string& path)
{
    if (IsStandardInput(path))
        return DisplayName(path);
    return std::filesystem::path(path).filename().string();
}

std::string SeriesVariable(const FileOutcome& outcome)
{
    return outcome.parameters.column.empty() ? outcome.parameters.series : outcome.parameters.column;
}

namespace {

// The reading and the analysis of what open gives. path is the outcome's; readingPath
// names the data in the reasons of the reader, which leave it out; fileName heads the
// report (the typed-data header when empty).
FileOutcome analyse(const AnalysisOptions& options, const std::string& path, const std::string& readingPath,
                    const std::string& fileName, RecordingSource source, const FieldOpener& open,
                    const RunTables* tables = nullptr)
{
    FileOutcome outcome;
    outcome.path = path;
    try {
        // The state holds two series of 4801 numbers: too large for the stack of a loop.
        auto state = std::make_shared<AnalysisState>();
        state->DataSource = fileName.empty() ? DataSource::Keyboard : DataSource::Disk;
        state->DataFilePath = readingPath;
        state->HasTimeMarks = options.timeMarks;
        state->SameParameters = false;
        state->ReportTexts = options.reportTexts;

        std::optional<CosinorSums> cosinor;
        if (options.cosinor)
            cosinor.emplace(options.periodHours,
                            tables != nullptr && tables->cosinor ? &*tables->cosinor : nullptr);
        // With a study analysis the values are kept too, on their way to the sums.
        std::optional<StudySeriesSink> kept;
        if (options.study.needsSeries())
            kept.emplace(cosinor ? &*cosinor : nullptr);
        TimedValueSink* sink = kept ? static_cast<TimedValueSink*>(&*kept) : cosinor ? &*cosinor : nullptr;
        ReadingResult reading = read(*state, options, fileName, open, sink);
        PrepareMethodFromReading(reading, *state);
        outcome.warnings = leftOut(reading, options);
        if (reading.outcome != ReadOutcome::Completed || !reading.summary) {
            outcome.error = refusalReason(reading, state->DataFilePath);
            return outcome;
        }

        const AnalysisInputs inputs{options.periodHours,
                                    options.spacingMinutes,
                                    FirstPointHoursUsed(options.timeMarks, options.firstPointHours),
                                    options.thresholdTicked,
                                    options.criterionPercent,
                                    options.criterionText};
        AnalysisResult result
            = RunAnalysisWith(*state, inputs, tables != nullptr && tables->phase ? &*tables->phase : nullptr);
        outcome.parameters = parametersUsed(options, *state);
        // A cosinor that cannot be computed is undetermined: the method's results stand.
        if (cosinor)
            outcome.cosinor = FitCosinorFromMoments(cosinor->moments(), options.periodHours);
        if (kept) {
            outcome.study
                = RunStudyAnalyses(options.study, kept->series, options.periodHours, outcome.cosinor);
            outcome.warnings.insert(outcome.warnings.end(), outcome.study->warnings.begin(),
                                    outcome.study->warnings.end());
        }
        if (outcome.cosinor)
            outcome.cosinorErrors = outcome.study && outcome.study->autoPeriodHours
                ? SingleCosinorErrors(kept->series.elapsedHours, kept->series.values, *outcome.cosinor)
                : MomentCosinorErrors(cosinor->moments(), *outcome.cosinor);
        if (outcome.cosinor && !outcome.cosinor->determined())
            outcome.warnings.push_back("cosinor undetermined: " + outcome.cosinor->undeterminedReason);
        outcome.points = state->PointCount;
        outcome.summary = *reading.summary;
        outcome.analysis = std::move(result);
        outcome.recording = std::move(*reading.recording);
        outcome.recording->source = source;
        outcome.recording->path = source == RecordingSource::File ? path : std::string();
        if (options.drawGraph) {
            outcome.figureTitle = fileName;
            outcome.figureState = std::move(state);
        }
    } catch (const std::exception& e) {
        outcome.error = e.what();
        outcome.analysis.reset();
    }
    return outcome;
}

} // namespace

std::vector<std::string> WholeCycleNotices(const AnalysisOptions& options)
{
    std::vector<std::string> notices;
    if (!options.multiCycle)
        return notices;
    const auto whole = [](double count) { return RoundTripText(std::floor(count)); };
    if (options.cycles != std::floor(options.cycles))
        notices.push_back(RoundTripText(options.cycles) + " cycles typed: " + whole(options.cycles)
                          + " are averaged");
    if (options.skipped != std::floor(options.skipped))
        notices.push_back(RoundTripText(options.skipped) + " cycles to skip typed: " + whole(options.skipped)
                          + " are skipped");
    return notices;
}

FileOutcome AnalyseFile(const AnalysisOptions& options, const std::string& path, const RunTables* tables)
{
    const std::string readingPath = ReadingPath(path);
    return analyse(
        options, path, readingPath, BaseName(path), RecordingSource::File,
        [&readingPath] { return std::make_unique<FieldReader>(readingPath); }, tables);
}

namespace {

constexpr double MostTableValues = 1 << 17; // a run's tables of about 15 MB at most

std::optional<CosinorAngleTable> fileCosinorAngles(const AnalysisOptions& options, double length)
{
    if (!options.cosinor)
        return std::nullopt;
    double first = 0; // positions in the file
    double count = length;
    if (options.multiCycle) {
        if (!(options.cycles >= 1 && options.skipped >= 0))
            return std::nullopt;
        first = std::floor(options.skipped) * length;
        count = std::floor(options.cycles) * length;
    }
    if (!(count <= MostTableValues && first <= 0x1p52))
        return std::nullopt;
    // The times as the readers form them: the first point's, and the position times the spacing.
    const double spacingHours = options.spacingMinutes / 60;
    std::vector<double> hours(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < hours.size(); ++i)
        hours[i] = options.firstPointHours
            + static_cast<double>(static_cast<long>(first) + static_cast<long>(i)) * spacingHours;
    return CosinorAngleTable(options.periodHours, std::move(hours));
}

// The phase search runs on a cycle's values (averaged, or a file of one cycle), and on
// the rest only where the table serves them (PhaseSearchTable::serves).
std::optional<PhaseSearchTable> filePhaseTable(const AnalysisOptions& options, double length)
{
    PhaseFit grid;
    StartGrid(options.periodHours, options.spacingMinutes, grid);
    const double candidates = std::fabs(grid.SamplesPerPeriod) / grid.ShiftStep;
    if (!(length <= MostTableValues && candidates <= MostTableValues))
        return std::nullopt;
    return PhaseSearchTable(options.periodHours, options.spacingMinutes, static_cast<std::size_t>(length));
}

} // namespace

RunTables FileRunTables(const AnalysisOptions& options)
{
    if (options.timeMarks)
        return {};
    const double pointCount = CyclePointCount(options.periodHours, options.spacingMinutes);
    if (!(pointCount > 0 && pointCount <= MaxPoints))
        return {};
    const double length = static_cast<double>(SeriesLength(pointCount));
    return {fileCosinorAngles(options, length), filePhaseTable(options, length)};
}

FileOutcome AnalyseValues(const AnalysisOptions& options, std::span<const double> values,
                          std::span<const double> timeMarks, const std::string& name, RecordingSource source)
{
    if (options.timeMarks && timeMarks.size() != values.size()) {
        FileOutcome outcome;
        outcome.path = name;
        outcome.error = std::to_string(timeMarks.size()) + " time marks for " + std::to_string(values.size())
            + " values: each value needs its time mark";
        return outcome;
    }
    const std::span<const double> marks = options.timeMarks ? timeMarks : std::span<const double>{};
    return analyse(options, name, name, name, source,
                   [values, marks] { return std::make_unique<HeldFields>(values, marks); });
}

} // namespace korvel
