#include "wizard/ReaderSteps.h"

#include <optional>

namespace korvel {

namespace {

using enum PageId;

struct Row
{
    FileReader reader;
    std::optional<ReadOutcome> outcome; // none: any other outcome
    ReaderStep step;
};

const std::vector<Row>& rows()
{
    static const std::vector<Row> table{
        {FileReader::OneCycle, ReadOutcome::Completed, {{Frame3, Frame4}, AfterReading::Confirm}},
        // Fewer values than one cycle: the file chooser goes too, and with it the shortcut.
        {FileReader::OneCycle, ReadOutcome::TooFewPoints, {{Frame3, Frame4, Frame11, Frame7}}},
        {FileReader::OneCycle, std::nullopt, {{Frame3, Frame4}}}, // a time mark refused
        {FileReader::Averaging, ReadOutcome::InvalidCycleCounts, {{}, AfterReading::BeepAtCycles}},
        {FileReader::Averaging,
         ReadOutcome::Completed,
         {{Frame3, Frame4, Frame11}, AfterReading::Confirm, true}},
        {FileReader::Averaging, ReadOutcome::TooFewPoints, {{Frame3, Frame4, Frame11, Frame7}}},
        {FileReader::Averaging, std::nullopt, {{Frame3, Frame4, Frame11}}}, // too many points
    };
    return table;
}

} // namespace

const ReaderStep& ReaderStepFor(FileReader reader, ReadOutcome outcome)
{
    const Row* other = nullptr;
    for (const Row& row : rows()) {
        if (row.reader != reader)
            continue;
        if (row.outcome == outcome)
            return row.step;
        if (!row.outcome)
            other = &row;
    }
    return other->step;
}

} // namespace korvel
