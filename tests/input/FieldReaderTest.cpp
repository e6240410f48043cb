#include "input/FieldReader.h"

#include "ReaderTestFiles.h"
#include "state/Errors.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace korvel {
namespace {

using test::TempFile;

const std::string Bom = "\xEF\xBB\xBF";

struct ReadBack
{
    std::vector<double> values;
    long lastLine = 0;
    std::optional<DataError> error;
};

ReadBack readAll(const std::string& path)
{
    ReadBack out;
    try {
        FieldReader reader(path);
        while (!reader.AtEnd())
            out.values.push_back(reader.ReadField());
        out.lastLine = reader.line();
    } catch (const DataError& e) {
        out.error = e;
    }
    return out;
}

ReadBack readText(const std::string& content)
{
    const TempFile file(content);
    return readAll(file.path());
}

struct ChunkedBack : ReadBack
{
    CycleFigures figures; // of the values, when read adding
    bool pairs = false;
};

// The same file read `chunk` fields at a time with ReadFields, or with ReadFieldsAdding.
ChunkedBack readInChunks(const std::string& path, std::size_t chunk, bool adding)
{
    ChunkedBack out;
    std::vector<double> buffer(chunk);
    try {
        FieldReader reader(path);
        for (;;) {
            const std::size_t read = adding ? reader.ReadFieldsAdding(buffer.data(), chunk, out.figures)
                                            : reader.ReadFields(buffer.data(), chunk);
            out.values.insert(out.values.end(), buffer.begin(), buffer.begin() + static_cast<long>(read));
            if (read < chunk) {
                EXPECT_TRUE(reader.AtEnd());
                break;
            }
        }
        out.lastLine = reader.line();
        out.pairs = reader.EveryLineHoldsTwoFields();
    } catch (const DataError& e) {
        out.error = e;
    }
    return out;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Reading a chunk at a time must give what
// reading field by field gives: the same doubles, bit for bit, the same line, the same
// judgement of lines of two, the same error at the same place, and, read adding, the
// figures of those doubles taken in order.
void expectChunksReadAlike(const std::string& content)
{
    const TempFile file(content);
    const ReadBack single = readAll(file.path());
    bool singlePairs = false;
    if (!single.error) {
        FieldReader reader(file.path());
        while (!reader.AtEnd())
            reader.ReadField();
        singlePairs = reader.EveryLineHoldsTwoFields();
    }
    for (const bool adding : {false, true})
        for (const std::size_t chunk : {1u, 3u, 64u, 1000u}) {
            const ChunkedBack chunked = readInChunks(file.path(), chunk, adding);
            SCOPED_TRACE(std::string(adding ? "adding" : "") + ", chunk " + std::to_string(chunk));
            ASSERT_EQ(chunked.error.has_value(), single.error.has_value());
            if (single.error) {
                EXPECT_EQ(chunked.error->reason(), single.error->reason());
                EXPECT_EQ(chunked.error->line(), single.error->line());
                EXPECT_EQ(chunked.error->field(), single.error->field());
                // The values before a failing chunk are lost with its exception.
                continue;
            }
            ASSERT_EQ(chunked.values.size(), single.values.size());
            CycleFigures figures;
            for (std::size_t i = 0; i < single.values.size(); ++i) {
                ASSERT_TRUE(sameBits(chunked.values[i], single.values[i])) << "field " << i;
                figures.add(single.values[i]);
            }
            EXPECT_EQ(chunked.lastLine, single.lastLine);
            EXPECT_EQ(chunked.pairs, singlePairs);
            if (adding) {
                EXPECT_TRUE(sameBits(chunked.figures.sum, figures.sum));
                EXPECT_TRUE(sameBits(chunked.figures.maxValue, figures.maxValue));
                EXPECT_TRUE(sameBits(chunked.figures.minValue, figures.minValue));
            }
        }
}

// Files that read; lastLine is the line of the last field.
struct Accepted
{
    const char* name;
    std::string content;
    std::vector<double> values;
    long lastLine;
};

class FieldReaderAccepts : public testing::TestWithParam<Accepted>
{
};

TEST_P(FieldReaderAccepts, ReadsTheFields)
{
    const Accepted& c = GetParam();
    const ReadBack got = readText(c.content);
    ASSERT_FALSE(got.error) << got.error->what();
    EXPECT_EQ(got.values, c.values);
    EXPECT_EQ(got.lastLine, c.lastLine);
}

INSTANTIATE_TEST_SUITE_P(
    Format, FieldReaderAccepts,
    testing::Values(Accepted{"LfOnly", "1\n2\n3\n", {1, 2, 3}, 3},
                    Accepted{"CrOnly", "1\r2\r3\r", {1, 2, 3}, 3},
                    Accepted{"CrLf", "1\r\n2\r\n3\r\n", {1, 2, 3}, 3},
                    Accepted{"MixedBreaks", "1\r\n2\n3\r4", {1, 2, 3, 4}, 4},
                    // LF CR is two line breaks, CR LF one.
                    Accepted{"LfCrIsTwoBreaks", "1\n\r2\r\n3", {1, 2, 3}, 4},
                    Accepted{"NoFinalBreak", "1\n2", {1, 2}, 2}, Accepted{"Bom", Bom + "5\n6\n", {5, 6}, 2},
                    Accepted{"BomOnly", Bom, {}, 0}, Accepted{"Empty", "", {}, 0},
                    Accepted{"OnlyBreaksAndBlanks", " \r\n\t\n\n", {}, 0},
                    Accepted{"BlankLines", "\n\n1\n\n\n2\n\n", {1, 2}, 6},
                    Accepted{"TrailingAndLeadingBlanks", "  1  \n\t2\t\r\n", {1, 2}, 2},
                    Accepted{"BlanksAndTabsBetween", "1 2\t3  \t 4", {1, 2, 3, 4}, 1},
                    Accepted{"Commas", "8.5,12\n9 , 13\n9.5, 14", {8.5, 12, 9, 13, 9.5, 14}, 3},
                    Accepted{"Exponent", "1e3\n-2.5E-2\n1E+2", {1000, -0.025, 100}, 3},
                    Accepted{"SignsAndPoints", "+5\n.5\n-.5\n+.25\n5.\n007", {5, 0.5, -0.5, 0.25, 5, 7}, 6},
                    Accepted{"Subnormal", "1e-310", {1e-310}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldReader, MinusZeroKeepsItsSign)
{
    const ReadBack got = readText("-0\n");
    ASSERT_EQ(got.values.size(), 1u);
    EXPECT_TRUE(std::signbit(got.values[0]));
}

TEST(FieldReader, FinalLineBreakMakesNoDifference)
{
    for (const char* ending : {"\n", "\r\n", "\r"}) {
        const std::string body = std::string("1") + ending + "2" + ending + "3";
        const ReadBack without = readText(body);
        const ReadBack with = readText(body + ending);
        EXPECT_EQ(without.values, with.values) << ending;
        EXPECT_EQ(without.lastLine, with.lastLine) << ending;
    }
}

// Files that do not read: the reason with the line of the bad field and its place in
// the file and on its line (the last column; 1 where not given).
struct Refused
{
    const char* name;
    std::string content;
    std::string reason;
    long line;
    long field;
    long fieldOnLine = 1;
};

class FieldReaderRefuses : public testing::TestWithParam<Refused>
{
};

TEST_P(FieldReaderRefuses, NamesTheField)
{
    const Refused& c = GetParam();
    const ReadBack got = readText(c.content);
    ASSERT_TRUE(got.error);
    EXPECT_EQ(got.error->reason(), c.reason);
    EXPECT_EQ(got.error->line(), c.line);
    EXPECT_EQ(got.error->field(), c.field);
    EXPECT_EQ(got.error->fieldOnLine(), c.fieldOnLine);
}

INSTANTIATE_TEST_SUITE_P(Format, FieldReaderRefuses,
                         testing::Values(Refused{"TwoCommas", "1,,2\n", "empty field", 1, 2, 2},
                                         Refused{"CommaBeforeLineBreak", "1\n2,\n3\n", "empty field", 2, 3,
                                                 2},
                                         Refused{"CommaAtEnd", "1\n2,", "empty field", 2, 3, 2},
                                         Refused{"CommaAtEndBlanks", "1\n2, \t", "empty field", 2, 3, 2},
                                         Refused{"CommaStartsLine", "1\n,2\n", "empty field", 2, 2},
                                         Refused{"NA", "1\nNA\n", "'NA' is not a number", 2, 2},
                                         Refused{"Nan", "nan", "'nan' is not a number", 1, 1},
                                         Refused{"Inf", "inf", "'inf' is not a number", 1, 1},
                                         Refused{"MinusInf", "-inf", "'-inf' is not a number", 1, 1},
                                         Refused{"Infinity", "Infinity", "'Infinity' is not a number", 1, 1},
                                         Refused{"Letters", "1 abc", "'abc' is not a number", 1, 2, 2},
                                         Refused{"TrailingJunk", "12abc", "'12abc' is not a number", 1, 1},
                                         Refused{"TwoPoints", "1.2.3", "'1.2.3' is not a number", 1, 1},
                                         Refused{"Hex", "0x1A", "'0x1A' is not a number", 1, 1},
                                         Refused{"TwoSigns", "+-5", "'+-5' is not a number", 1, 1},
                                         Refused{"LonePoint", ".", "'.' is not a number", 1, 1},
                                         Refused{"LoneSign", "-", "'-' is not a number", 1, 1},
                                         Refused{"BareExponent", "1e", "'1e' is not a number", 1, 1},
                                         Refused{"Semicolon", "1;2", "'1;2' is not a number", 1, 1},
                                         Refused{"ControlByte", "1\n\x1A", "'\\x1A' is not a number", 2, 2},
                                         Refused{"TooLarge", "1e400", "'1e400' is out of range", 1, 1},
                                         Refused{"TooSmall", "1e-400", "'1e-400' is out of range", 1, 1},
                                         Refused{"TooLong", "1." + std::string(200, '0'),
                                                 "field of more than 128 characters", 1, 1},
                                         // CR LF is one break, LF CR two, lone CR one.
                                         Refused{"LineCount", "1\r\n\r\n2\n\rx", "'x' is not a number", 5, 3},
                                         Refused{"BomIsNotPartOfLaterLines", "1\n" + Bom + "2",
                                                 "'\\xEF\\xBB\\xBF2' is not a number", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldReader, LongJunkIsCutShortInTheReason)
{
    const ReadBack got = readText(std::string(100, 'x'));
    ASSERT_TRUE(got.error);
    EXPECT_EQ(got.error->reason(), "'" + std::string(40, 'x') + "...' is not a number");
}

TEST(FieldReader, ReadingPastTheEndNamesWhatIsMissing)
{
    const TempFile file("8.0 1\n8.5\n");
    FieldReader reader(file.path());
    EXPECT_EQ(reader.ReadField("time mark"), 8.0);
    EXPECT_EQ(reader.ReadField("value"), 1.0);
    EXPECT_EQ(reader.ReadField("time mark"), 8.5);
    EXPECT_EQ(reader.line(), 2);
    EXPECT_EQ(reader.fieldNumber(), 3);
    try {
        reader.ReadField("value");
        FAIL() << "read past the end";
    } catch (const DataError& e) {
        EXPECT_EQ(e.reason(), "value missing: the file ends");
        EXPECT_EQ(e.file(), file.path());
        EXPECT_EQ(e.line(), 2); // the last field read
        EXPECT_EQ(e.field(), 3);
        EXPECT_EQ(e.fieldOnLine(), 1);
        EXPECT_EQ(std::string(e.what()),
                  file.path() + ": line 2: field 1 (field 3 of the file): value missing: the file ends");
    }
}

// The rest of a file is passed over without being read as numbers; the lines passed
// still count for the pairs test.
TEST(FieldReader, SkipsTheRestCountingItsFields)
{
    struct Case
    {
        std::string content;
        int read; // fields read before skipping
        long skipped;
        bool pairs;
    };
    const Case cases[] = {
        {"1\n2\n3\n4\n", 1, 3, false},
        {"8 1\n9 2\r\n10 abc\n\n11,4", 3, 5, true}, // a pair split by the reading
        {"8 1\n9 2\n10\n", 2, 3, false},
        {"8 1\n9 2 7\n", 2, 3, false},
        {"8 1", 2, 0, true},
        {"1\n", 1, 0, false},
        {Bom + "1 2\n3 4", 0, 4, true},
        {"", 0, 0, false},
    };
    for (const Case& c : cases) {
        const TempFile file(c.content);
        FieldReader reader(file.path());
        for (int k = 0; k < c.read; ++k)
            reader.ReadField();
        EXPECT_EQ(reader.SkipRemainingFields(), c.skipped) << c.content;
        EXPECT_TRUE(reader.AtEnd()) << c.content;
        EXPECT_EQ(reader.EveryLineHoldsTwoFields(), c.pairs) << c.content;
        EXPECT_EQ(reader.fieldNumber(), c.read) << c.content;
    }
}

TEST(FieldReader, KnowsAFileOfPairsOnceReadToItsEnd)
{
    for (const auto& [content, pairs] : {std::pair<std::string, bool>{"8 1\n8.5 2\r\n\n9,3\n", true},
                                         {"8 1\n8.5\n", false},
                                         {"8 1 2\n", false},
                                         {"8\n1\n", false}}) {
        const TempFile file(content);
        FieldReader reader(file.path());
        while (!reader.AtEnd())
            reader.ReadField();
        EXPECT_EQ(reader.EveryLineHoldsTwoFields(), pairs) << content;
    }
}

TEST(FieldReader, AtEndDoesNotConsumeAField)
{
    const TempFile file("\n\n 4 \n");
    FieldReader reader(file.path());
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.ReadField(), 4.0);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.line(), 3);
}

TEST(FieldReader, RefusesMissingFilesAndFolders)
{
    const std::string missing = (std::filesystem::temp_directory_path() / "korvel-no-such-file.txt").string();
    const ReadBack got = readAll(missing);
    ASSERT_TRUE(got.error);
    EXPECT_EQ(got.error->reason(), "cannot open: No such file or directory");
    EXPECT_EQ(got.error->file(), missing);
    EXPECT_EQ(got.error->line(), 0);

    const ReadBack folder = readAll(std::filesystem::temp_directory_path().string());
    ASSERT_TRUE(folder.error);
    EXPECT_EQ(folder.error->reason(), "cannot open: Is a directory");
}

// Fields, comma checks and line breaks that meet the end of a read block.
TEST(FieldReader, BlockBoundaries)
{
    const std::size_t block = FieldReader::BlockSize;
    // A field that starts three bytes before the block ends.
    ReadBack got = readText(std::string(block - 3, ' ') + "123456\n7");
    ASSERT_FALSE(got.error) << got.error->what();
    EXPECT_EQ(got.values, (std::vector<double>{123456, 7}));

    // The same with a byte-order mark ahead and the field ending exactly at the block end.
    got = readText(Bom + std::string(block - 9, ' ') + "123456" + "\n8");
    ASSERT_FALSE(got.error) << got.error->what();
    EXPECT_EQ(got.values, (std::vector<double>{123456, 8}));

    // Junk that begins in the next block still belongs to the field.
    got = readText(std::string(block - 2, '\n') + "12abc");
    ASSERT_TRUE(got.error);
    EXPECT_EQ(got.error->reason(), "'12abc' is not a number");
    EXPECT_EQ(got.error->line(), static_cast<long>(block - 1));

    // CR LF split across two blocks is one line break.
    got = readText("1" + std::string(block - 2, ' ') + "\r\n" + "x");
    ASSERT_TRUE(got.error);
    EXPECT_EQ(got.error->line(), 2);

    // A comma at the end of a block still needs its field.
    got = readText(std::string(block - 2, ' ') + "1," + "\n2");
    ASSERT_TRUE(got.error);
    EXPECT_EQ(got.error->reason(), "empty field");

    // A too long field is refused also when it is split.
    got = readText(std::string(block - 100, ' ') + std::string(129, '1'));
    ASSERT_TRUE(got.error);
    EXPECT_EQ(got.error->reason(), "field of more than 128 characters");
}

TEST(FieldReader, ManyBlocksReadEveryField)
{
    // Numbers of varying width and every kind of line break, over several blocks.
    const char* breaks[] = {"\n", "\r\n", "\r", " ", ",", "\t"};
    std::string content;
    std::vector<double> expected;
    long lines = 1;
    for (int i = 0; i < 200000; ++i) {
        const double v = (i % 7 == 0 ? -1 : 1) * (i * 0.25 + (i % 13) * 1000);
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", v);
        content += text;
        const char* separator = breaks[i % 6];
        content += separator;
        if (separator[0] == '\n' || separator[0] == '\r')
            ++lines;
        expected.push_back(v);
    }
    content += "1";
    expected.push_back(1);
    ASSERT_GT(content.size(), 4 * FieldReader::BlockSize);
    const ReadBack got = readText(content);
    ASSERT_FALSE(got.error) << got.error->what();
    EXPECT_EQ(got.values, expected);
    EXPECT_EQ(got.lastLine, lines);
}

// Plain decimals take a quick conversion; it must give the very doubles from_chars gives,
// also at the edges of that path (2^53, 19 digits, 22 decimals) and just beyond them.
TEST(FieldReader, QuickDecimalsEqualFromChars)
{
    std::mt19937_64 random{20261222};
    std::vector<std::string> fields = {"9007199254740992",
                                       "9007199254740993",
                                       "1234567890123456789",
                                       "0.1234567890123456789",
                                       "0.0000000000000000000001",
                                       "1.00000000000000000000001",
                                       "-0",
                                       "+7.25",
                                       "5.",
                                       "123456.7890"};
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 20);
        std::string text = (random() % 2) ? "-" : "";
        for (int d = 0; d < digits; ++d)
            text += static_cast<char>('0' + random() % 10);
        if (digits > 1 && random() % 3 != 0)
            text.insert(text.size() - static_cast<std::size_t>(random() % digits), ".");
        fields.push_back(text);
    }
    std::string content;
    for (const std::string& field : fields)
        content += field + "\r\n";
    const TempFile file(content);
    FieldReader reader(file.path());
    for (const std::string& field : fields) {
        const std::string digits = field.front() == '+' ? field.substr(1) : field;
        double expected = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        const double read = reader.ReadField();
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << field;
    }
    EXPECT_TRUE(reader.AtEnd());
}

// Many lines of one plain decimal each take a quicker way in ReadFields; every kind of
// line that leaves it (longer numbers, exponents, blanks, empty lines, lone CR or LF,
// commas, signs, junk) must hand over to the general way with nothing lost.
TEST(FieldReader, ChunksReadLikeSingleFields)
{
    const std::vector<std::string> odd = {"12345678.12345678",
                                          "123456789",
                                          "1234567890123456",
                                          "12345678901234567",
                                          "9007199254740993",
                                          "0.000000001",
                                          "1e3",
                                          "-7.5",
                                          "+7.5",
                                          "-0",
                                          "5.",
                                          ".5",
                                          "1 2",
                                          "1,2",
                                          "\t4",
                                          "8 ",
                                          "",
                                          "\r",
                                          "007.50"};
    std::mt19937_64 random{12};
    std::string plain;
    for (int i = 0; i < 3000; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 6),
                      static_cast<double>(random() % 2000000) / 7.0 - 1000);
        plain += text;
        plain += (random() % 4 == 0) ? "\n" : "\r\n";
        if (random() % 40 == 0)
            plain += odd[random() % odd.size()] + "\r\n";
    }
    expectChunksReadAlike(plain);
    expectChunksReadAlike(plain + "12");
    expectChunksReadAlike(plain + "1\r2\r3\n");
    expectChunksReadAlike(plain + "x\r\n" + plain);
    expectChunksReadAlike(plain + "3.1.4\r\n" + plain);
    expectChunksReadAlike(plain + "1,\r\n2\r\n");
    expectChunksReadAlike(std::string(FieldReader::BlockSize - 40, ' ') + "\r\n" + plain);
    // Lines of two fields, and groups of lines whose decimals change within them.
    expectChunksReadAlike("1 2\r\n3 4\n" + plain + "5 6\n");
    expectChunksReadAlike("1 2\n3 4\n5 6\n");
    std::string layouts;
    for (int i = 0; i < 400; ++i)
        layouts += std::vector<std::string>{"105.2362", "99.673", "120", "7", "-3.25", "0.5"}[random() % 6]
            + "\r\n";
    expectChunksReadAlike(layouts);
}

// A chunk that fails leaves the figures of the fields added before it as they were.
TEST(FieldReader, FailedChunkAddsNothing)
{
    std::string content;
    for (int i = 0; i < 200; ++i)
        content += std::to_string(100 + i % 7) + ".25\r\n";
    const TempFile file(content + "1.5x\r\n" + content);
    FieldReader reader(file.path());
    std::vector<double> chunk(150);
    CycleFigures figures;
    EXPECT_EQ(reader.ReadFieldsAdding(chunk.data(), chunk.size(), figures), chunk.size());
    const CycleFigures before = figures;
    EXPECT_THROW(reader.ReadFieldsAdding(chunk.data(), chunk.size(), figures), DataError);
    EXPECT_TRUE(sameBits(figures.sum, before.sum));
    EXPECT_TRUE(sameBits(figures.maxValue, before.maxValue));
    EXPECT_TRUE(sameBits(figures.minValue, before.minValue));
}

} // namespace
} // namespace korvel
