// The periodograms and the rest-activity measures on a week of 1-minute values (10 080
// points): Lomb-Scargle at 1 601 periods from 16 to 32 h (bench/run sets it against
// astropy's LombScargle on the same series and grid), the chi-square periodogram with
// 6-minute bins, the per-day cosinor and the rest-activity measures.

#include "analysis/PerCycleCosinor.h"
#include "analysis/Periodogram.h"
#include "analysis/RestActivity.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <vector>

namespace korvel::bench {
namespace {

// The series bench/run hands to astropy: 100 + 30 cos(2 pi (t - 14) / 24.3) + 20 sin(0.37 i)
// sin(0.011 i) at t = i / 60 h.
struct Week
{
    std::vector<double> hours, values;
    Week()
    {
        for (int i = 0; i < 10080; ++i) {
            hours.push_back(i / 60.0);
            values.push_back(100 + 30 * std::cos(2 * std::numbers::pi * (i / 60.0 - 14) / 24.3)
                             + 20 * std::sin(0.37 * i) * std::sin(0.011 * i));
        }
    }
};

const Week& week()
{
    static const Week w;
    return w;
}

// Argument: threads (0: the default, one per core).
void LombScargleWeek(benchmark::State& state)
{
    const Week& w = week();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ComputeLombScargle(w.hours, w.values, {16, 32, 1601}, static_cast<unsigned>(state.range(0))));
    state.counters["points"] = static_cast<double>(w.hours.size());
    state.counters["periods"] = 1601;
}
BENCHMARK(LombScargleWeek)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void ChiSquareWeek(benchmark::State& state)
{
    const Week& w = week();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeChiSquarePeriodogram(w.hours, w.values, 0.1));
}
BENCHMARK(ChiSquareWeek)->Unit(benchmark::kMillisecond);

void PerCycleWeek(benchmark::State& state)
{
    const Week& w = week();
    for (auto _ : state)
        benchmark::DoNotOptimize(FitPerCycle(w.hours, w.values, 24, 0,
                                             std::chrono::year_month_day{std::chrono::year{2024} / 1 / 1}));
}
BENCHMARK(PerCycleWeek)->Unit(benchmark::kMillisecond);

void RestActivityWeek(benchmark::State& state)
{
    const Week& w = week();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeRestActivity(
            w.hours, w.values, 0, std::chrono::year_month_day{std::chrono::year{2024} / 1 / 1}));
}
BENCHMARK(RestActivityWeek)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvel::bench
