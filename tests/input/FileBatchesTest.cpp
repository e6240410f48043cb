#include "input/FileBatches.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korvel {
namespace {

TEST(FileBatches, SplitsIntoRunsOfAboutEqualBytes)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint64_t> sizes;
        std::size_t parts;
        std::uint64_t maxBytes;
        std::vector<std::size_t> ends;
    };
    const std::vector<Case> cases{
        {"no files", {}, 4, 100, {}},
        {"equal files", {10, 10, 10, 10, 10, 10}, 3, 1000, {2, 4, 6}},
        {"more parts than files", {10, 10}, 5, 1000, {1, 2}},
        {"one part", {10, 20, 30}, 1, 1000, {3}},
        {"a large file has a batch of its own", {1, 1, 100, 1, 1}, 3, 1000, {2, 3, 5}},
        {"the byte cap asks for more batches", {10, 10, 10, 10}, 1, 20, {2, 4}},
        {"files of unknown size count as a byte", {0, 0, 0, 0}, 2, 1000, {2, 4}},
        {"zero parts is one", {5, 5}, 0, 1000, {2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteBatchEnds(c.sizes, c.parts, c.maxBytes), c.ends) << c.what;
}

TEST(FileBatches, SizesOnSeveralThreadsInTheListsOrder)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "file_batches";
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    std::vector<std::uint64_t> expected;
    for (std::size_t i = 0; i < 300; ++i) {
        paths.push_back((folder / ("f" + std::to_string(i))).string());
        std::ofstream(paths.back()) << std::string(i, 'x');
        expected.push_back(i);
    }
    paths.push_back((folder / "missing").string());
    paths.push_back(folder.string()); // a folder is not a file to analyse
    expected.insert(expected.end(), {0, 0});
    for (const unsigned threads : {1U, 3U, 16U})
        EXPECT_EQ(FileSizes(paths, threads), expected) << threads << " threads";
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace korvel
