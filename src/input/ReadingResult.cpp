#include "input/ReadingResult.h"

#include "state/NumberFormat.h"

namespace korvel {

void FailReading(ReadingResult& result, const std::optional<FieldPlace>& place)
{
    const auto failure = [&](const std::string& reason) {
        return place ? DataError(reason, result.path, place->line, place->field, place->fieldOnLine)
                     : DataError(reason, result.path);
    };
    try {
        throw;
    } catch (const DataError& e) {
        result.error = e;
    } catch (const PointLimitError& e) {
        result.error = failure("more than " + std::to_string(MaxPoints + 1) + " values needed: " + e.what());
    } catch (const AnalysisError& e) {
        result.error = failure(e.what());
    }
    result.outcome = ReadOutcome::FatalDataError;
    result.summary.reset();
    result.summaryTexts.reset();
    result.recording.reset();
}

} // namespace korvel

namespace korvel::ReaderMessages {

namespace {
const std::string LfCr = "\n\r";
} // namespace

Message limitNotice()
{
    return {"This program has a limit of 4800 data points.  "
            "Your data have exceeded the program's limit.  "
            "Sorry for the inconvenience.",
            "Error"};
}

Message timeOutOfRange()
{
    return {"A time point in your file is outside the 0.0 to 23.9 range.", "Error"};
}

Message secondClockWrap()
{
    return {"Files containing time marks may not have more than one cycle." + LfCr
                + "This file contains more than one cycle!" + LfCr,
            "Error"};
}

Message pointShortfall(double expected, double found)
{
    return {MessageNumber(expected) + " data points expected" + LfCr + MessageNumber(found)
                + " data points found",
            "Error"};
}

Message cyclesShortfall()
{
    return {"File does not contain enough data points.", "Error"};
}

Message severalCyclesOfTimeMarks()
{
    return {"This option is not available for files containing time units.", "Sorry"};
}

} // namespace korvel::ReaderMessages
