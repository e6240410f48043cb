// Fuzz target: the single-cycle reader on arbitrary file bytes. Built twice: with time
// marks (KORVEL_FUZZ_TIME_MARKS 1) and for values only. The first byte picks the period
// and spacing from a small table, so that short inputs reach every count rule (short,
// exact, fractional, more than the limit); the rest is the file.

#include "FuzzSupport.h"
#include "input/FieldReader.h"
#include "input/SingleCycleReader.h"
#include "pipeline/MethodReading.h"
#include "ReadingChecks.h"
#include "state/TypedNumber.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#ifndef KORVEL_FUZZ_TIME_MARKS
#error "define KORVEL_FUZZ_TIME_MARKS as 0 or 1"
#endif

namespace {

using namespace korvel;
using namespace korvel::fuzz;

struct Setting
{
    const char* period;
    const char* spacing;
};

constexpr Setting Settings[] = {
    {"24", "60"},   {"24", "7"},   {"1", "60"},    {"0.5", "60"},  {"24", "6"},   {"2", "10"},
    {"3", "90"},    {"-24", "60"}, {"24", "-60"},  {"24", "0"},    {"abc", "60"}, {"24", "0.3"},
    {"480.1", "6"}, {"1e3", "60"}, {"4800", "60"}, {"4801", "60"},
};

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A file read one field after another, through AtEnd and ReadField alone.
class FieldByField final : public FieldSource
{
public:
    explicit FieldByField(const std::string& path)
        : m_file(path)
    {
    }
    bool AtEnd() override { return m_file.AtEnd(); }
    double ReadField(const char* what) override { return m_file.ReadField(what); }
    std::size_t ReadFields(double* out, std::size_t count) override
    {
        std::size_t read = 0;
        while (read < count && !m_file.AtEnd())
            out[read++] = m_file.ReadField();
        return read;
    }
    long line() const override { return m_file.line(); }
    long fieldNumber() const override { return m_file.fieldNumber(); }
    long fieldOnLine() const override { return m_file.fieldOnLine(); }
    long SkipRemainingFields() override { return m_file.SkipRemainingFields(); }
    bool EveryLineHoldsTwoFields() const override { return m_file.EveryLineHoldsTwoFields(); }
    void close() override { m_file.close(); }

private:
    FieldReader m_file;
};

// The values taken many at a time leave what a reading of one value after another
// leaves: the same outcome, messages, reason and place, figures and series, bit for bit.
void requireSameAsValueByValue(const ReadingResult& batched, const AnalysisState& state,
                               const SingleCycleInput& input)
{
    auto plain = std::make_unique<AnalysisState>();
    plain->DataSource = state.DataSource;
    plain->DataFilePath = state.DataFilePath;
    ReadingResult single = SingleCycleReader(
        *plain, input, [&state] { return std::make_unique<FieldByField>(state.DataFilePath); });
    PrepareMethodFromReading(single, *plain);
    const ReadingResult* const result = &single;
    const AnalysisState* const other = plain.get();
    require(result->outcome == batched.outcome, "outcome differs from the reading value by value");
    require(result->messages == batched.messages, "messages differ from the reading value by value");
    require(result->twoFieldsOnEveryLine == batched.twoFieldsOnEveryLine, "line statistics differ");
    require(result->error.has_value() == batched.error.has_value(), "error differs");
    if (result->error)
        require(std::string(result->error->what()) == batched.error->what()
                    && result->error->line() == batched.error->line()
                    && result->error->field() == batched.error->field(),
                "reason or place differs from the reading value by value");
    require(result->summaryTexts.has_value() == batched.summaryTexts.has_value()
                && (!result->summaryTexts
                    || (result->summaryTexts->mean == batched.summaryTexts->mean
                        && result->summaryTexts->amplitude == batched.summaryTexts->amplitude)),
            "summary texts differ");
    require(sameBits(other->PointCount, state.PointCount) && sameBits(other->ValueSum, state.ValueSum)
                && sameBits(other->MinValue, state.MinValue) && sameBits(other->MaxValue, state.MaxValue)
                && sameBits(other->MeanValue, state.MeanValue) && other->ReportHeader == state.ReportHeader,
            "figures differ from the reading value by value");
    for (long i = 0; i <= MaxPoints; ++i)
        require(sameBits(std::as_const(*other).Values.at(i), std::as_const(state).Values.at(i)),
                "series differs from the reading value by value at " + std::to_string(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Setting& setting = Settings[data[0] % std::size(Settings)];
    auto state = std::make_unique<AnalysisState>();
    state->DataSource = DataSource::Disk;
    state->HasTimeMarks = KORVEL_FUZZ_TIME_MARKS;
    state->DataFilePath = MemoryFile::instance().write(asText(data + 1, size - 1));

    const SingleCycleInput input{ParseTypedNumber(setting.period), ParseTypedNumber(setting.spacing),
                                 "fuzz.txt"};
    ReadingResult result = SingleCycleReader(*state, input);
    PrepareMethodFromReading(result, *state);
    if (!KORVEL_FUZZ_TIME_MARKS)
        requireSameAsValueByValue(result, *state, input);
    if (KORVEL_FUZZ_TIME_MARKS) {
        checkReading(result, *state,
                     {ReadOutcome::Completed, ReadOutcome::TimeOutOfRange, ReadOutcome::SecondClockWrap,
                      ReadOutcome::FatalDataError});
        require(!result.limitNoticeShown, "limit notice with time marks");
    } else {
        checkReading(result, *state,
                     {ReadOutcome::Completed, ReadOutcome::TooFewPoints, ReadOutcome::FatalDataError});
    }
    require(state->CycleMode == CycleMode::OneCycle || result.outcome == ReadOutcome::FatalDataError,
            "CycleMode not 1");
    if (result.outcome == ReadOutcome::Completed) {
        const long length = SeriesLength(state->PointCount);
        require(state->PointCount == static_cast<double>(length), "completed count not whole");
        if (KORVEL_FUZZ_TIME_MARKS) {
            require(length <= MaxPoints, "more than 4800 time-marked pairs");
            for (long i = 0; i < length; ++i) {
                const double t = state->TimeMarks.at(i);
                require(t >= 0 && t < 24, "stored time mark outside 0 to 24");
            }
        } else {
            const double target
                = CyclePointCount(ParseTypedNumber(setting.period), ParseTypedNumber(setting.spacing));
            require(static_cast<double>(length) == std::ceil(target), "values read differ from the target");
        }
    }
    return 0;
}
