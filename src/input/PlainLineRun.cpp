#include "input/PlainLineRun.h"

#include "input/PlainWord.h"

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvel {

namespace {

#if !defined(__SSE2__)
// 0x80 in each byte of word that equals byte, exactly (as NotDigits, for zero bytes).
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t t = word ^ (WordOnes * byte);
    return ~(((t & ~WordHigh) + 0x7F7F7F7F7F7F7F7F) | t) & WordHigh;
}
#endif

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

// The word of a field of 1 to 8 bytes with d decimals (0 to 6), ending at its last
// byte: the byte of its point and the point's value there (offset by '0'), the byte
// below it (a digit of the field), the bytes below and above it, and 10^d.
struct DecimalLayout
{
    int decimals = -1; // -1: none, every field refused
    std::uint64_t pointByte = 0;
    std::uint64_t point = 0;
    std::uint64_t digitBelow = 0;
    std::uint64_t below = 0;
    std::uint64_t above = 0;
    double divisor = 1;

    // The layout of d decimals; none for d out of reach.
    static DecimalLayout of(int decimals);
};

// By decimals 0 to 6, and none for 7 (a point in the lowest byte has no digit below).
constexpr std::array<DecimalLayout, 8> DecimalLayouts = [] {
    std::array<DecimalLayout, 8> layouts{};
    for (int d = 0; d < 7; ++d) {
        DecimalLayout& layout = layouts[static_cast<std::size_t>(d)];
        layout.decimals = d;
        layout.divisor = ExactPowersOfTen[static_cast<std::size_t>(d)];
        layout.above = ~std::uint64_t{0};
        if (d > 0) {
            const int point = 8 * (7 - d); // the point's lowest bit in the word
            layout.pointByte = std::uint64_t{0xFF} << point;
            layout.point = std::uint64_t{'.' ^ '0'} << point;
            layout.digitBelow = layout.pointByte >> 8;
            layout.below = (std::uint64_t{1} << point) - 1;
            layout.above = ~std::uint64_t{0} << (point + 8);
        }
    }
    return layouts;
}();

DecimalLayout DecimalLayout::of(int decimals)
{
    return decimals >= 0 && decimals < 7 ? DecimalLayouts[static_cast<std::size_t>(decimals)]
                                         : DecimalLayout{};
}

// A field of 1 to 8 bytes ending at last, read from the one word that ends there: byte i
// of the word is last[i - 8], so the field fills its top bytes and the digits are
// already in place for eightDigitsValue once the point is out (the bytes below it moved
// up by one). Needs the 8 bytes before last readable.
[[gnu::always_inline]] inline bool readEightBytes(const char* first, const char* last, double& value)
{
    const std::uint64_t t = LoadWord(last - 8) ^ (WordOnes * '0');
    const auto length = static_cast<std::size_t>(last - first);
    const bool negative = *first == '-';
    const bool signed_ = negative || *first == '+';
    if (signed_ && length < 2)
        return false;
    const std::uint64_t field = TopBytes[length - (signed_ ? 1 : 0)];
    const std::uint64_t others = NotDigitsOfOffset(t) & field;
    double magnitude = 0;
    if (others == 0) {
        magnitude = static_cast<double>(eightDigitsValue(t & field));
    } else {
        // One point with a digit on each side: a lone mark, on a '.', in a byte above
        // the field's lowest and below the word's top byte (the layouts of no decimals
        // and of 7 take no point: the second test refuses them).
        const DecimalLayout& layout
            = DecimalLayouts[7 - static_cast<std::size_t>(std::countr_zero(others) / 8)];
        const bool onePoint = (others & (others - 1)) == 0 && (t & layout.pointByte) == layout.point;
        if (!onePoint || (others & (field << 8) & ~TopBytes[1]) == 0)
            return false;
        const std::uint64_t digits = (t & layout.above) | ((t & field & layout.below) << 8);
        magnitude = static_cast<double>(eightDigitsValue(digits)) / layout.divisor;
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
    const std::uint64_t low = LoadWord(first);
    std::uint64_t others = FirstBytes(NotDigits(low), length);
    std::uint64_t mantissa = 0;
    long decimals = 0;
    if (length <= 8) {
        if (others == 0) {
            mantissa = DigitsValue(low, static_cast<int>(length));
        } else {
            const int point = std::countr_zero(others) / 8;
            others &= others - 1;
            decimals = length - point - 1;
            if (others != 0 || point == 0 || decimals == 0 || ((low >> (8 * point)) & 0xFF) != '.')
                return false;
            const std::uint64_t before = FirstBytes(low, point);
            const std::uint64_t digits = before | ((low >> 8) & ~FirstBytes(~std::uint64_t{0}, point));
            mantissa = DigitsValue(digits, static_cast<int>(length - 1));
        }
    } else {
        const std::uint64_t high = LoadWord(first + 8);
        if (FirstBytes(NotDigits(high), length - 8) != 0)
            return false;
        if (others == 0) {
            mantissa = DigitsValue(low, 8) * WholePowersOfTen[length - 8]
                + DigitsValue(high, static_cast<int>(length - 8));
        } else {
            const int point = std::countr_zero(others) / 8;
            others &= others - 1;
            decimals = length - point - 1;
            if (others != 0 || point == 0 || decimals > 8 || first[point] != '.')
                return false;
            mantissa = DigitsValue(low, point) * WholePowersOfTen[decimals]
                + DigitsValue(LoadWord(first + point + 1), static_cast<int>(decimals));
        }
    }
    constexpr std::uint64_t ExactLimit = std::uint64_t{1} << 53;
    if (mantissa > ExactLimit)
        return false;
    value = exactQuotient(mantissa, decimals, negative);
    return true;
}

// Bit i set when p[i] is a line feed, for the 64 bytes from p.
[[gnu::always_inline]] inline std::uint64_t lineFeeds(const char* p)
{
#if defined(__SSE2__)
    {
        const __m128i feed = _mm_set1_epi8('\n');
        const auto sixteen = [p, feed](int k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)))}
            << (16 * k);
        };
        return sixteen(0) | sixteen(1) | sixteen(2) | sixteen(3);
    }
#else
    // The 0x80 marks of a word, moved down to bit 0 of their bytes, are gathered into
    // its top byte by one multiplication: bit 8j lands at 56 + j, every other product
    // below 56 or beyond the word.
    std::uint64_t mask = 0;
    for (int k = 0; k < 8; ++k) {
        const std::uint64_t marks = bytesEqual(LoadWord(p + 8 * k), '\n') >> 7;
        mask |= ((marks * 0x0102040810204080) >> 56) << (8 * k);
    }
    return mask;
#endif
}

// f(0), ..., f(Count - 1), unrolled.
template <std::size_t Count, class F>
[[gnu::always_inline]] inline void forEach(F&& f)
{
    [&f]<std::size_t... K>(std::index_sequence<K...>)
    {
        (f(K), ...);
    }
    (std::make_index_sequence<Count>{});
}

// The line feeds from a field's start on, one at a time, 64 bytes searched at once.
class LineFeedWalk
{
public:
    // first is before limit.
    LineFeedWalk(const char* first, const char* limit)
        : m_window(first)
        , m_limit(limit)
        , m_feeds(feedsOfWindow())
    {
    }

    // The next line feed, or null when it is not before the limit.
    [[gnu::always_inline]] const char* next()
    {
        while (m_feeds == 0) {
            m_window += 64;
            if (m_window >= m_limit)
                return nullptr;
            m_feeds = feedsOfWindow();
        }
        const char* const lineFeed = m_window + std::countr_zero(m_feeds);
        m_feeds &= m_feeds - 1;
        return lineFeed;
    }

    // The next Count line feeds into lineFeeds when the window holds them all, as Count
    // calls of next give them; false, nothing taken, when it does not.
    template <std::size_t Count>
    [[gnu::always_inline]] bool take(const char** lineFeeds)
    {
        std::uint64_t feeds = m_feeds;
        std::uint64_t lastTaken = 0;
        forEach<Count>([&](std::size_t k) {
            lineFeeds[k] = m_window + std::countr_zero(feeds);
            lastTaken = feeds;
            feeds &= feeds - 1;
        });
        if (lastTaken == 0)
            return false;
        m_feeds = feeds;
        return true;
    }

private:
    // The line feeds of the window that stand before the limit.
    [[gnu::always_inline]] std::uint64_t feedsOfWindow() const
    {
        const std::uint64_t feeds = lineFeeds(m_window);
        const auto before = static_cast<std::size_t>(m_limit - m_window);
        return before < 64 ? feeds & ((std::uint64_t{1} << before) - 1) : feeds;
    }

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

// The field [first, last) of one line, either way; an empty one wraps round to the
// longer way, which refuses it.
[[gnu::always_inline]] inline bool readLine(const char* first, const char* last, double& value)
{
    const auto length = static_cast<std::size_t>(last - first);
    return length - 1 < 8 ? readEightBytes(first, last, value) : readSixteenBytes(first, last, value);
}

// The decimals of a field that the vector ways can take next time, or -1.
int vectorDecimals(const char* first, const char* last)
{
    if (last - first > 8 || *first == '-' || *first == '+')
        return -1;
    for (const char* p = last - 1; p > first; --p) {
        if (*p == '.')
            return static_cast<int>(last - p - 1);
    }
    return 0;
}

#if !defined(__SSE2__)
// No vectors: every line is read on its own.
struct SingleFields
{
    static constexpr std::size_t Width = 1;
    DecimalLayout layout;
    bool read(const char* const*, const std::size_t*, double*) const { return false; }
};
using LineGroup = SingleFields;
#else
// The top bytes of two words, by their lengths 0 to 8, as the halves of a vector (a
// constant: ready before any code runs).
struct FieldMaskPairs
{
    alignas(16) std::uint64_t masks[9][9][2];

    __m128i load(std::size_t lengthA, std::size_t lengthB) const
    {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(masks[lengthA][lengthB]));
    }
};
constexpr FieldMaskPairs FieldMasks = [] {
    FieldMaskPairs pairs{};
    for (std::size_t a = 0; a < 9; ++a) {
        for (std::size_t b = 0; b < 9; ++b) {
            pairs.masks[a][b][0] = TopBytes[a];
            pairs.masks[a][b][1] = TopBytes[b];
        }
    }
    return pairs;
}();

// Fields of 1 to 8 bytes with the same decimals d, several at once, one to each 64-bit
// lane of a vector, as readEightBytes reads them: each lane is the word that ends at its
// field's end; every byte of the field must be a digit but the byte of the point, which
// must be a '.' with a digit below it in the field; the point is taken out by the same
// shift in every lane, the digits combined in pairs, quadruples and halves (at most 99,
// 9999 and 10^8 - 1: no 16- or 32-bit lane overflows), and each integer, exact in a
// double, divided by 10^d, correctly rounded in each lane as by the scalar division.
// (Four fields at once in AVX2 lanes gained a tenth at most on long files: not worth
// asking the processor for the instructions.)
struct PairedDecimals
{
    static constexpr std::size_t Width = 2;
    DecimalLayout layout;

    // The fields ending at lasts[0] and lasts[1], of lengths 1 to 8, into out[0] and
    // out[1]; false (nothing written) unless both are plain decimals of layout.
    [[gnu::always_inline]] bool read(const char* const* lasts, const std::size_t* lengths, double* out) const
    {
        if (layout.decimals < 0)
            return false;
        const auto both = [](std::uint64_t word) { return _mm_set1_epi64x(static_cast<long long>(word)); };
        const __m128i words
            = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lasts[0] - 8)),
                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lasts[1] - 8)));
        const __m128i t = _mm_xor_si128(words, _mm_set1_epi8('0'));
        const __m128i field = FieldMasks.load(lengths[0], lengths[1]);
        const __m128i pointByte = both(layout.pointByte);
        const __m128i digit = _mm_cmpeq_epi8(_mm_subs_epu8(t, _mm_set1_epi8(9)), _mm_setzero_si128());
        const __m128i point = _mm_cmpeq_epi8(t, _mm_set1_epi8('.' ^ '0'));
        const __m128i good
            = _mm_or_si128(_mm_andnot_si128(pointByte, digit), _mm_and_si128(pointByte, point));
        // Every byte of the field good, and the digit below the point in the field (so
        // the point too): a byte below the field would count for the point otherwise.
        const __m128i needed = _mm_or_si128(field, both(layout.digitBelow));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(good, field), needed)) != 0xFFFF)
            return false;
        const __m128i inField = _mm_and_si128(t, field);
        const __m128i digits = _mm_or_si128(_mm_and_si128(inField, both(layout.above)),
                                            _mm_slli_epi64(_mm_and_si128(inField, both(layout.below)), 8));
        // Byte 2i is the more significant digit of each 16-bit pair.
        const __m128i pairs
            = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(digits, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                            _mm_srli_epi16(digits, 8));
        const __m128i quadruples = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064)); // 100, 1
        const __m128i wholes = _mm_madd_epi16(_mm_packs_epi32(quadruples, quadruples),
                                              _mm_set1_epi32(0x00012710)); // 10000, 1
        _mm_storeu_pd(out, _mm_div_pd(_mm_cvtepi32_pd(wholes), _mm_set1_pd(layout.divisor)));
        return true;
    }
};

using LineGroup = PairedDecimals;
#endif

// Adding: each value is also added to running as soon as it is converted. Group::Width
// lines at a time while their fields share their decimals; a group that does not is
// read field by field, and the decimals of its last field expected next.
template <class Group, bool Adding>
[[gnu::always_inline]] inline PlainLineRun readLines(const char* first, const char* limit, double* out,
                                                     std::size_t count, Group& group, CycleFigures& running)
{
    PlainLineRun run;
    LineFeedWalk feeds(first, limit);
    if constexpr (Group::Width > 1) {
        constexpr std::size_t Width = Group::Width;
        while (count - run.fields >= Width) {
            const char* lineFeeds[Width] = {};
            bool whole = feeds.template take<Width>(lineFeeds); // Width line feeds found
            if (!whole) {
                whole = true;
                forEach<Width>(
                    [&](std::size_t k) { whole = whole && (lineFeeds[k] = feeds.next()) != nullptr; });
            }
            double* const to = out + run.fields;
            if (whole) {
                const char* lasts[Width];
                std::size_t lengths[Width];
                std::size_t reach = 0; // below 8 when every length is 1 to 8
                forEach<Width>([&](std::size_t k) {
                    lasts[k] = fieldEnd(lineFeeds[k]);
                    lengths[k] = static_cast<std::size_t>(lasts[k] - (k == 0 ? first : lineFeeds[k - 1] + 1));
                    reach |= lengths[k] - 1;
                });
                if (reach < 8 && group.read(lasts, lengths, to)) {
                    if constexpr (Adding)
                        forEach<Width>([&](std::size_t k) { running.add(to[k]); });
                    run.fields += Width;
                    run.lastEnd = lasts[Width - 1];
                    first = lineFeeds[Width - 1] + 1;
                    continue;
                }
            }
            for (std::size_t k = 0; k < Width; ++k) {
                if (lineFeeds[k] == nullptr)
                    return run;
                const char* const last = fieldEnd(lineFeeds[k]);
                if (!readLine(first, last, to[k]))
                    return run;
                if constexpr (Adding)
                    running.add(to[k]);
                ++run.fields;
                run.lastEnd = last;
                group.layout = DecimalLayout::of(vectorDecimals(first, last));
                first = lineFeeds[k] + 1;
            }
        }
    }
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
template <class Group>
[[gnu::always_inline]] inline PlainLineRun readRun(const char* first, const char* limit, double* out,
                                                   std::size_t count, int decimals, CycleFigures* figures)
{
    Group group{DecimalLayout::of(decimals)};
    PlainLineRun run;
    if (figures == nullptr) {
        CycleFigures unused;
        run = readLines<Group, false>(first, limit, out, count, group, unused);
    } else {
        CycleFigures running = *figures;
        run = readLines<Group, true>(first, limit, out, count, group, running);
        *figures = running;
    }
    run.decimals = group.layout.decimals;
    return run;
}

} // namespace

PlainLineRun ReadPlainLineRun(const char* first, const char* limit, double* out, std::size_t count,
                              int decimals, CycleFigures* figures)
{
    return readRun<LineGroup>(first, limit, out, count, decimals, figures);
}

} // namespace korvel
