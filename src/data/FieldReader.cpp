#include "data/FieldReader.h"

#include "state/Errors.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace korvel {

namespace {

// Characters that end a field. Everything else belongs to the field and must make up
// a number.
constexpr std::array<bool, 256> separatorTable()
{
    std::array<bool, 256> table{};
    table[static_cast<unsigned char>(' ')] = true;
    table[static_cast<unsigned char>('\t')] = true;
    table[static_cast<unsigned char>('\r')] = true;
    table[static_cast<unsigned char>('\n')] = true;
    table[static_cast<unsigned char>(',')] = true;
    return table;
}
constexpr std::array<bool, 256> Separators = separatorTable();

bool isSeparator(char c)
{
    return Separators[static_cast<unsigned char>(c)];
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number starts with a sign, a digit, or a point and a digit. This keeps out what
// from_chars would also take (inf, nan); the plus sign, which from_chars does not
// take, is passed over by the caller.
bool startsAsNumber(const char* first, const char* last)
{
    if (first != last && (*first == '+' || *first == '-'))
        ++first;
    return first != last && (isDigit(*first) || (*first == '.' && first + 1 != last && isDigit(first[1])));
}

std::string systemReason(int error)
{
    return std::generic_category().message(error);
}

// The field as it stands in the file, for a message: bytes that are not printable
// are shown as \xNN, a long field is cut short.
std::string quoted(const char* first, const char* last)
{
    constexpr std::size_t Shown = 40;
    std::string text = "'";
    for (const char* p = first; p != last && p - first < static_cast<long>(Shown); ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte < 0x7f) {
            text += *p;
        } else {
            constexpr char Hex[] = "0123456789ABCDEF";
            text += "\\x";
            text += Hex[byte >> 4];
            text += Hex[byte & 0xf];
        }
    }
    if (last - first > static_cast<long>(Shown))
        text += "...";
    return text + "'";
}

} // namespace

FieldReader::FieldReader(const std::string& path)
    : m_path(path)
{
    // Opening a folder for reading succeeds on some systems; refuse it here.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        fail("cannot open: " + systemReason(EISDIR), 0, 0);
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        fail("cannot open: " + systemReason(errno), 0, 0);
    m_buffer.resize(BlockSize);
}

FieldReader::~FieldReader()
{
    close();
}

void FieldReader::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

bool FieldReader::fill()
{
    m_pos = 0;
    m_end = 0;
    if (!m_file)
        return false;
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
    if (m_end < m_buffer.size() && std::ferror(m_file))
        fail("cannot read: " + systemReason(errno), m_fieldLine, m_fieldCount);
    if (m_firstBlock) {
        m_firstBlock = false;
        if (m_end >= 3 && std::memcmp(m_buffer.data(), "\xEF\xBB\xBF", 3) == 0)
            m_pos = 3;
    }
    return m_pos < m_end;
}

bool FieldReader::toNextField()
{
    if (m_atField)
        return true;
    for (;;) {
        if (m_pos == m_end && !fill()) {
            if (m_pendingComma)
                fail("empty field", m_line, m_fieldCount + 1);
            return false;
        }
        switch (m_buffer[m_pos]) {
        case ' ':
        case '\t':
            m_lastWasCr = false;
            break;
        case '\r':
        case '\n':
            if (m_pendingComma)
                fail("empty field", m_line, m_fieldCount + 1);
            if (m_buffer[m_pos] == '\r' || !m_lastWasCr)
                ++m_line;
            m_lastWasCr = m_buffer[m_pos] == '\r';
            m_fieldOnLine = false;
            break;
        case ',':
            // A comma only ever stands between two fields of one line.
            if (m_pendingComma || !m_fieldOnLine)
                fail("empty field", m_line, m_fieldCount + 1);
            m_pendingComma = true;
            m_lastWasCr = false;
            break;
        default:
            m_lastWasCr = false;
            m_atField = true;
            return true;
        }
        ++m_pos;
    }
}

bool FieldReader::AtEnd()
{
    return !toNextField();
}

double FieldReader::ReadField(const char* what)
{
    if (!toNextField())
        fail(std::string(what) + " missing: the file ends", m_fieldLine, m_fieldCount);
    return parseField();
}

double FieldReader::parseField()
{
    // Most fields are numbers well inside the block: from_chars finds their end. Any
    // other field takes the general way below, which gives the same value or the error.
    const char* const first = m_buffer.data() + m_pos;
    const char* const blockEnd = m_buffer.data() + m_end;
    if (static_cast<std::size_t>(blockEnd - first) > MaxFieldLength && startsAsNumber(first, blockEnd)) {
        double value = 0;
        const auto [end, ec]
            = std::from_chars(*first == '+' ? first + 1 : first, blockEnd, value, std::chars_format::general);
        if (ec == std::errc() && static_cast<std::size_t>(end - first) <= MaxFieldLength
            && isSeparator(*end)) {
            m_pos = static_cast<std::size_t>(end - m_buffer.data());
            return accept(value);
        }
    }
    return parseGathered();
}

double FieldReader::parseGathered()
{
    const long field = m_fieldCount + 1;
    const char* first = m_buffer.data() + m_pos;
    const char* last = first;
    const char* const blockEnd = m_buffer.data() + m_end;
    while (last != blockEnd && !isSeparator(*last))
        ++last;

    // A field that runs to the end of the block may go on in the next one: gather it
    // here (fields are short, so a small fixed buffer does).
    char joined[MaxFieldLength];
    if (last == blockEnd) {
        std::size_t length = 0;
        auto append = [&](const char* from, const char* to) {
            const auto piece = static_cast<std::size_t>(to - from);
            if (length + piece > MaxFieldLength)
                failTooLong(field);
            std::memcpy(joined + length, from, piece);
            length += piece;
        };
        append(first, last);
        m_pos = m_end;
        while (fill()) {
            first = m_buffer.data() + m_pos;
            last = first;
            const char* const end = m_buffer.data() + m_end;
            while (last != end && !isSeparator(*last))
                ++last;
            append(first, last);
            m_pos = static_cast<std::size_t>(last - m_buffer.data());
            if (last != end)
                break;
        }
        first = joined;
        last = joined + length;
    } else {
        if (static_cast<std::size_t>(last - first) > MaxFieldLength)
            failTooLong(field);
        m_pos = static_cast<std::size_t>(last - m_buffer.data());
    }

    if (!startsAsNumber(first, last))
        fail(quoted(first, last) + " is not a number", m_line, field);
    double value = 0;
    const auto [end, ec]
        = std::from_chars(*first == '+' ? first + 1 : first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        fail(quoted(first, last) + " is out of range", m_line, field);
    if (ec != std::errc() || end != last)
        fail(quoted(first, last) + " is not a number", m_line, field);
    return accept(value);
}

double FieldReader::accept(double value)
{
    m_atField = false;
    ++m_fieldCount;
    m_fieldLine = m_line;
    m_fieldOnLine = true;
    m_pendingComma = false;
    return value;
}

void FieldReader::failTooLong(long field) const
{
    fail("field of more than " + std::to_string(MaxFieldLength) + " characters", m_line, field);
}

void FieldReader::fail(const std::string& reason, long line, long field) const
{
    throw DataError(reason, m_path, line, field);
}

} // namespace korvel
