// Reader throughput on a multi-cycle file of about 50 MB (240 values a cycle, one value
// a line), written once to the temporary folder: the field reader alone, field by field
// and a cycle at a time (its quick way for plain lines), and the averaging reader over
// every cycle of the file.

#include "BenchData.h"
#include "input/FieldReader.h"
#include "input/MultiCycleReader.h"
#include "pipeline/MethodReading.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace korvel::bench {
namespace {

constexpr std::uintmax_t FileBytes = 50'000'000;
constexpr long ValuesPerCycle = 240; // 24 hours at 6 minutes

struct CycleFile
{
    TempFile file{"cycles.txt"};
    WrittenFile written = WriteCycleFile(file.path(), FileBytes, ValuesPerCycle);
};

// Written on first use, removed when the program ends.
const CycleFile& cycleFile()
{
    static const CycleFile file;
    return file;
}

void FieldReaderFields(benchmark::State& run)
{
    const CycleFile& data = cycleFile();
    for (auto _ : run) {
        FieldReader reader(data.file.path().string());
        double sum = 0;
        while (!reader.AtEnd())
            sum += reader.ReadField();
        benchmark::DoNotOptimize(sum);
    }
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * data.written.bytes));
    run.counters["values"] = static_cast<double>(data.written.values);
}

void FieldReaderCycles(benchmark::State& run)
{
    const CycleFile& data = cycleFile();
    double cycle[ValuesPerCycle];
    for (auto _ : run) {
        FieldReader reader(data.file.path().string());
        double sum = 0;
        while (const std::size_t read = reader.ReadFields(cycle, ValuesPerCycle)) {
            for (std::size_t i = 0; i < read; ++i)
                sum += cycle[i];
        }
        benchmark::DoNotOptimize(sum);
    }
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * data.written.bytes));
}

void MultiCycleReading(benchmark::State& run)
{
    const CycleFile& data = cycleFile();
    const MultiCycleInput input{24, 6, static_cast<double>(data.written.cycles), 0, "CYCLES.TXT"};
    for (auto _ : run) {
        auto state = std::make_unique<AnalysisState>();
        state->DataSource = DataSource::Disk;
        state->DataFilePath = data.file.path().string();
        ReadingResult result = MultiCycleReader(*state, input);
        PrepareMethodFromReading(result, *state);
        if (result.outcome != ReadOutcome::Completed) {
            run.SkipWithError("the multi-cycle reading failed");
            break;
        }
        benchmark::DoNotOptimize(state->Values.at(0L));
    }
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * data.written.bytes));
    run.counters["cycles"] = static_cast<double>(data.written.cycles);
}

} // namespace

BENCHMARK(FieldReaderFields)->Unit(benchmark::kMillisecond);
BENCHMARK(FieldReaderCycles)->Unit(benchmark::kMillisecond);
BENCHMARK(MultiCycleReading)->Unit(benchmark::kMillisecond);

} // namespace korvel::bench
