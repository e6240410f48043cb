#include "data/PlainLineRun.h"

#include "data/PlainDecimal.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The processor's features are asked for at run time (GCC and Clang on x86-64).
#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define KORVEL_PLAIN_LINES_AVX2 1
#else
#define KORVEL_PLAIN_LINES_AVX2 0
#endif

namespace korvel {

namespace {

constexpr std::uint64_t Ones = 0x0101010101010101;
constexpr std::uint64_t High = 0x8080808080808080;

// Eight bytes as one little-endian word, whatever the host's order.
std::uint64_t loadWord(const char* p)
{
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// 0x80 in each byte of t = word ^ '0'... that is not a digit, exactly: a digit's byte
// is its value 0 to 9; 0x76 added to the low seven bits reaches 0x80 from 10 on, and t
// itself has 0x80 for bytes from 0x80. No sum leaves its byte.
[[gnu::always_inline]] inline std::uint64_t notDigitsOfOffset(std::uint64_t t)
{
    return (((t & ~High) + 0x7676767676767676) | t) & High;
}

std::uint64_t notDigits(std::uint64_t word)
{
    return notDigitsOfOffset(word ^ (Ones * '0'));
}

// 0x80 in each byte of word that equals byte, exactly (as notDigits, for zero bytes).
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t t = word ^ (Ones * byte);
    return ~(((t & ~High) + 0x7F7F7F7F7F7F7F7F) | t) & High;
}

// The first `count` (0 to 8) bytes of a word.
std::uint64_t firstBytes(std::uint64_t word, long count)
{
    return count >= 8 ? word : word & ((std::uint64_t{1} << (8 * count)) - 1);
}

// The value of the first `count` (1 to 8) bytes of word, all digits, the first the most
// significant: the digits are moved to the top bytes (zeros before them; a borrow from
// a later non-digit byte only ever goes up and out), then pairs, quadruples and halves
// are combined by multiplication, none leaving its lane.
std::uint64_t digitsValue(std::uint64_t word, int count)
{
    std::uint64_t digits = (word - Ones * '0') << (8 * (8 - count));
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FF;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFF;
    return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFF;
}

// The value of eight digit values d0..d7 (0 to 9, d0 in the lowest byte and the most
// significant): pairs 10 d0 + d1 land in the even bytes without carries (at most 99);
// the two products then place 10^6 p0 + 10^4 p1 + 100 p2 + p3 in the upper half, their
// lower halves (at most 9999) carrying nothing into it.
[[gnu::always_inline]] inline std::uint64_t eightDigitsValue(std::uint64_t digits)
{
    digits = digits * 10 + (digits >> 8);
    const std::uint64_t evenPairs = digits & 0x000000FF000000FF;
    const std::uint64_t oddPairs = (digits >> 16) & 0x000000FF000000FF;
    return (evenPairs * (100 + (std::uint64_t{1000000} << 32))
            + oddPairs * (1 + (std::uint64_t{10000} << 32)))
        >> 32;
}

constexpr std::uint64_t WholePowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

double exactQuotient(std::uint64_t mantissa, long decimals, bool negative)
{
    const double magnitude
        = static_cast<double>(mantissa) / ExactPowersOfTen[static_cast<std::size_t>(decimals)];
    return negative ? -magnitude : magnitude;
}

// The top `length` bytes of a word, by length 0 to 8.
constexpr std::array<std::uint64_t, 9> TopBytes = [] {
    std::array<std::uint64_t, 9> masks{};
    for (int length = 1; length <= 8; ++length)
        masks[static_cast<std::size_t>(length)] = ~std::uint64_t{0} << (64 - 8 * length);
    return masks;
}();

// What the word-wise reading needs of a point in byte k (1 to 6) of its word: the bytes
// above it, those below it, the point's own byte and its value there, and 10 to the
// power of the decimals after it.
struct PointPlace
{
    std::uint64_t above = 0;
    std::uint64_t below = 0;
    std::uint64_t byte = 0;
    std::uint64_t point = 0;
    double divisor = 1;
};
constexpr std::array<PointPlace, 8> PointPlaces = [] {
    std::array<PointPlace, 8> places{};
    for (int k = 1; k < 7; ++k) {
        PointPlace& place = places[static_cast<std::size_t>(k)];
        place.above = ~std::uint64_t{0} << (8 * k + 8);
        place.below = (std::uint64_t{1} << (8 * k)) - 1;
        place.byte = std::uint64_t{0xFF} << (8 * k);
        place.point = std::uint64_t{'.' ^ '0'} << (8 * k);
        place.divisor = ExactPowersOfTen[static_cast<std::size_t>(7 - k)];
    }
    return places;
}();

// A field of 1 to 8 bytes ending at last, read from the one word that ends there: byte i
// of the word is last[i - 8], so the field fills its top bytes and the digits are
// already in place for eightDigitsValue once the point is out (the bytes below it moved
// up by one). Needs the 8 bytes before last readable.
[[gnu::always_inline]] inline bool readEightBytes(const char* first, const char* last, double& value)
{
    const std::uint64_t t = loadWord(last - 8) ^ (Ones * '0');
    const auto length = static_cast<std::size_t>(last - first);
    const bool negative = *first == '-';
    const bool signed_ = negative || *first == '+';
    if (signed_ && length < 2)
        return false;
    const std::uint64_t field = TopBytes[length - (signed_ ? 1 : 0)];
    const std::uint64_t others = notDigitsOfOffset(t) & field;
    double magnitude = 0;
    if (others == 0) {
        magnitude = static_cast<double>(eightDigitsValue(t & field));
    } else {
        // One point with a digit on each side: a lone mark, on a '.', in a byte above
        // the field's lowest and below the word's top byte.
        const PointPlace& place = PointPlaces[static_cast<std::size_t>(std::countr_zero(others) / 8)];
        const bool onePoint = (others & (others - 1)) == 0 && (t & place.byte) == place.point;
        if (!onePoint || (others & (field << 8) & ~TopBytes[1]) == 0)
            return false;
        const std::uint64_t digits = (t & place.above) | ((t & field & place.below) << 8);
        magnitude = static_cast<double>(eightDigitsValue(digits)) / place.divisor;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// A field of up to 16 bytes after its sign, read eight digits at a time from its start
// (a field of up to 8 digits in one word, the point taken out). Needs 24 readable bytes
// after first.
[[gnu::noinline]] bool readSixteenBytes(const char* first, const char* last, double& value)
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
    value = exactQuotient(mantissa, decimals, negative);
    return true;
}

// Bit i set when p[i] is a line feed, for the 64 bytes from p.
template <PlainLineKernel Kernel>
[[gnu::always_inline]] inline std::uint64_t lineFeeds(const char* p)
{
#if defined(__SSE2__)
    if constexpr (Kernel != PlainLineKernel::Word) {
        const __m128i feed = _mm_set1_epi8('\n');
        const auto sixteen = [p, feed](int k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)))}
            << (16 * k);
        };
        return sixteen(0) | sixteen(1) | sixteen(2) | sixteen(3);
    }
#endif
    // The 0x80 marks of a word, moved down to bit 0 of their bytes, are gathered into
    // its top byte by one multiplication: bit 8j lands at 56 + j, every other product
    // below 56 or beyond the word.
    std::uint64_t mask = 0;
    for (int k = 0; k < 8; ++k) {
        const std::uint64_t marks = bytesEqual(loadWord(p + 8 * k), '\n') >> 7;
        mask |= ((marks * 0x0102040810204080) >> 56) << (8 * k);
    }
    return mask;
}

// The line feeds from a field's start on, one at a time, 64 bytes searched at once.
template <PlainLineKernel Kernel>
class LineFeedWalk
{
public:
    LineFeedWalk(const char* first, const char* limit)
        : m_window(first)
        , m_limit(limit)
        , m_feeds(lineFeeds<Kernel>(first))
    {
    }

    // The next line feed, or null when it is not before the limit.
    [[gnu::always_inline]] const char* next()
    {
        while (m_feeds == 0) {
            m_window += 64;
            if (m_window >= m_limit)
                return nullptr;
            m_feeds = lineFeeds<Kernel>(m_window);
        }
        const char* const lineFeed = m_window + std::countr_zero(m_feeds);
        m_feeds &= m_feeds - 1;
        return lineFeed < m_limit ? lineFeed : nullptr;
    }

private:
    const char* m_window;
    const char* m_limit;
    std::uint64_t m_feeds;
};

// The field of the line from first to its line feed: the CR before the line feed is
// left out. The first field of a run is not empty (first is no separator, and so no CR
// before a line feed); a later line may be, and is then refused.
const char* fieldEnd(const char* lineFeed)
{
    return lineFeed - (lineFeed[-1] == '\r' ? 1 : 0);
}

[[gnu::always_inline]] inline bool readLine(const char* first, const char* last, double& value)
{
    const auto length = static_cast<std::size_t>(last - first);
    return length - 1 < 8 ? readEightBytes(first, last, value) : readSixteenBytes(first, last, value);
}

#if defined(__SSE2__)
// Two fields of 1 to 8 bytes at once, one in each half of a vector, with the same
// number of decimals d (0 to 6), as readEightBytes reads them: each half is the word
// that ends at its field's end, every byte of the field must be a digit but the byte
// of the point, which must be a '.', with a digit below it; the point is taken out by
// the same shift in both halves, the digits combined in pairs, quadruples and halves
// (at most 99, 9999 and 10^8 - 1: no 16- or 32-bit lane overflows), and each integer, exact in a
// double, divided by 10^d, correctly rounded in each lane as by the scalar division.
class PairedDecimals
{
public:
    // Expects d decimals; none (every pair refused) for d out of reach.
    void expect(int decimals)
    {
        m_decimals = decimals >= 0 && decimals <= 6 ? decimals : -1;
        if (m_decimals < 0)
            return;
        const int point = 7 - decimals; // byte of the point in its word
        const std::uint64_t pointByte = decimals == 0 ? 0 : std::uint64_t{0xFF} << (8 * point);
        const std::uint64_t below = decimals == 0 ? 0 : (std::uint64_t{1} << (8 * point)) - 1;
        const std::uint64_t above = decimals == 0 ? ~std::uint64_t{0} : ~std::uint64_t{0} << (8 * point + 8);
        const auto both = [](std::uint64_t word) { return _mm_set1_epi64x(static_cast<long long>(word)); };
        m_pointByte = both(pointByte);
        m_digitBelow = both(pointByte >> 8);
        m_below = both(below);
        m_above = both(above);
        m_divisor = _mm_set1_pd(ExactPowersOfTen[static_cast<std::size_t>(decimals)]);
    }

    // The fields of lengths 1 to 8 ending at lastA and lastB into out[0] and out[1];
    // false (nothing written) unless both are plain decimals with the expected decimals.
    [[gnu::always_inline]] bool read(const char* lastA, std::size_t lengthA, const char* lastB,
                                     std::size_t lengthB, double* out) const
    {
        if (m_decimals < 0)
            return false;
        const __m128i offset = _mm_set1_epi8('0');
        const __m128i words
            = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lastA - 8)),
                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lastB - 8)));
        const __m128i t = _mm_xor_si128(words, offset);
        const __m128i field = _mm_load_si128(&FieldPairs.masks[lengthA][lengthB]);
        const __m128i digit = _mm_cmpeq_epi8(_mm_subs_epu8(t, _mm_set1_epi8(9)), _mm_setzero_si128());
        const __m128i point = _mm_cmpeq_epi8(t, _mm_set1_epi8('.' ^ '0'));
        const __m128i good
            = _mm_or_si128(_mm_andnot_si128(m_pointByte, digit), _mm_and_si128(m_pointByte, point));
        // Every byte of the field good, and the digit below the point in the field (so
        // the point too): a byte below the field would count for the point otherwise.
        const __m128i needed = _mm_or_si128(field, m_digitBelow);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(good, field), needed)) != 0xFFFF)
            return false;
        const __m128i inField = _mm_and_si128(t, field);
        const __m128i digits = _mm_or_si128(_mm_and_si128(inField, m_above),
                                            _mm_slli_epi64(_mm_and_si128(inField, m_below), 8));
        // Byte 2i is the more significant digit of each 16-bit pair.
        const __m128i pairs
            = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(digits, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                            _mm_srli_epi16(digits, 8));
        const __m128i quadruples = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064)); // 100, 1
        const __m128i wholes = _mm_madd_epi16(_mm_packs_epi32(quadruples, quadruples),
                                              _mm_set1_epi32(0x00012710)); // 10000, 1
        const __m128d values = _mm_cvtepi32_pd(wholes);
        _mm_storeu_pd(out, _mm_div_pd(values, m_divisor));
        return true;
    }

private:
    // The top bytes of both halves, by the two lengths 0 to 8.
    struct Masks
    {
        __m128i masks[9][9];
    };
    static const Masks FieldPairs;

    __m128i m_pointByte{};
    __m128i m_digitBelow{};
    __m128i m_below{};
    __m128i m_above{};
    __m128d m_divisor{};
    int m_decimals = -1;
};

const PairedDecimals::Masks PairedDecimals::FieldPairs = [] {
    Masks pairs{};
    for (std::size_t a = 0; a < 9; ++a) {
        for (std::size_t b = 0; b < 9; ++b)
            pairs.masks[a][b]
                = _mm_set_epi64x(static_cast<long long>(TopBytes[b]), static_cast<long long>(TopBytes[a]));
    }
    return pairs;
}();

// The decimals of a field that PairedDecimals can take next time, or -1.
int pairedDecimals(const char* first, const char* last)
{
    if (last - first > 8 || *first == '-' || *first == '+')
        return -1;
    for (const char* p = last - 1; p > first; --p) {
        if (*p == '.')
            return static_cast<int>(last - p - 1);
    }
    return 0;
}
#endif

// Adding: each value is also added to running as soon as it is converted.
template <PlainLineKernel Kernel, bool Adding>
[[gnu::always_inline]] inline PlainLineRun readLines(const char* first, const char* limit, double* out,
                                                     std::size_t count, CycleFigures& running)
{
    PlainLineRun run;
    LineFeedWalk<Kernel> feeds(first, limit);
#if defined(__SSE2__)
    if constexpr (Kernel != PlainLineKernel::Word) {
        // Two lines at a time while their fields share their decimals; a pair that does
        // not is read field by field, and the decimals of its second field expected next.
        PairedDecimals paired;
        while (count - run.fields >= 2) {
            const char* const lineFeedA = feeds.next();
            if (lineFeedA == nullptr)
                return run;
            const char* const lastA = fieldEnd(lineFeedA);
            const char* const firstB = lineFeedA + 1;
            const char* const lineFeedB = feeds.next();
            double* const to = out + run.fields;
            if (lineFeedB == nullptr) {
                if (readLine(first, lastA, *to)) {
                    ++run.fields;
                    run.lastEnd = lastA;
                    if constexpr (Adding)
                        running.add(*to);
                }
                return run;
            }
            const char* const lastB = fieldEnd(lineFeedB);
            const auto lengthA = static_cast<std::size_t>(lastA - first);
            const auto lengthB = static_cast<std::size_t>(lastB - firstB);
            if (((lengthA - 1) | (lengthB - 1)) < 8 && paired.read(lastA, lengthA, lastB, lengthB, to)) {
                run.fields += 2;
                if constexpr (Adding) {
                    running.add(to[0]);
                    running.add(to[1]);
                }
            } else {
                if (!readLine(first, lastA, to[0]))
                    return run;
                ++run.fields;
                run.lastEnd = lastA;
                if constexpr (Adding)
                    running.add(to[0]);
                if (!readLine(firstB, lastB, to[1]))
                    return run;
                ++run.fields;
                if constexpr (Adding)
                    running.add(to[1]);
                paired.expect(pairedDecimals(firstB, lastB));
            }
            run.lastEnd = lastB;
            first = lineFeedB + 1;
        }
    }
#endif
    while (run.fields < count) {
        const char* const lineFeed = feeds.next();
        if (lineFeed == nullptr)
            return run;
        const char* const last = fieldEnd(lineFeed);
        if (!readLine(first, last, out[run.fields]))
            return run;
        if constexpr (Adding)
            running.add(out[run.fields]);
        ++run.fields;
        run.lastEnd = last;
        first = lineFeed + 1;
    }
    return run;
}

// The figures are held in a local while the lines are read: through the pointer they
// could share memory with out, as far as the compiler knows.
template <PlainLineKernel Kernel>
[[gnu::always_inline]] inline PlainLineRun readRun(const char* first, const char* limit, double* out,
                                                   std::size_t count, CycleFigures* figures)
{
    if (figures == nullptr) {
        CycleFigures unused;
        return readLines<Kernel, false>(first, limit, out, count, unused);
    }
    CycleFigures running = *figures;
    const PlainLineRun run = readLines<Kernel, true>(first, limit, out, count, running);
    *figures = running;
    return run;
}

PlainLineRun readRunWords(const char* first, const char* limit, double* out, std::size_t count,
                          CycleFigures* figures)
{
    return readRun<PlainLineKernel::Word>(first, limit, out, count, figures);
}

#if defined(__SSE2__)
PlainLineRun readRunSse2(const char* first, const char* limit, double* out, std::size_t count,
                         CycleFigures* figures)
{
    return readRun<PlainLineKernel::Sse2>(first, limit, out, count, figures);
}
#endif

#if KORVEL_PLAIN_LINES_AVX2
// The same steps in the three-operand encoding with the bit instructions of newer
// processors, run only where the processor has them.
[[gnu::target("avx2,bmi,bmi2,popcnt")]] PlainLineRun
readRunAvx2(const char* first, const char* limit, double* out, std::size_t count, CycleFigures* figures)
{
    return readRun<PlainLineKernel::Avx2>(first, limit, out, count, figures);
}
#endif

} // namespace

PlainLineKernel FastestPlainLineKernel()
{
#if KORVEL_PLAIN_LINES_AVX2
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")
        && __builtin_cpu_supports("popcnt"))
        return PlainLineKernel::Avx2;
#endif
#if defined(__SSE2__)
    return PlainLineKernel::Sse2;
#else
    return PlainLineKernel::Word;
#endif
}

bool PlainLineKernelRuns(PlainLineKernel kernel)
{
    const PlainLineKernel fastest = FastestPlainLineKernel();
    return kernel == PlainLineKernel::Word || kernel == fastest
        || (kernel == PlainLineKernel::Sse2 && fastest == PlainLineKernel::Avx2);
}

PlainLineRun ReadPlainLineRun(const char* first, const char* limit, double* out, std::size_t count,
                              PlainLineKernel kernel, CycleFigures* figures)
{
    switch (kernel) {
#if KORVEL_PLAIN_LINES_AVX2
    case PlainLineKernel::Avx2:
        return readRunAvx2(first, limit, out, count, figures);
#endif
#if defined(__SSE2__)
    case PlainLineKernel::Sse2:
        return readRunSse2(first, limit, out, count, figures);
#endif
    default:
        return readRunWords(first, limit, out, count, figures);
    }
}

bool ReadShortPlainDecimal(const char* first, const char* last, double& value)
{
    // An empty field wraps round to the longer way, which refuses it.
    const auto length = static_cast<std::size_t>(last - first);
    return length - 1 < 8 ? readEightBytes(first, last, value) : readSixteenBytes(first, last, value);
}

} // namespace korvel
