#pragma once
// Data files for the reader tests: small fixtures from tests/data/readers, and
// temporary files written by a test and removed when it ends.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace korvel::test {

inline std::string readerFixture(const std::string& name)
{
    return std::string(KORVEL_TEST_DATA) + "/readers/" + name;
}

// A file holding exactly the given bytes, removed again with the object.
class TempFile
{
public:
    explicit TempFile(const std::string& content)
    {
        static std::mt19937_64 random{std::random_device{}()};
        m_path = (std::filesystem::temp_directory_path()
                  / ("korvel-reader-test-" + std::to_string(random()) + ".txt"))
                     .string();
        std::ofstream out(m_path, std::ios::binary);
        out << content;
        EXPECT_TRUE(out.good()) << "cannot write " << m_path;
    }
    ~TempFile() { std::remove(m_path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Numbers one per line (or joined by separator), written so that they read back exactly.
inline std::string lines(const std::vector<double>& values, const std::string& separator = "\n")
{
    std::string text;
    char buffer[32];
    for (const double v : values) {
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        text += buffer;
        text += separator;
    }
    return text;
}

// first, first + 1, ..., count numbers.
inline std::vector<double> ramp(int count, double first = 1)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(first + i);
    return values;
}

} // namespace korvel::test
