#include "data/FieldReader.h"

#include "data/DataFileOpening.h"
#include "data/PlainDecimal.h"
#include "data/QuotedText.h"
#include "state/Errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>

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

// Eight bytes as one little-endian word, whatever the host's order.
std::uint64_t loadWord(const char* p)
{
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// 0x80 in each byte of word that is not a digit, exactly: t = byte ^ '0' is a digit's
// value 0 to 9; 0x76 added to its low seven bits reaches 0x80 from 10 on, and t itself
// has 0x80 for bytes from 0x80. No sum leaves its byte.
std::uint64_t notDigits(std::uint64_t word)
{
    const std::uint64_t t = word ^ 0x3030303030303030;
    return (((t & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | t) & 0x8080808080808080;
}

// 0x80 in each byte of word that equals byte, exactly (as notDigits, for zero bytes).
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t t = word ^ (0x0101010101010101 * byte);
    return ~(((t & 0x7F7F7F7F7F7F7F7F) + 0x7F7F7F7F7F7F7F7F) | t) & 0x8080808080808080;
}

// The value of the first `count` (1 to 8) bytes of word, all digits, the first the most
// significant: the digits are moved to the top bytes (zeros before them; a borrow from
// a later non-digit byte only ever goes up and out), then pairs, quadruples and halves
// are combined by multiplication, none leaving its lane.
std::uint64_t digitsValue(std::uint64_t word, int count)
{
    std::uint64_t digits = (word - 0x3030303030303030) << (8 * (8 - count));
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FF;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFF;
    return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFF;
}

// A field of the form [sign] digits [. digits] that ends in a separator before last,
// read the quick exact way. Returns the end of the field, or null for any other field
// (nothing is consumed).
const char* parsePlainDecimal(const char* first, const char* last, double& value)
{
    const char* const end = ReadPlainDecimal(first, last, '.', value);
    return end != nullptr && end != last && isSeparator(*end) ? end : nullptr;
}

constexpr std::uint64_t WholePowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Bytes readable beyond the end of a line for the word-wise reading of its field.
constexpr std::size_t LineReach = 64;

// The first `count` (0 to 8) bytes of a word.
std::uint64_t firstBytes(std::uint64_t word, long count)
{
    return count >= 8 ? word : word & ((std::uint64_t{1} << (8 * count)) - 1);
}

// The field [first, last) of a line when it is a plain decimal of at most 16 digits,
// with at most 8 before and 8 after a point when it has one, whose integer is at most
// 2^53: the value parsePlainDecimal gives, read eight digits at a time without a branch
// per digit (a field of up to 8 bytes in one word, the point taken out). False for any
// other field. Needs 24 readable bytes after first.
bool parseShortDecimal(const char* first, const char* last, double& value)
{
    const bool negative = *first == '-';
    if (*first == '-' || *first == '+')
        ++first;
    const long length = last - first;
    if (length < 1 || length > 16)
        return false;
    const std::uint64_t low = loadWord(first);
    std::uint64_t others = firstBytes(notDigits(low), length);
    std::uint64_t mantissa = 0;
    long decimals = 0;
    if (length <= 8) {
        if (others == 0) {
            mantissa = digitsValue(low, static_cast<int>(length));
        } else {
            const int point = std::countr_zero(others) / 8;
            others &= others - 1;
            decimals = length - point - 1;
            if (others != 0 || point == 0 || decimals == 0 || ((low >> (8 * point)) & 0xFF) != '.')
                return false;
            const std::uint64_t before = firstBytes(low, point);
            const std::uint64_t digits = before | ((low >> 8) & ~firstBytes(~std::uint64_t{0}, point));
            mantissa = digitsValue(digits, static_cast<int>(length - 1));
        }
    } else {
        const std::uint64_t high = loadWord(first + 8);
        if (firstBytes(notDigits(high), length - 8) != 0)
            return false;
        if (others == 0) {
            mantissa = digitsValue(low, 8) * WholePowersOfTen[length - 8]
                + digitsValue(high, static_cast<int>(length - 8));
        } else {
            const int point = std::countr_zero(others) / 8;
            others &= others - 1;
            decimals = length - point - 1;
            if (others != 0 || point == 0 || decimals > 8 || first[point] != '.')
                return false;
            mantissa = digitsValue(low, point) * WholePowersOfTen[decimals]
                + digitsValue(loadWord(first + point + 1), static_cast<int>(decimals));
        }
    }
    constexpr std::uint64_t ExactLimit = std::uint64_t{1} << 53;
    if (mantissa > ExactLimit)
        return false;
    const double magnitude
        = static_cast<double>(mantissa) / ExactPowersOfTen[static_cast<std::size_t>(decimals)];
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

FieldReader::FieldReader(const std::string& path)
    : m_path(path)
{
    OpenDataFile(m_file, path);
    // A small file needs no full block: the buffer is not zeroed, and each page of it
    // costs a fault at the first read.
    const std::optional<std::size_t> size = m_file.regularSize();
    m_capacity = size && *size < BlockSize ? std::max<std::size_t>(*size + 1, 64) : BlockSize;
    m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity);
}

FieldReader::~FieldReader()
{
    close();
}

void FieldReader::close()
{
    m_file.close();
}

bool FieldReader::fill()
{
    m_pos = 0;
    m_end = 0;
    if (!m_file.isOpen())
        return false;
    int error = 0;
    m_end = m_file.read(m_buffer.get(), m_capacity, error);
    if (error != 0)
        fail(ReadFailureReason(error), m_fieldLine, m_fieldCount, m_fieldLinePosition);
    if (m_firstBlock) {
        m_firstBlock = false;
        if (m_end >= 3 && std::memcmp(m_buffer.get(), "\xEF\xBB\xBF", 3) == 0)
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
    if (!m_pendingComma && m_end - m_pos >= 3 && passLineBreak())
        return true;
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

std::size_t FieldReader::ReadFields(double* out, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        done += readPlainLines(out + done, count - done);
        if (done == count || AtEnd())
            break;
        out[done++] = ReadField();
    }
    return done;
}

std::size_t FieldReader::readPlainLines(double* out, std::size_t count)
{
    // The usual file, one short plain decimal per line ending in CR LF or LF. The line
    // feeds ahead are found a word at a time first, so that the fields between them can
    // be converted independently of one another. Each field and the line break after it
    // are what parseField and toNextField's quick way would take, with the same state
    // after them. The first line that holds anything else is left to the general way,
    // at the field's start or, when a separator follows the break, at the break.
    if (m_pendingComma || m_end - m_pos < LineReach + 2)
        return 0;
    if (!m_atField && !passLineBreak())
        return 0;
    const char* const buffer = m_buffer.get();
    const char* const limit = buffer + m_end - LineReach;
    const char* first = buffer + m_pos; // start of the next field
    constexpr std::size_t Batch = 64;
    const char* lineFeeds[Batch];
    std::size_t done = 0;
    bool stopped = false;
    while (!stopped && done < count) {
        const std::size_t wanted = std::min(Batch, count - done);
        std::size_t found = 0;
        for (const char* word = first; found < wanted && word < limit; word += 8) {
            for (std::uint64_t feeds = bytesEqual(loadWord(word), '\n'); feeds != 0 && found < wanted;
                 feeds &= feeds - 1)
                lineFeeds[found++] = word + std::countr_zero(feeds) / 8;
        }
        stopped = found < wanted;
        for (std::size_t k = 0; k < found; ++k) {
            const char* const lineFeed = lineFeeds[k];
            const char* const end = lineFeed > first && lineFeed[-1] == '\r' ? lineFeed - 1 : lineFeed;
            if (!parseShortDecimal(first, end, out[done])) {
                stopped = true;
                break;
            }
            m_pos = static_cast<std::size_t>(end - buffer);
            accept(out[done++]);
            // Stands after the field; when another follows the break at once, steps over
            // the break as toNextField's quick way does, else leaves it to toNextField.
            if (done == count || isSeparator(lineFeed[1]))
                return done;
            m_pos = static_cast<std::size_t>(lineFeed + 1 - buffer);
            ++m_line;
            m_lastWasCr = false;
            endLine();
            m_atField = true;
            first = lineFeed + 1;
        }
    }
    return done;
}

bool FieldReader::passLineBreak()
{
    const char* const p = m_buffer.get() + m_pos;
    const std::size_t lineBreak = p[0] == '\r' && p[1] == '\n' ? 2 : (p[0] == '\n' && !m_lastWasCr ? 1 : 0);
    if (lineBreak == 0 || isSeparator(p[lineBreak]))
        return false;
    m_pos += lineBreak;
    ++m_line;
    m_lastWasCr = false;
    endLine();
    m_atField = true;
    return true;
}

double FieldReader::parseField()
{
    // Most fields are plain decimals well inside the block: read them at once. Any other
    // field takes the general ways below, which give the same value or the error.
    const char* const first = m_buffer.get() + m_pos;
    const char* const blockEnd = m_buffer.get() + m_end;
    double plain = 0;
    if (const char* end = parsePlainDecimal(first, blockEnd, plain)) {
        m_pos = static_cast<std::size_t>(end - m_buffer.get());
        return accept(plain);
    }
    if (static_cast<std::size_t>(blockEnd - first) > MaxFieldLength && startsAsNumber(first, blockEnd)) {
        double value = 0;
        const auto [end, ec]
            = std::from_chars(*first == '+' ? first + 1 : first, blockEnd, value, std::chars_format::general);
        if (ec == std::errc() && static_cast<std::size_t>(end - first) <= MaxFieldLength
            && isSeparator(*end)) {
            m_pos = static_cast<std::size_t>(end - m_buffer.get());
            return accept(value);
        }
    }
    return parseGathered();
}

double FieldReader::parseGathered()
{
    const char* first = m_buffer.get() + m_pos;
    const char* last = first;
    const char* const blockEnd = m_buffer.get() + m_end;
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
            first = m_buffer.get() + m_pos;
            last = first;
            const char* const end = m_buffer.get() + m_end;
            while (last != end && !isSeparator(*last))
                ++last;
            append(first, last);
            m_pos = static_cast<std::size_t>(last - m_buffer.get());
            if (last != end)
                break;
        }
        first = joined;
        last = joined + length;
    } else {
        if (static_cast<std::size_t>(last - first) > MaxFieldLength)
            failTooLong();
        m_pos = static_cast<std::size_t>(last - m_buffer.get());
    }

    const auto shown = [first, last] {
        return QuotedText(std::string_view(first, static_cast<std::size_t>(last - first)));
    };
    if (!startsAsNumber(first, last))
        failHere(shown() + " is not a number");
    double value = 0;
    const auto [end, ec]
        = std::from_chars(*first == '+' ? first + 1 : first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        failHere(shown() + " is out of range");
    if (ec != std::errc() || end != last)
        failHere(shown() + " is not a number");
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
