// The raw values the readers hand back for a fit to the measured data, and their times.

#include "input/UsedValues.h"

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

std::unique_ptr<AnalysisState> diskState(const std::string& path, bool timeMarks)
{
    auto state = std::make_unique<AnalysisState>();
    state->DataSource = DataSource::Disk;
    state->DataFilePath = path;
    state->HasTimeMarks = timeMarks;
    return state;
}

TEST(UsedValues, TimeMarksAcrossMidnightBecomeElapsedHours)
{
    // 24 is read as 0 and is the midnight pass; every later mark gets 24 h more.
    const TempFile file("22 1.5\n23.5 2\n24 3.25\n0.5 4\n7 5\n");
    auto state = diskState(file.path(), true);
    SingleCycleInput input{24, 60, "marks.txt"};
    input.keepUsedValues = true;
    const ReadingResult result = SingleCycleReader(*state, input);
    ASSERT_EQ(result.outcome, ReadOutcome::Completed);
    ASSERT_TRUE(result.used);
    EXPECT_EQ(result.used->values, (std::vector<double>{1.5, 2, 3.25, 4, 5}));
    EXPECT_EQ(result.used->elapsedHours, (std::vector<double>{22, 23.5, 24, 24.5, 31}));
    EXPECT_EQ(UsedValueHours(*result.used, 5, 1), result.used->elapsedHours);
    // The method keeps the marks as read.
    EXPECT_EQ(state->TimeMarks.at(2L), 0);
    EXPECT_EQ(state->TimeMarks.at(4L), 7);
}

TEST(UsedValues, OneCycleOfValuesStandsAtTheFirstPointPlusItsPosition)
{
    // Period 2 h at 30 min: the first 4 values of the file; the fifth is not read.
    const TempFile file(lines({7, 8, 9, 10, 11}));
    auto state = diskState(file.path(), false);
    SingleCycleInput input{2, 30, "values.txt"};
    input.keepUsedValues = true;
    const ReadingResult result = SingleCycleReader(*state, input);
    ASSERT_TRUE(result.used);
    EXPECT_EQ(result.used->values, (std::vector<double>{7, 8, 9, 10}));
    EXPECT_EQ(UsedValueHours(*result.used, 21.5, 0.5), (std::vector<double>{21.5, 22, 22.5, 23}));
}

TEST(UsedValues, AveragedCyclesKeepTheirPlaceInTheWholeRecord)
{
    // Cycles of 3 values; one skipped, two averaged, a fourth not read.
    const TempFile file(lines(ramp(12)));
    auto state = diskState(file.path(), false);
    MultiCycleInput input{3, 60, 2, 1, "cycles.txt"};
    input.keepUsedValues = true;
    const ReadingResult result = MultiCycleReader(*state, input);
    ASSERT_EQ(result.outcome, ReadOutcome::Completed);
    ASSERT_TRUE(result.used);
    EXPECT_EQ(result.used->values, (std::vector<double>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(result.used->firstPosition, 3);
    EXPECT_EQ(UsedValueHours(*result.used, 1, 1), (std::vector<double>{4, 5, 6, 7, 8, 9}));
}

TEST(UsedValues, KeptOnlyWhenAskedAndWhenTheReadingCompleted)
{
    const TempFile file(lines(ramp(2)));
    auto state = diskState(file.path(), false);
    SingleCycleInput asked{24, 60, "short.txt"};
    asked.keepUsedValues = true;
    EXPECT_FALSE(SingleCycleReader(*state, asked).used);
    const TempFile full(lines(ramp(24)));
    auto fullState = diskState(full.path(), false);
    EXPECT_FALSE(SingleCycleReader(*fullState, {24, 60, "full.txt"}).used);
}

} // namespace
} // namespace korvel
