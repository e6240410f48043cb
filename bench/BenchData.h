#pragma once
// Data for the benchmarks: standardised series as the readers leave them, and data files
// written once to the temporary folder and removed again. Everything is generated from a
// fixed seed, so that runs compare like with like.

#include "state/AnalysisState.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace korvel::bench {

// A values-only series of n points: a cosine of samplesPerPeriod samples with noise,
// standardised.
AnalysisState ValuesSeries(long n, double samplesPerPeriod, std::uint64_t seed = 1);

// n time-marked values, marks 24 / n hours apart from 0, a 24-hour cosine with noise,
// standardised.
AnalysisState TimeMarkedSeries(long n, std::uint64_t seed = 1);

// A file in the temporary folder, removed when the object goes.
class TempFile
{
public:
    explicit TempFile(const std::string& stem);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct WrittenFile
{
    std::uintmax_t bytes = 0;
    long cycles = 0; // whole cycles of valuesPerCycle values
    long values = 0;
};

// Writes cycles of valuesPerCycle values (one per line, CR LF, four decimals, a 24-hour
// cosine around 100 with noise) until the file holds at least targetBytes. Throws
// std::runtime_error when the file cannot be written.
WrittenFile WriteCycleFile(const std::filesystem::path& path, std::uintmax_t targetBytes,
                           long valuesPerCycle);

// Writes exactly `values` values, one per line, as WriteCycleFile.
WrittenFile WriteValuesFile(const std::filesystem::path& path, long values, long valuesPerCycle);

// Writes the recording of subject number `subject` of a cohort: `days` days of values a
// minute apart (one per line, as WriteCycleFile), a 24-hour cosine around 100 whose phase,
// amplitude and noise follow from the subject number, so every file differs.
WrittenFile WriteCohortRecording(const std::filesystem::path& path, long days, long subject);

// Writes the same recordings of subjects firstSubject to firstSubject + subjects - 1 as one
// long table "subject,time,value" (subject s00012 and on, ISO times a minute apart from
// 2024-03-04T00:00:00), a subject's rows after the one before's.
WrittenFile WriteCohortTable(const std::filesystem::path& path, long days, long firstSubject, long subjects);

// Writes n pairs "<time mark> <value>", marks 24 / n hours apart from 0.
WrittenFile WriteTimeMarkedFile(const std::filesystem::path& path, long n);

// Writes a table "timestamp,v1,...,vN" with ISO times a minute apart from
// 2023-12-31T00:00:00 (across a leap day), each column a 24-hour cosine with noise at
// two decimals, until the file holds at least targetBytes. Every 5000th value of the
// last column is NA. cycles counts the whole days written, values the rows.
WrittenFile WriteIsoTable(const std::filesystem::path& path, std::uintmax_t targetBytes, int columns);

} // namespace korvel::bench
