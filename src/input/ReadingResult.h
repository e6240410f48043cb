#pragma once
// What a file reader hands back to its user interface: the outcome, the messages to
// show in order (the limit notice included), the figures for "Confirm parameters", and
// for a failed reading the precise reason; for a completed one the Recording read (raw:
// standardising is the method's).

#include "recording/Recording.h"
#include "state/AnalysisState.h"
#include "state/Errors.h"

#include <optional>
#include <string>
#include <vector>

namespace korvel {

enum class ReadOutcome
{
    Completed, // series read and summarised; recording set
    TimeOutOfRange, // a time mark outside 0 to 24
    SecondClockWrap, // the time marks fell back a second time
    TooFewPoints, // the file ended before the expected number of values
    InvalidCycleCounts, // cycles to average < 1 or to skip < 0 (beep, no message)
    TooManyPoints, // one cycle would need more than MaxPoints values
    FatalDataError // anything else: the window ends the program after its fatal message
};

struct Message
{
    std::string text;
    std::string title;
    bool operator==(const Message&) const = default;
};

// Where in its fields a reading stood when it ended: what a reason given after it names.
struct FieldPlace
{
    long line = 0;
    long field = 0; // of the source
    long fieldOnLine = 0;
};

struct ReadingResult
{
    ReadOutcome outcome = ReadOutcome::FatalDataError;
    std::vector<Message> messages; // shown in this order, before any fatal message
    bool limitNoticeShown = false; // the 4800-point notice is among the messages
    std::optional<ReadingSummary> summary; // raw figures; set when Completed
    std::optional<SummaryTexts> summaryTexts; // the two "Confirm parameters" boxes
    std::optional<DataError> error; // the reason, when FatalDataError
    // What was read, raw (with several cycles the averaged cycle), when Completed.
    std::optional<Recording> recording;
    std::string path; // names the source in a reason (empty for numbers held in memory)
    std::optional<FieldPlace> endedAt; // once the source was opened
    // What the reading passed over, for a caller that reports it (see countRest):
    std::optional<long> unreadFields; // fields after the series, when counted
    bool twoFieldsOnEveryLine = false; // a values-only file read to its end looks like pairs
};

// Inside a catch block: the exception being handled, when it is a reading's failure (a
// DataError, an index beyond the series, an AnalysisError), becomes FatalDataError with
// result.path and the place given (summary, texts and recording reset); any other is
// thrown on.
void FailReading(ReadingResult& result, const std::optional<FieldPlace>& place);

// A step after a completed reading (the method's standardising), failing as the reading
// itself would have at its end: the same reason, path and place. Nothing happens unless
// the reading completed.
template <class Step>
void ContinueReading(ReadingResult& result, Step step)
{
    if (result.outcome != ReadOutcome::Completed)
        return;
    try {
        step();
    } catch (...) {
        FailReading(result, result.endedAt);
    }
}

// The texts of the reader messages.
namespace ReaderMessages {
Message limitNotice();
Message timeOutOfRange();
Message secondClockWrap();
Message pointShortfall(double expected, double found);
Message cyclesShortfall();
// Several cycles asked of a file of time marks: refused before any reading.
Message severalCyclesOfTimeMarks();
} // namespace ReaderMessages

} // namespace korvel
