// Table throughput on a table of about 100 MB (ISO times a minute apart, 5 value
// columns), written once to the temporary folder. The floor is reading the same bytes
// and finding their line breaks, which no reader can beat; the table reader alone and
// the whole table analysis (reading, the cosinor sums and the phase search's cycles of
// every column, the phase search itself) are measured beside it, so that the ratios
// compare like with like on any machine. Peak memory: the high-water mark of the
// resident set while the analysis runs (reset before the first iteration). TableWide
// measures the memory of a table of 20 000 short columns.

#include "analysis/AnalysisRun.h"
#include "analysis/Cosinor.h"
#include "BenchData.h"
#include "input/TableReader.h"
#include "pipeline/TableSeries.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace korvel::bench {
namespace {

constexpr std::uintmax_t TableBytes = 100'000'000;

struct IsoTable
{
    TempFile file{"table.csv"};
    WrittenFile written = WriteIsoTable(file.path(), TableBytes, 5);
};

const IsoTable& isoTable()
{
    static const IsoTable table;
    return table;
}

// Resident-set high-water mark in bytes, and its reset (Linux; 0 where unknown).
double peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    return 0;
}
void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void TableFloorLineBreaks(benchmark::State& run)
{
    const IsoTable& table = isoTable();
    std::vector<char> block(1 << 20);
    for (auto _ : run) {
        std::FILE* file = std::fopen(table.file.path().c_str(), "rb");
        long lines = 0;
        std::size_t got = 0;
        while ((got = std::fread(block.data(), 1, block.size(), file)) > 0)
            for (const char* p = block.data();
                 (p = static_cast<const char*>(std::memchr(p, '\n', got - (p - block.data())))); ++p)
                ++lines;
        std::fclose(file);
        benchmark::DoNotOptimize(lines);
    }
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * table.written.bytes));
}

class CountingSink : public TableSink
{
public:
    void begin(const TableLayout&) override { }
    void row(double elapsedHours, const double* values) override { sum += elapsedHours + values[0]; }
    double sum = 0;
};

void TableReaderAlone(benchmark::State& run)
{
    const IsoTable& table = isoTable();
    for (auto _ : run) {
        CountingSink sink;
        ReadTable(table.file.path().string(), {}, sink);
        benchmark::DoNotOptimize(sink.sum);
    }
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * table.written.bytes));
    run.counters["rows"] = static_cast<double>(table.written.values);
}

void TableAnalysis(benchmark::State& run)
{
    const IsoTable& table = isoTable();
    resetPeakResident();
    const double before = peakResidentBytes();
    long phaseSearches = 0;
    for (auto _ : run) {
        TableSeriesCollector collector(TableSeriesPlan{});
        const TableSummary summary = ReadTable(table.file.path().string(), {}, collector);
        for (const TableSeries& series : collector.finish(summary, "TABLE.CSV")) {
            benchmark::DoNotOptimize(FitCosinorFromMoments(series.cosinor, 24));
            if (series.method) {
                const TableMethodInput& method = *series.method;
                benchmark::DoNotOptimize(RunAnalysis(
                    *method.state, {24, method.spacingMinutes, method.firstPointHours, false, 0, ""}));
                ++phaseSearches;
            }
        }
    }
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * table.written.bytes));
    run.counters["peak_MB"] = peakResidentBytes() / 1e6;
    run.counters["peak_rise_MB"] = (peakResidentBytes() - before) / 1e6;
    run.counters["phase_searches"]
        = static_cast<double>(phaseSearches) / static_cast<double>(run.iterations());
}

// A wide table: 20 000 columns of 48 rows half an hour apart (one whole cycle each, so
// that every column gets its phase search), analysed one series at a time as
// korvel-cli does. What it measures is memory: the rise of the resident set per column.
constexpr int WideColumns = 20000;

struct WideTable
{
    TempFile file{"wide.csv"};
    WideTable()
    {
        std::ofstream out(file.path());
        out << "time";
        for (int k = 1; k <= WideColumns; ++k)
            out << ",c" << k;
        out << "\n";
        for (int row = 0; row < 48; ++row) {
            char time[8];
            std::snprintf(time, sizeof time, "%02d:%02d", row / 2, row % 2 * 30);
            out << time;
            for (int k = 0; k < WideColumns; ++k)
                out << ',' << (row * 7 + k) % 10 << ".5";
            out << "\n";
        }
    }
};

void TableWide(benchmark::State& run)
{
    static const WideTable wide;
    const TempFile& table = wide.file;
    resetPeakResident();
    const double before = peakResidentBytes();
    long phaseSearches = 0;
    for (auto _ : run) {
        TableSeriesCollector collector(TableSeriesPlan{});
        const TableSummary summary = ReadTable(table.path().string(), {}, collector);
        collector.finish(summary, "WIDE.CSV", [&](TableSeries& series) {
            if (series.method) {
                const TableMethodInput& method = *series.method;
                benchmark::DoNotOptimize(RunAnalysis(
                    *method.state, {24, method.spacingMinutes, method.firstPointHours, false, 0, ""}));
                ++phaseSearches;
            }
        });
    }
    run.counters["peak_rise_MB"] = (peakResidentBytes() - before) / 1e6;
    run.counters["rise_per_column_kB"] = (peakResidentBytes() - before) / 1e3 / WideColumns;
    run.counters["phase_searches"]
        = static_cast<double>(phaseSearches) / static_cast<double>(run.iterations());
}

} // namespace

BENCHMARK(TableFloorLineBreaks)->Unit(benchmark::kMillisecond);
BENCHMARK(TableReaderAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(TableAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(TableWide)->Unit(benchmark::kMillisecond);

} // namespace korvel::bench
