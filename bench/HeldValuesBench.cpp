// The floor of the bindings' overhead: the analysis of numbers held in memory called
// from C++ (AnalyseValues, the function korvel.analyse calls), on the numbers of the
// file KORVEL_BENCH_VALUES with the options of KORVEL_BENCH_OPTIONS ("period spacing
// threshold", hours, minutes, percent). bench/bindings writes both and times the
// same call from Python.

#include "input/FieldReader.h"
#include "output/ReportWriter.h"
#include "pipeline/AnalysisOptions.h"
#include "pipeline/FileAnalysis.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace korvel::bench {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<double> fieldsOf(const std::string& path)
{
    FieldReader reader(path);
    std::vector<double> fields;
    while (!reader.AtEnd())
        fields.push_back(reader.ReadField());
    return fields;
}

void HeldValues(benchmark::State& run)
{
    const std::string path = environment("KORVEL_BENCH_VALUES");
    std::istringstream given(environment("KORVEL_BENCH_OPTIONS"));
    NumericRequest request;
    double threshold = 0;
    if (path.empty() || !(given >> request.periodHours >> request.spacingMinutes >> threshold)) {
        run.SkipWithError("set KORVEL_BENCH_VALUES and KORVEL_BENCH_OPTIONS");
        return;
    }
    request.thresholdPercent = threshold;
    AnalysisOptions options;
    if (const std::string fault = OptionsFromNumbers(request, options); !fault.empty()) {
        run.SkipWithError(fault.c_str());
        return;
    }
    const std::vector<double> values = fieldsOf(path);
    for (auto _ : run) {
        // What the binding hands back too: the cells and the printed report.
        const FileOutcome outcome = AnalyseValues(options, values, {}, "", RecordingSource::Python);
        const std::string report = PrintedReport(outcome.analysis ? outcome.analysis->report : "");
        benchmark::DoNotOptimize(report.data());
    }
    run.counters["values"] = static_cast<double>(values.size());
}
BENCHMARK(HeldValues)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvel::bench
