#include "input/ReadingResult.h"

#include "state/NumberFormat.h"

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
