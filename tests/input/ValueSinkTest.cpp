// The raw values the readers hand on for a fit to the measured data, and their times.

#include "recording/ValueSink.h"

#include "input/MultiCycleReader.h"
#include "input/SingleCycleReader.h"
#include "ReaderTestFiles.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace korvel {
namespace {

using test::lines;
using test::ramp;
using test::TempFile;

struct Kept : TimedValueSink
{
    std::vector<double> hours;
    std::vector<double> values;
    void add(double h, double v) override
    {
        hours.push_back(h);
        values.push_back(v);
    }
};

std::unique_ptr<AnalysisState> diskState(const std::string& path, bool timeMarks)
{
    auto state = std::make_unique<AnalysisState>();
    state->DataSource = DataSource::Disk;
    state->DataFilePath = path;
    state->HasTimeMarks = timeMarks;
    return state;
}

TEST(ValueSink, TimeMarksAcrossMidnightBecomeElapsedHours)
{
    // 24 is read as 0 and is the midnight pass; every later mark gets 24 h more; the
    // first point does not apply to time marks.
    const TempFile file("22 1.5\n23.5 2\n24 3.25\n0.5 4\n7 5\n");
    auto state = diskState(file.path(), true);
    Kept kept;
    const ReadingResult result = SingleCycleReader(*state, {24, 60, "marks.txt", false, &kept, 5});
    ASSERT_EQ(result.outcome, ReadOutcome::Completed);
    EXPECT_EQ(kept.values, (std::vector<double>{1.5, 2, 3.25, 4, 5}));
    EXPECT_EQ(kept.hours, (std::vector<double>{22, 23.5, 24, 24.5, 31}));
    // The method keeps the marks as read.
    EXPECT_EQ(state->TimeMarks.at(2L), 0);
    EXPECT_EQ(state->TimeMarks.at(4L), 7);
}

TEST(ValueSink, OneCycleOfValuesStandsAtTheFirstPointPlusItsPosition)
{
    // Period 2 h at 30 min: the first 4 values of the file; the fifth is not read.
    const TempFile file(lines({7, 8, 9, 10, 11}));
    auto state = diskState(file.path(), false);
    Kept kept;
    SingleCycleReader(*state, {2, 30, "values.txt", false, &kept, 21.5});
    EXPECT_EQ(kept.values, (std::vector<double>{7, 8, 9, 10}));
    EXPECT_EQ(kept.hours, (std::vector<double>{21.5, 22, 22.5, 23}));
}

TEST(ValueSink, AveragedCyclesKeepTheirPlaceInTheWholeRecord)
{
    // Cycles of 3 values; one skipped, two averaged, a fourth not read.
    const TempFile file(lines(ramp(12)));
    auto state = diskState(file.path(), false);
    Kept kept;
    const ReadingResult result = MultiCycleReader(*state, {3, 60, 2, 1, "cycles.txt", false, &kept, 1});
    ASSERT_EQ(result.outcome, ReadOutcome::Completed);
    EXPECT_EQ(kept.values, (std::vector<double>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(kept.hours, (std::vector<double>{4, 5, 6, 7, 8, 9}));
}

} // namespace
} // namespace korvel
