// A file is written whole or not at all: on every failure the target keeps its old
// bytes, no temporary file is left, and the reason names the file and the system's
// reason.

#include "output/AtomicFile.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace korvel {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path()
            / ("korvel-atomic-file-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }

    std::string path(const std::string& name) const { return (m_folder / name).string(); }

    static std::string text(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path m_folder;
};

TEST_F(AtomicFile, WritesANewFileAndReplacesAnOldOne)
{
    EXPECT_EQ(WriteFileAtomically(path("x.svg"), "first\n"), std::nullopt);
    EXPECT_EQ(text(path("x.svg")), "first\n");
    EXPECT_EQ(WriteFileAtomically(path("x.svg"), std::string(100000, 'y')), std::nullopt);
    EXPECT_EQ(text(path("x.svg")), std::string(100000, 'y'));
    EXPECT_EQ(WriteFileAtomically(path("x.svg"), ""), std::nullopt);
    EXPECT_EQ(text(path("x.svg")), "");
    EXPECT_EQ(names(), std::vector<std::string>{"x.svg"});
}

// Failing to make the temporary file (no folder, a file for a folder) and failing to
// rename it (a folder of the target's name).
TEST_F(AtomicFile, SaysWhyWhenTheFileCannotBeMadeOrPlaced)
{
    std::ofstream(path("plain")) << "kept";
    fs::create_directories(m_folder / "taken.svg");
    const struct
    {
        std::string target;
        std::string reason;
    } cases[] = {
        {path("missing/x.svg"), "No such file or directory"},
        {path("plain/x.svg"), "Not a directory"},
        {path("taken.svg"), "Is a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteFileAtomically(c.target, "<svg/>"), "cannot write " + c.target + ": " + c.reason);
        EXPECT_EQ(names(), (std::vector<std::string>{"plain", "taken.svg"})) << c.target;
    }
    EXPECT_EQ(text(path("plain")), "kept");
}

// A write cut short, as on a full disk: the file size limit makes write() fail with
// EFBIG part of the way through.
TEST_F(AtomicFile, AShortWriteLeavesTheOldFileAndNoPart)
{
    std::ofstream(path("x.svg")) << "old figure\n";
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto failure = WriteFileAtomically(path("x.svg"), std::string(10000, 'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(failure, "cannot write " + path("x.svg") + ": File too large");
    EXPECT_EQ(text(path("x.svg")), "old figure\n");
    EXPECT_EQ(names(), std::vector<std::string>{"x.svg"});
}

TEST_F(AtomicFile, AFolderWithoutWritePermission)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    std::ofstream(path("x.svg")) << "old figure\n";
    fs::permissions(m_folder, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(WriteFileAtomically(path("x.svg"), "new"),
              "cannot write " + path("x.svg") + ": Permission denied");
    fs::permissions(m_folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(text(path("x.svg")), "old figure\n");
    EXPECT_EQ(names(), std::vector<std::string>{"x.svg"});
}

} // namespace
} // namespace korvel
