// The whole analysis of the largest inputs accepted, as the window runs it after "OK":
// read the file, standardise, fit, find the threshold, compose the report. Values only:
// 4801 points of a 600.125-hour cycle at 7.5 minutes (ShiftStep 0.1, 48 001 candidates);
// time marks: 4800 pairs of one day. Also the analysis alone on the series as read.

#include "analysis/AnalysisRun.h"
#include "BenchData.h"
#include "input/SingleCycleReader.h"
#include "pipeline/MethodReading.h"
#include "state/TypedNumber.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace korvel::bench {
namespace {

struct InputCase
{
    const char* name;
    bool timeMarks;
    const char* periodText;
    const char* spacingText; // minutes; the analysis uses 60 with time marks
};

const InputCase LongestValues{"LONGEST.TXT", false, "600.125", "7.5"};
const InputCase MostPairs{"PAIRS.TXT", true, "24", "60"};

// The input file of a case, written on first use and removed when the program ends.
struct InputFile
{
    TempFile file;
    explicit InputFile(const InputCase& c)
        : file(c.timeMarks ? "pairs.txt" : "longest.txt")
    {
        if (c.timeMarks)
            WriteTimeMarkedFile(file.path(), 4800);
        else
            WriteValuesFile(file.path(), 4801, 4801);
    }
};

const InputFile& inputFile(const InputCase& c)
{
    static const InputFile pairs(MostPairs);
    static const InputFile values(LongestValues);
    return c.timeMarks ? pairs : values;
}

// Reads the file as SingleCycleReader does for the window; null when it failed.
std::unique_ptr<AnalysisState> readInput(const InputCase& c)
{
    auto state = std::make_unique<AnalysisState>();
    state->DataSource = DataSource::Disk;
    state->DataFilePath = inputFile(c).file.path().string();
    state->HasTimeMarks = c.timeMarks;
    ReadingResult result = SingleCycleReader(
        *state, {ParseTypedNumber(c.periodText), ParseTypedNumber(c.spacingText), c.name});
    PrepareMethodFromReading(result, *state);
    if (result.outcome != ReadOutcome::Completed)
        return nullptr;
    return state;
}

AnalysisInputs inputsFor(const InputCase& c)
{
    return AnalysisInputsFromTexts(c.periodText, c.spacingText, "0", true, "20");
}

void WholeAnalysis(benchmark::State& run, InputCase c)
{
    for (auto _ : run) {
        const auto state = readInput(c);
        if (!state) {
            run.SkipWithError("the reading failed");
            break;
        }
        const AnalysisResult result = RunAnalysis(*state, inputsFor(c));
        benchmark::DoNotOptimize(result.report.data());
    }
}

void AnalysisOnly(benchmark::State& run, InputCase c)
{
    const auto state = readInput(c);
    if (!state) {
        run.SkipWithError("the reading failed");
        return;
    }
    for (auto _ : run) {
        const AnalysisResult result = RunAnalysis(*state, inputsFor(c));
        benchmark::DoNotOptimize(result.report.data());
    }
}

} // namespace

BENCHMARK_CAPTURE(WholeAnalysis, n4801_step01, LongestValues)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeAnalysis, n4800_marks, MostPairs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnalysisOnly, n4801_step01, LongestValues)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnalysisOnly, n4800_marks, MostPairs)->Unit(benchmark::kMillisecond);

} // namespace korvel::bench
