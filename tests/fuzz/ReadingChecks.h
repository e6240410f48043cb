#pragma once
// Invariants of a finished reading, shared by the reader targets and the whole run.

#include "FuzzSupport.h"
#include "input/ReadingResult.h"
#include "state/AnalysisState.h"

#include <cmath>
#include <initializer_list>

namespace korvel::fuzz {

inline const char* outcomeName(ReadOutcome outcome)
{
    switch (outcome) {
    case ReadOutcome::Completed:
        return "Completed";
    case ReadOutcome::TimeOutOfRange:
        return "TimeOutOfRange";
    case ReadOutcome::SecondClockWrap:
        return "SecondClockWrap";
    case ReadOutcome::TooFewPoints:
        return "TooFewPoints";
    case ReadOutcome::InvalidCycleCounts:
        return "InvalidCycleCounts";
    case ReadOutcome::TooManyPoints:
        return "TooManyPoints";
    case ReadOutcome::FatalDataError:
        return "FatalDataError";
    }
    fail("outcome outside the defined ones: " + std::to_string(static_cast<int>(outcome)));
}

// The reader's outcome is one of `allowed`; each message is one of the reader's own
// texts; Completed means finite raw figures and a finite standardised series, with
// texts that show no "nan" or "inf"; FatalDataError carries a reason.
inline void checkReading(const ReadingResult& result, const AnalysisState& state,
                         std::initializer_list<ReadOutcome> allowed)
{
    const char* name = outcomeName(result.outcome);
    bool known = false;
    for (const ReadOutcome outcome : allowed)
        known = known || outcome == result.outcome;
    require(known, std::string("outcome not possible for this reader: ") + name);

    const Message expected[] = {ReaderMessages::limitNotice(), ReaderMessages::timeOutOfRange(),
                                ReaderMessages::secondClockWrap(), ReaderMessages::cyclesShortfall()};
    bool limitNotice = false;
    for (const Message& message : result.messages) {
        bool fixed = false;
        for (const Message& text : expected)
            fixed = fixed || message == text;
        // The shortfall message of the single-cycle reader carries its counts.
        const bool counts = message.title == "Error"
            && message.text.find(" data points expected\n\r") != std::string::npos
            && message.text.ends_with(" data points found") && !showsNonFinite(message.text);
        require(fixed || counts, "unknown message: " + message.text);
        limitNotice = limitNotice || message == ReaderMessages::limitNotice();
    }
    require(limitNotice == result.limitNoticeShown, "limit notice flag disagrees with the messages");

    if (result.outcome == ReadOutcome::FatalDataError) {
        require(result.error.has_value(), "FatalDataError without a reason");
        require(!result.error->reason().empty(), "FatalDataError with an empty reason");
        require(!result.summary && !result.summaryTexts, "FatalDataError with a summary");
        return;
    }
    require(!result.error, std::string("reason given with ") + name);
    if (result.outcome != ReadOutcome::Completed) {
        require(!result.summary && !result.summaryTexts, std::string("summary given with ") + name);
        return;
    }

    require(result.summary && result.summaryTexts, "Completed without a summary");
    const ReadingSummary& summary = *result.summary;
    require(std::isfinite(summary.mean) && std::isfinite(summary.amplitude),
            "raw mean or amplitude not finite");
    for (const auto& interval : {summary.meanInterval, summary.amplitudeInterval}) {
        if (interval)
            require(std::isfinite(interval->first) && std::isfinite(interval->second), "interval not finite");
    }
    require(!showsNonFinite(result.summaryTexts->mean) && !showsNonFinite(result.summaryTexts->amplitude),
            "summary text shows a non-finite figure");
    require(!showsNonFinite(state.ReportHeader),
            "report header shows a non-finite figure: " + state.ReportHeader);

    const long length = SeriesLength(state.PointCount);
    require(length >= 1 && length <= MaxPoints + 1,
            "completed series of " + std::to_string(length) + " points");
    require(state.MeanValue == 0, "standardised mean not set to 0");
    require(state.MaxValue > state.MinValue, "standardised series without spread");
    for (long i = 0; i < length; ++i) {
        const double z = state.Values.at(i);
        require(std::isfinite(z), "standardised value not finite at index " + std::to_string(i));
        require(z >= state.MinValue && z <= state.MaxValue,
                "standardised value outside the tracked extremes");
    }
}

} // namespace korvel::fuzz
