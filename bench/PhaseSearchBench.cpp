// The direct phase search against FitPhase, at the sizes the analysis meets: one
// day hourly, at 6 and at 1 minute, the longest values-only series with the fine step
// (4801 points of a 600.125-hour cycle at 7.5 minutes: 0.125 h > 0.1 h, so ShiftStep is
// 0.1, 48 001 candidates), and 4800 time-marked pairs.

#include "analysis/PhaseFit.h"
#include "BenchData.h"

#include <benchmark/benchmark.h>

namespace korvel::bench {
namespace {

struct SearchCase
{
    long points;
    double periodHours;
    double intervalMinutes;
    bool timeMarks;
};

AnalysisState seriesFor(const SearchCase& c)
{
    if (c.timeMarks)
        return TimeMarkedSeries(c.points);
    return ValuesSeries(c.points, c.periodHours / (c.intervalMinutes / 60));
}

PhaseFit startedFit(const AnalysisState& state, const SearchCase& c)
{
    PhaseFit fit;
    StartFit(state, c.periodHours, c.timeMarks ? 60 : c.intervalMinutes, fit);
    return fit;
}

void Direct(benchmark::State& run, SearchCase c)
{
    const AnalysisState state = seriesFor(c);
    const PhaseFit started = startedFit(state, c);
    for (auto _ : run) {
        PhaseFit fit = started;
        FitPhaseDirect(state, fit);
        benchmark::DoNotOptimize(fit);
    }
    run.counters["points"] = static_cast<double>(c.points);
    run.counters["candidates"] = static_cast<double>(CandidateShifts(state, started).size());
}

void Fast(benchmark::State& run, SearchCase c)
{
    const AnalysisState state = seriesFor(c);
    const PhaseFit started = startedFit(state, c);
    for (auto _ : run) {
        PhaseFit fit = started;
        FitPhase(state, fit);
        benchmark::DoNotOptimize(fit);
    }
    run.counters["points"] = static_cast<double>(c.points);
    run.counters["candidates"] = static_cast<double>(CandidateShifts(state, started).size());
}

const SearchCase Hourly{24, 24, 60, false};
const SearchCase SixMinutes{240, 24, 6, false};
const SearchCase OneMinute{1440, 24, 1, false};
const SearchCase Longest{4801, 600.125, 7.5, false};
const SearchCase TimeMarks{4800, 24, 60, true};

} // namespace

BENCHMARK_CAPTURE(Direct, n24_hourly, Hourly)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fast, n24_hourly, Hourly)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Direct, n240_6min, SixMinutes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fast, n240_6min, SixMinutes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Direct, n1440_1min, OneMinute)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fast, n1440_1min, OneMinute)->Unit(benchmark::kMicrosecond);
// One pass of the direct search here takes seconds: a single iteration is enough.
BENCHMARK_CAPTURE(Direct, n4801_step01, Longest)->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK_CAPTURE(Fast, n4801_step01, Longest)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Direct, n4800_marks, TimeMarks)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fast, n4800_marks, TimeMarks)->Unit(benchmark::kMicrosecond);

} // namespace korvel::bench
