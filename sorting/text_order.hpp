#pragma once
// The alphabetic comparison, inline, so that the passes of the sort compare
// without a call. Each order below answers with the sign of compare_text.
#include <bit>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "table/cell_words.hpp"
#include "table/column_table.hpp"

// What the comparison of the bytes as they are answers where the first
// bytes that differ are one letter in its two cases: only a comparison that
// folds every byte can tell the order then.
inline constexpr int CASE_FIRST = INT_MIN;

namespace text_order_detail {

// Fold by hand, not with tolower(): tolower() depends on the locale and
// would fold bytes above 0x7F too. Bytes are taken as signed on purpose,
// whatever the signedness of char here: 0x80 and up order before every ASCII
// byte, as they always have in these reports.
constexpr int folded(char c)
{
    const int value = static_cast<signed char>(c);  // NOLINT(bugprone-signed-char-misuse,cert-str34-c)
    return value >= 'A' && value <= 'Z' ? value + ('a' - 'A') : value;
}

// The answer at the first place where the texts differ once folded, or
// where `a` ends: where either ends, the shorter one orders first, even
// before a byte from 0x80 up.
inline int order_at(char a, char b)
{
    if (a == '\0' || b == '\0')
        return a == b ? 0 : a == '\0' ? -1 : 1;
    return folded(a) - folded(b);
}

#if defined(__SSE2__)

// Two 16-byte halves that overlap in the middle cover a cell, and one mask
// of a bit a byte covers both: the lowest bit is where a byte-at-a-time loop
// would stop. Nothing outside the cells is read, and nothing after the stop
// counts.
constexpr int HALF = 16;
constexpr int SECOND = CELL_SIZE - HALF;
static_assert(SECOND > 0 && SECOND <= HALF && CELL_SIZE <= 32);

// Every byte's folded value, looked up where the texts differ instead of
// worked out there: a table of 512 bytes costs nothing where the data has
// room, which only the DOS build lacks, and that one has no SSE2. The end
// of a text is below every byte, as order_at has it, so that no test of
// the ends is needed where a text stops.
struct FoldedBytes {
    short values[256];
};

constexpr short TEXT_END = -512;

constexpr FoldedBytes folded_bytes()
{
    FoldedBytes table{};
    table.values[0] = TEXT_END;
    for (int byte = 1; byte < 256; ++byte)
        table.values[byte] = static_cast<short>(folded(static_cast<char>(byte)));
    return table;
}

inline constexpr FoldedBytes FOLDED_BYTES = folded_bytes();

// The bytes of `x` and `y` that differ, or where `x` holds zero, a bit
// each: where the bytes agree the lesser of 0xFF and `x`'s byte is that
// byte, and where they differ it is zero.
inline unsigned stops_in(__m128i x, __m128i y)
{
    const __m128i kept = _mm_min_epu8(_mm_cmpeq_epi8(x, y), x);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(kept, _mm_setzero_si128())));
}

// The bytes where `x` and `y` differ once folded, or where `x` holds zero:
// with the bit 0x20 set in the lanes where `x` holds a letter of either
// case, the two agree exactly where `y` holds the same letter in either
// case, or the same byte. Adding 5 to a lane with that bit set takes 'a' to
// 'z', and only them, to the signed bytes above 0x65: the rest of the lanes
// from 0x7B up wrap to the negative ones or to the few below 5.
inline unsigned folded_stops_in(__m128i x, __m128i y)
{
    const __m128i case_bit = _mm_set1_epi8('a' - 'A');
    const __m128i shifted = _mm_add_epi8(_mm_or_si128(x, case_bit), _mm_set1_epi8(0x7F - 'z'));
    const __m128i letters = _mm_cmpgt_epi8(shifted, _mm_set1_epi8(0x7F - 'z' + 'a' - 1));
    const __m128i fold = _mm_and_si128(letters, case_bit);
    return stops_in(_mm_or_si128(x, fold), _mm_or_si128(y, fold));
}

// Compares the cells' halves, the second only where the first has no stop:
// short keys end in the first. Unless FOLDED, bytes that differ only in the
// case of a letter stop the comparison too, with CASE_FIRST.
template <bool FOLDED> int compare_halves(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE])
{
    const auto stops_of = [](__m128i x, __m128i y) { return FOLDED ? folded_stops_in(x, y) : stops_in(x, y); };
    unsigned stops = stops_of(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)), _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    if (stops == 0) {
        stops = stops_of(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + SECOND)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + SECOND)))
            << SECOND;
    }
    if (stops == 0)
        return 0;
    const int i = std::countr_zero(stops);
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    const int order = FOLDED_BYTES.values[x] - FOLDED_BYTES.values[y];
    // Bytes equal once folded stop the plain comparison only where they
    // are one letter in two cases, or where both texts end.
    return FOLDED || order != 0 || x == 0 ? order : CASE_FIRST;
}

#else

// A word of the texts is looked at as lanes of one byte each. Every step
// below keeps each lane's result within its own byte, carrying into no
// other, unless it says otherwise.
constexpr MachineWord LANES = ~MachineWord{0} / 0xFF;  // 0x01 in every lane
constexpr MachineWord TOPS = LANES * 0x80;
constexpr MachineWord LOW_BITS = LANES * 0x7F;
constexpr int WORD = sizeof(MachineWord);

// Marks the first lane of `word`, in the text's order, that holds zero: its
// top bit is set, and no lane before it has a bit set; lanes after it may
// have. With no zero lane, no bit is set. Subtracting 1 from every lane
// borrows out of a zero lane into the next more significant one, which
// comes after it where the first byte is the least significant; where it is
// the most significant, the exact test is needed.
inline MachineWord zero_lanes(MachineWord word)
{
    if constexpr (std::endian::native == std::endian::big)
        return ~(((word & LOW_BITS) + LOW_BITS) | word) & TOPS;
    else
        return (word - LANES) & ~word & TOPS;
}

// The bit 0x20 in every lane of `word` that holds a letter of either case,
// which is all that such a lane may differ in from an equal one. With the
// bits 0x80 and 0x20 set every lane is 0xA0 or more, so taking 0x61 or 0x7B
// from each borrows from no other: the first sets the top bit of the lanes
// from 'a' | 0x80 up, the second of those past 'z' | 0x80, and the lanes of
// `word` from 0x80 up, which hold no letter, are left out. Inline wherever
// it is used: -Os would make a call of it, dearer than its work.
[[gnu::always_inline]] inline MachineWord letter_case_bits(MachineWord word)
{
    const MachineWord raised = word | (LANES * 0xA0);
    const MachineWord from_a = raised - LANES * 'a';
    const MachineWord past_z = raised - LANES * ('z' + 1);
    return (from_a & ~(past_z | word) & TOPS) >> 2;
}

// The place, 0 to WORD - 1 in the text, of the first lane of `marks` that
// has any bit set.
inline int first_lane(MachineWord marks)
{
    if constexpr (std::endian::native == std::endian::big)
        return std::countl_zero(marks) / 8;
    else
        return std::countr_zero(marks) / 8;
}

// The words of a cell: the last one ends at the end of the cell, where the
// one before it has already covered the bytes it repeats, so nothing outside
// the cells is read.
constexpr int WORDS = (CELL_SIZE + WORD - 1) / WORD;
constexpr int LAST = CELL_SIZE - WORD;
static_assert(LAST > 0);

constexpr int word_start(int word) { return word * WORD < LAST ? word * WORD : LAST; }

// Compares the cells' words at `at`. The first lane where the words differ,
// or where `a` ends, is where a byte-at-a-time loop would stop, and the
// answer, which goes to `order`, is its answer there; nothing after that
// lane counts, so the bytes after either text's end never do. Returns
// whether it stops there. Unless FOLDED, lanes that differ only in the case
// of a letter stop the comparison too, with CASE_FIRST.
template <bool FOLDED>
[[gnu::always_inline]] inline bool word_stops(
    const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE], int at, int& order)
{
    // `b`'s word is read last, where it is used: the 386 then has a
    // register for every value and spills none.
    const auto x = load_word<MachineWord>(a + at);
    MachineWord kept = ~MachineWord{0};
    if constexpr (FOLDED)
        kept = ~letter_case_bits(x);
    const MachineWord stops = ((x ^ load_word<MachineWord>(b + at)) & kept) | zero_lanes(x);
    if (stops == 0)
        return false;
    const int i = at + first_lane(stops);
    order = order_at(a[i], b[i]);
    if (!FOLDED && order == 0 && a[i] != '\0')
        order = CASE_FIRST;
    return true;
}

// Compares the cells a word at a time; cells without a terminator that
// agree in every byte are equal.
//
// The words are unrolled, each at its own fixed place: a loop's count and
// test of the end cost a fifth of the plain comparison of a word.
template <bool FOLDED>
[[gnu::always_inline]] inline int compare_words(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE])
{
    int order = 0;
#pragma GCC unroll 8
    for (int word = 0; word < WORDS; ++word) {
        if (word_stops<FOLDED>(a, b, word_start(word), order))
            return order;
    }
    return 0;
}

// Kept out of line, so that the plain comparison needs no more registers
// than its own few: on the 386 more would spill in every word.
[[gnu::noinline]] inline int compare_folded(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE])
{
#if __STDC_HOSTED__
    return compare_words<true>(a, b);
#else
    // A loop over the words but the last, which ends at the cell's end:
    // ZEPHRIN.COM has no room for the words unrolled twice, and the folded
    // comparison is the rarer.
    int order = 0;
    for (int at = 0; at < LAST; at += WORD) {
        if (word_stops<true>(a, b, at, order))
            return order;
    }
    return word_stops<true>(a, b, LAST, order) ? order : 0;
#endif
}

#endif

}  // namespace text_order_detail

// What compare_text answers for `a` and `b`, or CASE_FIRST where they
// first differ in the case of a letter; cheaper than folded_text_order.
inline int unfolded_text_order(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE])
{
#if defined(__SSE2__)
    return text_order_detail::compare_halves<false>(a, b);
#else
    return text_order_detail::compare_words<false>(a, b);
#endif
}

// What compare_text answers for `a` and `b`, folding every byte.
inline int folded_text_order(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE])
{
#if defined(__SSE2__)
    return text_order_detail::compare_halves<true>(a, b);
#else
    return text_order_detail::compare_folded(a, b);
#endif
}

// What compare_text answers for `a` and `b`. Most neighbouring keys share
// their case where they share a beginning, so the bytes are compared as
// they are first.
inline int text_order(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE])
{
    const int order = unfolded_text_order(a, b);
    return order != CASE_FIRST ? order : folded_text_order(a, b);
}
