#pragma once
// What the conversion of a number's text and the comparison of two numeric
// cells both read a number with: one look at its text, which gives its first
// digits, their power of ten and whether more digits follow.
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "table/cell_words.hpp"
#include "table/column_table.hpp"

namespace decimal {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A power of ten beyond this settles overflow or underflow already.
inline constexpr long EXPONENT_CAP = 1000000;

// What one look at a number's text gives. `digits` holds the values of its
// first eight significant digits, one a byte, the first in the lowest byte,
// padded with zeros; they write a number n with 10^7 <= n < 10^8, or n = 0
// for a zero. The value lies in [n, n + 1) units of 10^(order - 8), exactly
// n units unless `dropped`, which is set when digits that may not all be
// zeros follow the kept ones: `order` is the power of ten just above the
// value. `mantissa` is null when the text holds no number.
struct DecimalScan {
    std::uint64_t digits;
    long order;
    bool negative;
    bool dropped;
    const char* mantissa;
};

inline constexpr int KEPT_DIGITS = 8;

// The orders whose values the comparison of two cells can order from their scans
// alone: 10^-307 to 10^308, where doubles are normal and finite.
inline constexpr long LOWEST_ORDER = -306;  // m of 10^-307
inline constexpr long HIGHEST_ORDER = 308;  // m of 10^308

inline bool in_safe_range(const DecimalScan& scan) { return scan.order >= LOWEST_ORDER && scan.order <= HIGHEST_ORDER; }

inline constexpr std::uint64_t BYTES = 0x0101010101010101U;
inline constexpr std::uint64_t ZEROS = '0' * BYTES;

// The general scan reads whole words wherever the text leads it, so it works
// on a copy of the text with zeros after it, never on the text itself:
// WINDOW_TEXT characters of text, and room for the words read past them.
inline constexpr int WORD = 8;
inline constexpr int WINDOW_TEXT = 32;
inline constexpr int WINDOW = WINDOW_TEXT + 2 * WORD;
static_assert(CELL_SIZE <= WINDOW_TEXT);

// The eight bytes at `p` as digit values (each byte xor '0'), the first in
// the lowest byte.
inline std::uint64_t word_values(const char* p)
{
    std::uint64_t word = load_word<std::uint64_t>(p);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t reversed = 0;
        for (int i = 0; i < WORD; ++i, word >>= 8)
            reversed = (reversed << 8) | (word & 0xFF);
        word = reversed;
    }
    return word ^ ZEROS;
}

// The top bit of the first byte of `values` that is no digit, and of some
// bytes after it. A byte is a digit when it is below 10: adding 0x76 sets
// its top bit otherwise. Only a byte that is no digit can carry into the
// next, so the lowest bit set is always right. Where the machine's words
// have 32 bits the halves are taken apart, which loses only such a carry
// and needs no carrying add between them.
inline std::uint64_t non_digits(std::uint64_t values)
{
    if constexpr (sizeof(MachineWord) >= sizeof values) {
        return ((values + 0x76 * BYTES) | values) & (0x80 * BYTES);
    } else {
        constexpr auto HALF_BYTES = static_cast<std::uint32_t>(BYTES);
        const auto half = [](std::uint32_t v) { return ((v + 0x76 * HALF_BYTES) | v) & (0x80 * HALF_BYTES); };
        return std::uint64_t{half(static_cast<std::uint32_t>(values >> 32))} << 32
            | half(static_cast<std::uint32_t>(values));
    }
}

// How many bytes of `values` are digits before the first that is not.
inline int digit_run(std::uint64_t values)
{
    const std::uint64_t others = non_digits(values);
    return others == 0 ? WORD : trailing_zero_bits(others) / 8;
}

// The eight-digit number that the digit values of `v` write, the first the
// most significant: neighbouring digits, pairs and quads are joined, each
// sum within its own lane.
inline std::uint32_t eight_digits(std::uint64_t v)
{
    v = ((v * 10) + (v >> 8)) & 0x00FF00FF00FF00FFU;
    v = ((v * 100) + (v >> 16)) & 0x0000FFFF0000FFFFU;
    return static_cast<std::uint32_t>((v * 10000) + (v >> 32));
}

// The bytes of a word below byte `count` (0 to 7).
inline std::uint64_t low_bytes(int count) { return (std::uint64_t{1} << (8 * count)) - 1; }

// Where the unsigned number of `text` begins, after white space and a sign,
// or null when the text does not begin with a number.
inline const char* mantissa_of(const char* text, bool& negative)
{
    const char* p = text;
    while (is_white_space(*p))
        ++p;
    negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if (!is_digit(*p) && !(*p == '.' && is_digit(p[1])))
        return nullptr;
    return p;
}

// Passes over leading zeros and a point among them, which change nothing but
// where the significant digits start.
inline const char* skip_leading_zeros(const char* p, const char*& point)
{
    while (*p == '0')
        ++p;
    if (*p == '.') {
        point = p++;
        while (*p == '0')
            ++p;
    }
    return p;
}

// The exponent at `p`, as read_exponent reads it; most have a digit or two.
[[gnu::always_inline]] inline long exponent_at(const char* p)
{
    const char letter = static_cast<char>(*p | 0x20);
    if (letter != 'e' && letter != 'd')
        return 0;
    const char* q = p + 1;
    const bool negative = *q == '-';
    if (*q == '+' || *q == '-')
        ++q;
    if (is_digit(q[0]) && is_digit(q[1]) && !is_digit(q[2])) {
        const long exponent = (q[0] - '0') * 10 + (q[1] - '0');
        return negative ? -exponent : exponent;
    }
    // Past the cap the value is out of range whatever digits follow. A
    // loop rather than a call to read_exponent, which costs the comparison
    // that reads exponents in place fewer instructions.
    auto digit = static_cast<unsigned>(static_cast<unsigned char>(*q)) - '0';
    long exponent = 0;
    for (; digit < 10; digit = static_cast<unsigned>(static_cast<unsigned char>(*++q)) - '0') {
        if (exponent < EXPONENT_CAP)
            exponent = exponent * 10 + static_cast<long>(digit);
    }
    return negative ? -exponent : exponent;
}

// The exponent at `p` when it has the shape most exponents have, a letter, a
// sign and two digits, or 0 with `found` false for any other text. It reads
// four bytes at `p` and a fifth only once those four are no terminator, so it
// stays within any zero-terminated text that has room for four bytes at `p`.
[[gnu::always_inline]] inline long short_exponent_at(const char* p, bool& found)
{
    std::uint32_t word = load_word<std::uint32_t>(p);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap32(word);
    // The letter in either case, E or D, is D once the case bit and the bit
    // that tells E from D are cleared; + and - then differ by 0x200 in the
    // word, and - alone has the bit 0x400.
    constexpr std::uint32_t E_PLUS = ('+' << 8) | 'D';
    constexpr std::uint32_t MINUS_BIT = 0x400;
    const std::uint32_t head = word & 0xFFDEU;
    const std::uint32_t digits = (word >> 16) ^ 0x3030U;
    found = ((head - E_PLUS) & ~0x200U) == 0 && (((digits + 0x7676U) | digits) & 0x8080U) == 0
        && static_cast<unsigned char>(p[4] - '0') > 9;
    if (!found)
        return 0;
    // One multiplication puts ten times the first digit plus the second in
    // the second byte; at most 99, it carries into no other.
    const std::uint32_t exponent = ((digits * 0xA01U) >> 8) & 0xFFU;
    return (word & MINUS_BIT) != 0 ? -static_cast<long>(exponent) : static_cast<long>(exponent);
}

// Reads the number at `text` when it has the shape long numbers most often
// have, a sign or none, one digit from 1 to 9, a point and at most 23 more
// digits, and a power of ten that keeps the value well inside the range of
// doubles. Then only the end of the fraction is left to find, in at most
// three words, all within the CELL_SIZE bytes at `text`: with a sign and
// the point, the third ends 27 bytes in. Digits past the eighth are taken
// as dropped without looking at them, which only sends a few more close
// pairs to the full conversion. Returns false for any other text.
[[gnu::always_inline]] inline bool scan_scientific(const char* text, DecimalScan& scan)
{
    static_assert(CELL_SIZE >= 1 + 2 + 3 * WORD);
    const char* p = text;
    const bool negative = *p == '-';
    p += *p == '-' || *p == '+' ? 1 : 0;
    if (*p < '1' || *p > '9' || p[1] != '.')
        return false;
    // The first digit and the first seven of the fraction are the kept ones.
    const std::uint64_t more = word_values(p + 2);
    std::uint64_t values = static_cast<unsigned>(*p - '0') | (more << 8);
    std::uint64_t others = non_digits(more);
    const char* end = p + 2;
    if (others != 0) {
        // The bytes up to the lowest set bit of `others` are the kept digits
        // and the top bit of the one after them, which is a zero.
        const std::uint64_t last = others & (0 - others);
        values &= (last << 1) - 1;
        scan.dropped = false;
    } else {
        scan.dropped = true;
        end += WORD;
        others = non_digits(word_values(end));
        if (others == 0) {
            end += WORD;
            others = non_digits(word_values(end));
            if (others == 0)
                return false;
        }
    }
    end += trailing_zero_bits(others) / 8;
    scan.digits = values;
    bool found = false;
    scan.order = 1 + short_exponent_at(end, found);
    // Two digits of exponent keep the value in range; the comparison of
    // these scans counts on that.
    if (!found) {
        scan.order = 1 + exponent_at(end);
        if (!in_safe_range(scan))
            return false;
    }
    scan.negative = negative;
    scan.mantissa = p;
    return true;
}

// One bit a byte of the cell `text`, the first byte in the lowest bit, set
// where the byte is no digit, and set in the bits past the cell's end. The
// last word overlaps the one before it, which covers the bytes it repeats.
// Read a word at a time, a digit just after a byte from 0x80 up may be
// marked too; it follows a byte that is marked rightly, so it is never the
// first mark after a digit, the only one looked at.
[[gnu::always_inline]] inline std::uint32_t non_digit_bits(const char* text)
{
    constexpr int LAST = CELL_SIZE - WORD;
    static_assert(LAST > 2 * WORD && LAST < 3 * WORD && CELL_SIZE < 32);
#if defined(__SSE2__)
    // Two 16-byte halves that overlap in the middle. Adding 0x80 - '0' takes
    // the digits to the ten lowest signed bytes, -128 to -119, and every
    // other byte above them. The bits past the cell's end are those that no
    // digit sets.
    const auto digits_in = [](const char* p) {
        const __m128i shifted
            = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8(0x80 - '0'));
        const __m128i digits = _mm_cmplt_epi8(shifted, _mm_set1_epi8(-128 + 10));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(digits));
    };
    constexpr int SECOND = CELL_SIZE - 16;
    return ~(digits_in(text) | (digits_in(text + SECOND) << SECOND));
#else
    // Gathers the top bit of every byte into the top byte, the first byte's
    // lowest.
    const auto gather
        = [](std::uint64_t marks) { return static_cast<std::uint32_t>(((marks >> 7) * 0x0102040810204080U) >> 56); };
    std::uint32_t bits = ~std::uint32_t{0} << CELL_SIZE;
    bits |= gather(non_digits(word_values(text)));
    bits |= gather(non_digits(word_values(text + WORD))) << WORD;
    bits |= gather(non_digits(word_values(text + 2 * WORD))) << (2 * WORD);
    bits |= gather(non_digits(word_values(text + LAST))) << LAST;
    return bits;
#endif
}

#if defined(__SSE2__)
// One bit a byte of the cells `a` and `b`, the first byte in the lowest bit,
// set where they differ; the bits past the cells' end are clear.
[[gnu::always_inline]] inline std::uint32_t differing_bits(const char* a, const char* b)
{
    const auto same_in = [](const char* p, const char* q) {
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)))));
    };
    constexpr int SECOND = CELL_SIZE - 16;
    return ~(same_in(a, b) | (same_in(a + SECOND, b + SECOND) << SECOND)) & ~(~std::uint32_t{0} << CELL_SIZE);
}
#endif

// Reads the number of the cell `text` in place when it begins with a sign or
// none and a digit from 1 to 9, and has no exponent or one of a letter, a
// sign and two digits: plain decimals and integers of any length the cell
// holds, with the order and the kept digits that scan_decimal gives them.
// Digits past the kept ones are taken as dropped without looking at them,
// which only sends a few more close pairs to the full conversion. Nothing
// outside the CELL_SIZE bytes at `text` is read. Returns false for any
// other text, and for a number that runs to the cell's end.
[[gnu::always_inline]] inline bool scan_plain(const char* text, DecimalScan& scan)
{
    const bool negative = *text == '-';
    const int first = *text == '-' || *text == '+' ? 1 : 0;
    if (text[first] < '1' || text[first] > '9')
        return false;
    const std::uint32_t others = non_digit_bits(text);
    int end = std::countr_zero(others >> first) + first;
    if (end >= CELL_SIZE)
        return false;
    const int units_end = end;
    std::uint64_t values = word_values(text + first);
    int digits = end - first;
    if (text[end] == '.') {
        ++end;
        end += std::countr_zero(others >> end);
        if (end >= CELL_SIZE)
            return false;
        if (digits < KEPT_DIGITS) {
            // The bytes from the point on come from one character further.
            const std::uint64_t before = low_bytes(digits);
            values = (values & before) | (word_values(text + first + 1) & ~before);
        }
        digits = end - first - 1;
    }
    if (digits < KEPT_DIGITS)
        values &= low_bytes(digits);
    scan.dropped = digits > KEPT_DIGITS;
    long exponent = 0;
    const char letter = static_cast<char>(text[end] | 0x20);
    if (letter == 'e' || letter == 'd') {
        // The exponent's four bytes and the one after them.
        if (end + 5 > CELL_SIZE)
            return false;
        bool found = false;
        exponent = short_exponent_at(text + end, found);
        if (!found)
            return false;
    }
    scan.digits = values;
    scan.order = units_end - first + exponent;
    scan.negative = negative;
    scan.mantissa = text + first;
    return true;
}

// Reads the number of the cell `text` when it is short: a sign or none, then
// digits and at most one point that end within the word after the sign,
// seven digits at most, and no exponent or one of a letter, a sign or none
// and one or two digits. Such a number's digits are all kept, none dropped.
// Zeros before the first significant digit, a point before or after the
// digits and any text after the number are read as scan_decimal reads them;
// a text that holds no number gives the scan of a zero. Nothing past the
// 13th byte of the cell is read. Returns false for any other text, and for
// one that begins with white space, which may come before a number.
[[gnu::always_inline]] inline bool scan_short(const char* text, DecimalScan& scan)
{
    if (static_cast<unsigned char>(text[0]) <= ' ')
        return false;
    const int first = text[0] == '-' || text[0] == '+' ? 1 : 0;
    std::uint64_t values = word_values(text + first);
    const int units = trailing_zero_bits(non_digits(values)) / 8;
    if (units == WORD)
        return false;
    int digits = units;
    int end = units;
    if (text[first + units] == '.') {
        // The bytes after the point move one down over it. The byte that
        // comes in at the top is a zero, which counts as a digit: a fraction
        // that reaches it is not known to end within the word.
        const std::uint64_t before = low_bytes(units);
        values = (values & before) | ((values >> 8) & ~before);
        digits = trailing_zero_bits(non_digits(values)) / 8;
        if (digits == WORD)
            return false;
        end = digits + 1;
    }
    values &= low_bytes(digits);
    scan.negative = text[0] == '-';
    scan.dropped = false;
    scan.mantissa = text + first;
    if (values == 0) {
        scan.digits = 0;
        return true;
    }
    // Zeros before the first significant digit lower the order, as digit
    // values they are zero bytes.
    const int zeros = trailing_zero_bits(values) / 8;
    scan.digits = values >> (8 * zeros);
    long exponent = 0;
    const char* after = text + first + end;
    const char letter = static_cast<char>(*after | 0x20);
    if (letter == 'e' || letter == 'd') {
        const char* q = after + 1;
        const bool negative = *q == '-';
        q += *q == '-' || *q == '+' ? 1 : 0;
        // No digit after the letter and sign: the letter is not the number's.
        if (is_digit(q[0])) {
            exponent = q[0] - '0';
            if (is_digit(q[1])) {
                if (is_digit(q[2]))
                    return false;
                exponent = exponent * 10 + (q[1] - '0');
            }
        }
        exponent = negative ? -exponent : exponent;
    }
    scan.order = units - zeros + exponent;
    return true;
}

// Where the first byte from `from` on that is no digit stands in the cell
// `text`, or CELL_SIZE when there is none: four bytes at a time, as
// non_digits tells them apart, then one at a time at the cell's end. Only
// where words have 32 bits; elsewhere the bits of the cell cost less.
[[maybe_unused, gnu::always_inline]] inline int digits_end(const char* text, int from)
{
    int at = from;
    for (; at <= CELL_SIZE - 4; at += 4) {
        auto values = load_word<std::uint32_t>(text + at);
        if constexpr (std::endian::native == std::endian::big)
            values = __builtin_bswap32(values);
        values ^= static_cast<std::uint32_t>(ZEROS);
        const std::uint32_t others = ((values + 0x76767676U) | values) & 0x80808080U;
        if (others != 0)
            return at + __builtin_ctz(others) / 8;
    }
    while (at < CELL_SIZE && is_digit(text[at]))
        ++at;
    return at;
}

// Passes over the bytes `c` of `text` from `at`, four at a time while a
// word of four ends at `last` or before: where the first other byte stands,
// or where the next word would not end by `last`. Where words have 32 bits
// that costs less than a byte at a time for runs of blanks or zeros.
[[maybe_unused, gnu::always_inline]] inline int past_bytes(const char* text, int at, int last, char c)
{
    const std::uint32_t word = static_cast<unsigned char>(c) * 0x01010101U;
    for (; at + 4 <= last; at += 4) {
        const std::uint32_t others = load_word<std::uint32_t>(text + at) ^ word;
        if (others != 0)
            return at
                + (std::endian::native == std::endian::little ? std::countr_zero(others) : std::countl_zero(others))
                / 8;
    }
    return at;
}

// Reads the number of the cell `text` where it stands, in any shape the
// format allows: white space, a sign, zeros and a point before the first
// significant digit, a point after it or none, an exponent of any letter
// with or without a sign, and any text after the number. The scan is the one
// scan_decimal gives, but for digits past the kept ones, which are taken as
// dropped without looking at them: that only sends a few more close pairs to
// the full conversion. A text with no significant digit gives the scan of a
// zero, whatever follows: a zero, and a text that holds no number, are both
// worth 0. The order is the scan's: k digits before a point or without one
// put the value in [10^(k - 1), 10^k), and z zeros after a point before the
// first significant digit in [10^(-z - 1), 10^-z); an exponent moves both
// bounds alike. Nothing outside the CELL_SIZE bytes at `text` is read;
// returns false when the first significant digit stands too far in for the
// two words read from it.
[[gnu::always_inline]] inline bool scan_in_cell(const char* text, DecimalScan& scan)
{
    // The kept digits are read in two words, the second one byte further,
    // which splices out a point among them.
    constexpr int LAST_START = CELL_SIZE - WORD - 1;
    int at = 0;
    if (static_cast<unsigned char>(text[0]) <= ' ') {
#if defined(__SSE2__)
        // The white space of the first 16 bytes at once: blanks, and the
        // bytes that adding 0x80 - '\t' takes to the five lowest signed
        // values. Past them, one byte at a time.
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i controls
            = _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(0x80 - '\t')), _mm_set1_epi8(-128 + 5));
        const __m128i white = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), controls);
        at = std::countr_zero(static_cast<std::uint32_t>(~_mm_movemask_epi8(white)));
        if (at == 16)
#else
        // Where words have 32 bits, the blanks that line a column up are
        // passed over four at a time first.
        if constexpr (sizeof(MachineWord) < sizeof(std::uint64_t))
            at = past_bytes(text, at, LAST_START, ' ');
#endif
            while (is_white_space(text[at])) {
                if (++at > LAST_START)
                    return false;
            }
    }
    scan.negative = text[at] == '-';
    at += text[at] == '-' || text[at] == '+' ? 1 : 0;
    if (at > LAST_START)
        return false;
    if constexpr (sizeof(MachineWord) < sizeof(std::uint64_t))
        at = past_bytes(text, at, LAST_START, '0');
    while (text[at] == '0') {
        if (++at > LAST_START)
            return false;
    }
    // With a point before the first significant digit, the value is below
    // 10^-z when z zeros follow the point.
    int order = 0;
    const bool leading_point = text[at] == '.';
    if (leading_point) {
        const int point = at;
        do {
            if (++at > LAST_START)
                return false;
        } while (text[at] == '0');
        order = point + 1 - at;
    }
    // The bits past the cell's end are set, so every count stops within it.
    // Where words have 32 bits, each run is found from where it starts.
    [[maybe_unused]] std::uint32_t others = 0;
    if constexpr (sizeof(MachineWord) >= sizeof(std::uint64_t))
        others = non_digit_bits(text);
    const auto digits_from = [&](int from) {
        if constexpr (sizeof(MachineWord) >= sizeof(std::uint64_t))
            return std::countr_zero(others >> from);
        else
            return digits_end(text, from) - from;
    };
    const int run = digits_from(at);
    int end = at + run;
    int digits = run;
    std::uint64_t values = word_values(text + at);
    if (!leading_point) {
        order = run;
        if (end < CELL_SIZE && text[end] == '.') {
            ++end;
            const int more = digits_from(end);
            end += more;
            if (run < KEPT_DIGITS) {
                // The bytes from the point on come from one character further.
                const std::uint64_t before = low_bytes(run);
                values = (values & before) | (word_values(text + at + 1) & ~before);
            }
            digits += more;
        }
    }
    scan.mantissa = text + at;
    if (digits == 0) {
        scan.digits = 0;
        return true;
    }
    if (digits < KEPT_DIGITS)
        values &= low_bytes(digits);
    scan.digits = values;
    scan.dropped = digits > KEPT_DIGITS;
    // An exponent counts only with a digit after its letter and sign; past
    // the cap the value is out of range whatever digits follow.
    long exponent = 0;
    const char letter = end < CELL_SIZE - 1 ? static_cast<char>(text[end] | 0x20) : '\0';
    if (letter == 'e' || letter == 'd') {
        int q = end + 1;
        const bool negative = text[q] == '-';
        q += text[q] == '-' || text[q] == '+' ? 1 : 0;
        // Most exponents have one digit or two, which the bits count.
        const int exponent_digits = digits_from(q);
        if (exponent_digits == 1) {
            exponent = text[q] - '0';
        } else if (exponent_digits == 2) {
            exponent = (text[q] - '0') * 10 + (text[q + 1] - '0');
        } else {
            for (; q < CELL_SIZE && is_digit(text[q]); ++q) {
                if (exponent < EXPONENT_CAP)
                    exponent = exponent * 10 + (text[q] - '0');
            }
        }
        exponent = negative ? -exponent : exponent;
    }
    scan.order = order + exponent;
    return true;
}

// Reads the number of the text at the start of `window` (zeros fill the rest):
// the point is spliced out of the first word, and the digits past the kept
// ones are only passed over, a word at a time. A cell holds at most 29
// characters, so that is a handful of steps. Inlined into the comparison, its
// record stays in registers.
[[gnu::always_inline]] inline DecimalScan scan_decimal(const char (&window)[WINDOW])
{
    DecimalScan scan{};
    const char* p = window;
    // Most texts begin with a sign or a digit from 1 to 9.
    scan.negative = *p == '-';
    p += *p == '-' || *p == '+' ? 1 : 0;
    const char* point = nullptr;
    if (*p < '1' || *p > '9') {
        p = mantissa_of(window, scan.negative);
        if (p == nullptr)
            return scan;
        scan.mantissa = p;
        p = skip_leading_zeros(p, point);
    }
    scan.mantissa = scan.mantissa != nullptr ? scan.mantissa : p;
    const char* first = p;

    std::uint64_t values = word_values(p);
    int run = digit_run(values);
    const char* end = p + run;
    if (run < WORD && *end == '.' && point == nullptr) {
        // The bytes from the point on come from one character further.
        point = end;
        const std::uint64_t before = low_bytes(run);
        values = (values & before) | (word_values(p + 1) & ~before);
        run = digit_run(values);
        end = p + run + 1;
    }
    if (run < KEPT_DIGITS) {
        values &= low_bytes(run);
    } else {
        std::uint64_t rest = 0;
        for (;;) {
            const std::uint64_t more = word_values(end);
            const std::uint64_t others = non_digits(more);
            if (others == 0) {
                rest |= more;
                end += WORD;
                continue;
            }
            const int more_run = trailing_zero_bits(others) / 8;
            rest |= more & low_bytes(more_run);
            end += more_run;
            if (*end != '.' || point != nullptr)
                break;
            point = end++;
        }
        scan.dropped = rest != 0;
    }
    scan.digits = values;
    // The value is below 10^k when k digits stand before the point, and
    // below 10^-z when z zeros follow it before the first significant digit.
    const char* units_end = point != nullptr ? point : end;
    scan.order = (units_end - first) + (units_end < first ? 1 : 0) + exponent_at(end);
    return scan;
}

// The scan of the text at the start of `window`, zeros filling the rest:
// scan_scientific where the text has its shape, else scan_decimal. One
// copy, out of line, for the paths that are not the sort's common one.
DecimalScan scan_window(const char (&window)[WINDOW]);

// The value of the number that `scan` read, as numeric_value gives it: the
// scan's mantissa points into a text that runs to its terminator.
double value_of(const DecimalScan& scan);

}  // namespace decimal
