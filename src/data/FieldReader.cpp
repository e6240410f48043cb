#include "data/FieldReader.h"

#include "state/Errors.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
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

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> ExactPowersOfTen
    = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A field of the form [sign] digits [. digits] that ends in a separator before last,
// with at most 19 digits whose integer m is at most 2^53 and at most 22 decimals:
// m and 10^k are then exact doubles and one correctly rounded division gives the
// correctly rounded value, the very double from_chars gives (Clinger's fast path).
// Returns the end of the field, or null for any other field (nothing is consumed).
const char* parsePlainDecimal(const char* first, const char* last, double& value)
{
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+'))
        ++p;
    // Digits beyond the 19th may wrap the integer around; such fields are refused below.
    std::uint64_t mantissa = 0;
    const auto readDigits = [&p, last, &mantissa] {
        for (; p != last; ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (digit > 9)
                break;
            mantissa = mantissa * 10 + digit;
        }
    };
    const char* const wholeStart = p;
    readDigits();
    const long whole = p - wholeStart;
    if (whole == 0)
        return nullptr;
    long decimals = 0;
    if (p != last && *p == '.') {
        const char* const fractionStart = ++p;
        readDigits();
        decimals = p - fractionStart;
        if (decimals == 0)
            return nullptr;
    }
    constexpr std::uint64_t ExactLimit = std::uint64_t{1} << 53;
    if (p == last || !isSeparator(*p) || whole + decimals > 19 || mantissa > ExactLimit || decimals > 22)
        return nullptr;
    const double magnitude
        = static_cast<double>(mantissa) / ExactPowersOfTen[static_cast<std::size_t>(decimals)];
    value = negative ? -magnitude : magnitude;
    return p;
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
        fail("cannot open: " + systemReason(EISDIR), 0, 0, 0);
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        fail("cannot open: " + systemReason(errno), 0, 0, 0);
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
        fail("cannot read: " + systemReason(errno), m_fieldLine, m_fieldCount, m_fieldLinePosition);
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
    // Most fields follow a line break (CR LF, or LF) at once: step over it directly. The
    // walk below gives the same state; it takes every other case.
    if (!m_pendingComma && m_end - m_pos >= 3) {
        const char* const p = m_buffer.data() + m_pos;
        const std::size_t lineBreak
            = p[0] == '\r' && p[1] == '\n' ? 2 : (p[0] == '\n' && !m_lastWasCr ? 1 : 0);
        if (lineBreak != 0 && !isSeparator(p[lineBreak])) {
            m_pos += lineBreak;
            ++m_line;
            m_lastWasCr = false;
            endLine();
            m_atField = true;
            return true;
        }
    }
    for (;;) {
        if (m_pos == m_end && !fill()) {
            if (m_pendingComma)
                failHere("empty field");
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
                failHere("empty field");
            if (m_buffer[m_pos] == '\r' || !m_lastWasCr)
                ++m_line;
            m_lastWasCr = m_buffer[m_pos] == '\r';
            endLine();
            break;
        case ',':
            // A comma only ever stands between two fields of one line.
            if (m_pendingComma || m_lineFields == 0)
                failHere("empty field");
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
        fail(std::string(what) + " missing: the file ends", m_fieldLine, m_fieldCount, m_fieldLinePosition);
    return parseField();
}

double FieldReader::parseField()
{
    // Most fields are plain decimals well inside the block: read them at once. Any other
    // field takes the general ways below, which give the same value or the error.
    const char* const first = m_buffer.data() + m_pos;
    const char* const blockEnd = m_buffer.data() + m_end;
    double plain = 0;
    if (const char* end = parsePlainDecimal(first, blockEnd, plain)) {
        m_pos = static_cast<std::size_t>(end - m_buffer.data());
        return accept(plain);
    }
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
                failTooLong();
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
            failTooLong();
        m_pos = static_cast<std::size_t>(last - m_buffer.data());
    }

    if (!startsAsNumber(first, last))
        failHere(quoted(first, last) + " is not a number");
    double value = 0;
    const auto [end, ec]
        = std::from_chars(*first == '+' ? first + 1 : first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        failHere(quoted(first, last) + " is out of range");
    if (ec != std::errc() || end != last)
        failHere(quoted(first, last) + " is not a number");
    return accept(value);
}

double FieldReader::accept(double value)
{
    m_atField = false;
    ++m_fieldCount;
    m_fieldLine = m_line;
    m_fieldLinePosition = ++m_lineFields;
    m_pendingComma = false;
    return value;
}

void FieldReader::endLine()
{
    if (m_lineFields == 2)
        m_lineOfTwo = true;
    else if (m_lineFields != 0)
        m_lineNotOfTwo = true;
    m_lineFields = 0;
}

long FieldReader::SkipRemainingFields()
{
    long count = 0;
    bool inField = false; // reading stands on a separator or at the start of a field
    while (m_pos < m_end || fill()) {
        for (; m_pos < m_end; ++m_pos) {
            const char c = m_buffer[m_pos];
            if (c == '\r' || c == '\n')
                endLine();
            const bool separator = isSeparator(c);
            if (!separator && !inField) {
                ++count;
                ++m_lineFields;
            }
            inField = !separator;
        }
    }
    m_atField = false;
    m_pendingComma = false;
    return count;
}

bool FieldReader::EveryLineHoldsTwoFields() const
{
    const bool currentOfTwo = m_lineFields == 2;
    const bool currentOther = m_lineFields != 0 && m_lineFields != 2;
    return (m_lineOfTwo || currentOfTwo) && !m_lineNotOfTwo && !currentOther;
}

void FieldReader::failTooLong() const
{
    failHere("field of more than " + std::to_string(MaxFieldLength) + " characters");
}

void FieldReader::failHere(const std::string& reason) const
{
    fail(reason, m_line, m_fieldCount + 1, m_lineFields + 1);
}

void FieldReader::fail(const std::string& reason, long line, long field, long fieldOnLine) const
{
    throw DataError(reason, m_path, line, field, fieldOnLine);
}

} // namespace korvel
