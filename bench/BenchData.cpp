#include "BenchData.h"

#include "input/CivilDate.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace korvel::bench {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

double noisyCosine(double position, double period, std::mt19937_64& rng)
{
    std::normal_distribution<double> noise(0, 0.3);
    return std::cos(TwoPi * (position - period / 4) / period) + noise(rng);
}

// Buffered writing of decimal lines without a formatting call per value.
class LineWriter
{
public:
    explicit LineWriter(const std::filesystem::path& path)
        : m_file(std::fopen(path.c_str(), "wb"))
    {
        if (!m_file)
            throw std::runtime_error("cannot write " + path.string());
    }
    ~LineWriter()
    {
        if (m_file)
            std::fclose(m_file);
    }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void number(double value)
    {
        const auto [end, ec] = std::to_chars(m_line, m_line + 60, value, std::chars_format::fixed, 4);
        if (ec != std::errc())
            throw std::runtime_error("cannot format a value");
        m_length = static_cast<std::size_t>(end - m_line);
    }
    void blank() { m_line[m_length++] = ' '; }
    void text(std::string_view text)
    {
        std::memcpy(m_line + m_length, text.data(), text.size());
        m_length += text.size();
    }
    void append(double value)
    {
        const auto [end, ec]
            = std::to_chars(m_line + m_length, m_line + 120, value, std::chars_format::fixed, 4);
        if (ec != std::errc())
            throw std::runtime_error("cannot format a value");
        m_length = static_cast<std::size_t>(end - m_line);
    }
    void endLine()
    {
        m_line[m_length++] = '\r';
        m_line[m_length++] = '\n';
        if (std::fwrite(m_line, 1, m_length, m_file) != m_length)
            throw std::runtime_error("cannot write the data file");
        m_bytes += m_length;
        m_length = 0;
    }
    std::uintmax_t bytes() const { return m_bytes; }

private:
    std::FILE* m_file;
    char m_line[128] = {};
    std::size_t m_length = 0;
    std::uintmax_t m_bytes = 0;
};

AnalysisState standardised(AnalysisState state)
{
    state.ResetExtremes();
    const long n = SeriesLength(state.PointCount);
    for (long j = 0; j < n; ++j)
        state.TrackExtremes(state.Values.at(j));
    state.StandardiseValues();
    return state;
}

} // namespace

AnalysisState ValuesSeries(long n, double samplesPerPeriod, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    auto state = std::make_unique<AnalysisState>();
    state->PointCount = static_cast<double>(n);
    for (long j = 0; j < n; ++j)
        state->Values.at(j) = noisyCosine(static_cast<double>(j), samplesPerPeriod, rng);
    return standardised(*state);
}

AnalysisState TimeMarkedSeries(long n, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    auto state = std::make_unique<AnalysisState>();
    state->HasTimeMarks = true;
    state->PointCount = static_cast<double>(n);
    for (long j = 0; j < n; ++j) {
        const double mark = 24.0 * static_cast<double>(j) / static_cast<double>(n);
        state->TimeMarks.at(j) = mark;
        state->Values.at(j) = noisyCosine(mark, 24, rng);
    }
    return standardised(*state);
}

TempFile::TempFile(const std::string& stem)
{
    static int counter = 0;
    m_path = std::filesystem::temp_directory_path()
        / ("korvel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" + stem);
}

TempFile::~TempFile()
{
    std::error_code ec;
    std::filesystem::remove(m_path, ec);
}

WrittenFile WriteValuesFile(const std::filesystem::path& path, long values, long valuesPerCycle)
{
    std::mt19937_64 rng(7);
    LineWriter writer(path);
    const auto period = static_cast<double>(valuesPerCycle);
    for (long k = 0; k < values; ++k) {
        writer.number(100 + 20 * noisyCosine(static_cast<double>(k % valuesPerCycle), period, rng));
        writer.endLine();
    }
    return {writer.bytes(), values / valuesPerCycle, values};
}

WrittenFile WriteCycleFile(const std::filesystem::path& path, std::uintmax_t targetBytes, long valuesPerCycle)
{
    std::mt19937_64 rng(7);
    LineWriter writer(path);
    const auto period = static_cast<double>(valuesPerCycle);
    WrittenFile written;
    while (writer.bytes() < targetBytes) {
        for (long j = 0; j < valuesPerCycle; ++j) {
            writer.number(100 + 20 * noisyCosine(static_cast<double>(j), period, rng));
            writer.endLine();
        }
        ++written.cycles;
    }
    written.values = written.cycles * valuesPerCycle;
    written.bytes = writer.bytes();
    return written;
}

namespace {

// The values of subject number `subject` of a cohort, one a minute.
class CohortValues
{
public:
    explicit CohortValues(long subject)
        : m_rng(static_cast<std::uint64_t>(subject) + 11)
        , m_phase(std::uniform_real_distribution<double>(0, 1440)(m_rng))
        , m_amplitude(std::uniform_real_distribution<double>(5, 30)(m_rng))
        , m_noise(0, std::uniform_real_distribution<double>(2, 10)(m_rng))
    {
    }
    double at(long minute)
    {
        return 100 + m_amplitude * std::cos(TwoPi * (static_cast<double>(minute % 1440) - m_phase) / 1440)
            + m_noise(m_rng);
    }

private:
    std::mt19937_64 m_rng;
    double m_phase;
    double m_amplitude;
    std::normal_distribution<double> m_noise;
};

} // namespace

WrittenFile WriteCohortRecording(const std::filesystem::path& path, long days, long subject)
{
    CohortValues recording(subject);
    LineWriter writer(path);
    const long values = days * 1440;
    for (long k = 0; k < values; ++k) {
        writer.number(recording.at(k));
        writer.endLine();
    }
    return {writer.bytes(), days, values};
}

WrittenFile WriteCohortTable(const std::filesystem::path& path, long days, long firstSubject, long subjects)
{
    LineWriter writer(path);
    writer.text("subject,time,value");
    writer.endLine();
    for (long subject = firstSubject; subject < firstSubject + subjects; ++subject) {
        CohortValues recording(subject);
        char name[32];
        const int nameLength = std::snprintf(name, sizeof name, "s%05ld,", subject);
        for (long k = 0; k < days * 1440; ++k) {
            // From Monday 2024-03-04, a week without a change of clock.
            char time[32];
            const int timeLength = std::snprintf(time, sizeof time, "2024-03-%02ldT%02ld:%02ld:00,",
                                                 4 + k / 1440, k % 1440 / 60, k % 60);
            writer.text({name, static_cast<std::size_t>(nameLength)});
            writer.text({time, static_cast<std::size_t>(timeLength)});
            writer.append(recording.at(k));
            writer.endLine();
        }
    }
    return {writer.bytes(), days * subjects, days * 1440 * subjects};
}

WrittenFile WriteTimeMarkedFile(const std::filesystem::path& path, long n)
{
    std::mt19937_64 rng(7);
    LineWriter writer(path);
    for (long j = 0; j < n; ++j) {
        const double mark = 24.0 * static_cast<double>(j) / static_cast<double>(n);
        writer.number(mark);
        writer.blank();
        writer.append(100 + 20 * noisyCosine(mark, 24, rng));
        writer.endLine();
    }
    return {writer.bytes(), 1, n};
}

WrittenFile WriteIsoTable(const std::filesystem::path& path, std::uintmax_t targetBytes, int columns)
{
    std::mt19937_64 rng(11);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    std::string header = "timestamp";
    for (int k = 1; k <= columns; ++k)
        header += ",v" + std::to_string(k);
    header += "\n";
    std::fputs(header.c_str(), file.get());
    WrittenFile written;
    written.bytes = header.size();
    long year = 2023;
    int month = 12;
    int day = 31;
    std::vector<char> block;
    block.reserve(1 << 20);
    for (long row = 0; written.bytes < targetBytes; ++row) {
        const long minuteOfDay = row % 1440;
        if (row > 0 && minuteOfDay == 0) {
            ++written.cycles;
            if (++day > DaysInMonth(year, month)) {
                day = 1;
                if (++month > 12) {
                    month = 1;
                    ++year;
                }
            }
        }
        char line[256];
        int length = std::snprintf(line, sizeof line, "%04ld-%02d-%02dT%02ld:%02ld:00", year, month, day,
                                   minuteOfDay / 60, minuteOfDay % 60);
        for (int k = 0; k < columns; ++k) {
            line[length++] = ',';
            if (k == columns - 1 && row % 5000 == 4999) {
                line[length++] = 'N';
                line[length++] = 'A';
                continue;
            }
            const double value
                = 100 + 20 * noisyCosine(static_cast<double>(minuteOfDay) + 60.0 * k, 1440, rng);
            const auto [end, ec]
                = std::to_chars(line + length, line + sizeof line - 2, value, std::chars_format::fixed, 2);
            if (ec != std::errc())
                throw std::runtime_error("cannot format a value");
            length = static_cast<int>(end - line);
        }
        line[length++] = '\n';
        block.insert(block.end(), line, line + length);
        if (block.size() > (1 << 20) - 256) {
            if (std::fwrite(block.data(), 1, block.size(), file.get()) != block.size())
                throw std::runtime_error("cannot write the table");
            block.clear();
        }
        written.bytes += static_cast<std::uintmax_t>(length);
        ++written.values;
    }
    if (std::fwrite(block.data(), 1, block.size(), file.get()) != block.size())
        throw std::runtime_error("cannot write the table");
    return written;
}

} // namespace korvel::bench
