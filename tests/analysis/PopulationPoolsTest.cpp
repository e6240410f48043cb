// Which series each population pools, and in what order the pools come.

#include "analysis/PopulationPools.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using Names = std::vector<std::string>;

TEST(PopulationPools, ByVariableAndGroupInTheOrderFirstSeen)
{
    const std::vector<PoolKey> keys{
        {"B", "activity"}, {"A", "temperature"}, {"", "light"}, {"A", "activity"}};
    // Without groups: one pool per variable, each named since there are several.
    const PopulationPools plain = PoolsOf(keys, false);
    EXPECT_EQ(plain.variables, (Names{"activity", "temperature", "light"}));
    EXPECT_EQ(plain.groups, Names{""});
    EXPECT_EQ(plain.poolOf({"A", "activity"}), plain.poolOf({"B", "activity"}));
    EXPECT_EQ(plain.variableName(1), "temperature");
    // With groups: the given order first; a series in no group lists nothing and is in no pool.
    const PopulationPools grouped = PoolsOf(keys, true, Names{"C", "A"});
    EXPECT_EQ(grouped.variables, (Names{"activity", "temperature"}));
    EXPECT_EQ(grouped.groups, (Names{"C", "A", "B"}));
    EXPECT_EQ(grouped.size(), 6u);
    EXPECT_EQ(grouped.poolOf({"B", "activity"}), 2u);
    EXPECT_EQ(grouped.poolOf({"A", "temperature"}), 4u);
    EXPECT_EQ(grouped.poolOf({"", "activity"}), std::nullopt);
    EXPECT_EQ(grouped.poolOf({"A", "light"}), std::nullopt);
    // One variable is not named; none pooled gives one unnamed pool, to say it is undetermined.
    const PopulationPools one = PoolsOf(std::vector<PoolKey>{{"", "activity"}}, false);
    EXPECT_EQ(one.variableName(0), "");
    EXPECT_EQ(PoolsOf({}, false).variables, Names{""});
    EXPECT_EQ(PoolsOf({}, true, Names{"A", "B"}).size(), 2u);
}

} // namespace
} // namespace korvel
