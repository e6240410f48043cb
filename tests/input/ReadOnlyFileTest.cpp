#include "input/ReadOnlyFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace korvel {
namespace {

// A pipe hands its bytes over in pieces of at most its capacity; each read still fills
// the block asked for until the end, and the end stays once met.
TEST(ReadOnlyFile, FillsEachBlockFromAPipeUntilTheEnd)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string bytes(250'000, 'x');
    std::thread writer([&] {
        for (std::size_t done = 0; done < bytes.size();)
            done += static_cast<std::size_t>(write(ends[1], bytes.data() + done, bytes.size() - done));
        close(ends[1]);
    });
    ReadOnlyFile file;
    ASSERT_EQ(file.open(("/dev/fd/" + std::to_string(ends[0])).c_str()), 0);
    close(ends[0]); // the file holds its own descriptor
    EXPECT_FALSE(file.regularSize());
    std::string block(100'000, '\0');
    int error = -1;
    EXPECT_EQ(file.read(block.data(), block.size(), error), 100'000u);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(file.read(block.data(), block.size(), error), 100'000u);
    EXPECT_EQ(file.read(block.data(), block.size(), error), 50'000u);
    EXPECT_EQ(file.read(block.data(), block.size(), error), 0u);
    EXPECT_EQ(error, 0);
    writer.join();
}

TEST(ReadOnlyFile, SizesARegularFileAndGivesTheErrorOfAFailedOpenOrRead)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "korvel-read-only-file.txt";
    std::ofstream(path) << "12345";
    ReadOnlyFile file;
    ASSERT_EQ(file.open(path.c_str()), 0);
    EXPECT_EQ(file.regularSize(), 5u);
    std::filesystem::remove(path);

    EXPECT_EQ(file.open((path.string() + ".missing").c_str()), ENOENT);
    EXPECT_FALSE(file.isOpen());

    // A folder opens, as on Linux, but cannot be read.
    ASSERT_EQ(file.open(std::filesystem::temp_directory_path().c_str()), 0);
    char byte = 0;
    int error = 0;
    EXPECT_EQ(file.read(&byte, 1, error), 0u);
    EXPECT_EQ(error, EISDIR);
}

} // namespace
} // namespace korvel
