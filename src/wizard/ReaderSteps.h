#pragma once
// What the window does after a file reader, for each reader and outcome: the pages it
// hides (in this order) and where it goes on. The messages of the outcome are shown
// before; a fatal outcome never gets here.

#include "input/ReadingResult.h"
#include "wizard/Pages.h"

#include <vector>

namespace korvel {

enum class FileReader
{
    OneCycle, // SingleCycleReader, "One cycle"
    Averaging // MultiCycleReader, the averaging page's OK
};

enum class AfterReading
{
    Confirm, // the summary into its boxes, "Confirm parameters" shown, the analysis at once
             // on "Same parameters, new file", else the focus on its OK
    BackToStart, // "Source of data" shown; the focus where it was while that is still shown
    BeepAtCycles // a beep and the focus in the cycles-to-average box; no page changes
};

struct ReaderStep
{
    std::vector<PageId> hidden;
    AfterReading next = AfterReading::BackToStart;
    bool hideBlankPage = false; // Frame9 hidden last
};

// The step for the outcome of reader; outcomes the reader never gives take its row for
// any other refusal.
const ReaderStep& ReaderStepFor(FileReader reader, ReadOutcome outcome);

} // namespace korvel
