// The single-series cosinor: the fit alone at 24 to 10^7 points (bench/run sets it against
// numpy's lstsq on the same series), and at 24 points what korvel.cosinor and
// korvel_cosinor do in C++ besides (the SE of beta and gamma, the figures' cells and the
// printed report), the part of their time that is not the bindings' own.

#include "analysis/Cosinor.h"
#include "analysis/CosinorErrors.h"
#include "output/CosinorReport.h"
#include "output/CsvWriter.h"
#include "output/ReportWriter.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace korvel::bench {
namespace {

// The series bench/run hands to numpy: hourly over a day at 24 points, else every 0.1 h;
// 100 + 30 cos(2 pi (t - 14) / 24) with normal noise of SD 5.
struct Series
{
    std::vector<double> hours, values;
    explicit Series(std::size_t n)
    {
        std::mt19937_64 random(1);
        std::normal_distribution<double> noise(0, 5);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = n == 24 ? static_cast<double>(i) : 0.1 * static_cast<double>(i);
            hours.push_back(t);
            values.push_back(100 + 30 * std::cos(2 * std::numbers::pi * (t - 14) / 24) + noise(random));
        }
    }
};

void CosinorFitOnly(benchmark::State& state)
{
    const Series series(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FitCosinor(series.hours, series.values, 24));
    state.counters["points"] = static_cast<double>(state.range(0));
}
BENCHMARK(CosinorFitOnly)
    ->Arg(24)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMicrosecond);

// What the bindings' cosinor calls for a series without missing values: the fit keeping
// its sums, the errors from those sums, its cells and its printed report.
void CosinorCall(benchmark::State& state)
{
    const Series series(24);
    for (auto _ : state) {
        const CosinorFitAndSums fitted = FitCosinorKeepingSums(series.hours, series.values, 24);
        benchmark::DoNotOptimize(CosinorCells(fitted.fit, MomentCosinorErrors(fitted.sums, fitted.fit)));
        benchmark::DoNotOptimize(PrintedReport(CosinorBlock(fitted.fit, CosinorKind::OneSeries)));
    }
}
BENCHMARK(CosinorCall)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvel::bench
