#pragma once
// The numeric comparison of the commonest long keys and of short ones,
// inline, so that the passes of the sort compare them without a call; any
// other pair goes on to compare_in_cells or compare_scanned. Why the orders
// of long keys are exact is told in numeric_order.cpp, beside the scans
// that the rest of the pairs take; those of short keys are told here.
#include <bit>
#include <cstdint>

#include "table/cell_words.hpp"
#include "table/column_table.hpp"
#include "table/decimal_scan.hpp"

namespace numeric_order_detail {

using namespace decimal;

// The answer when the scans do not settle it.
constexpr int UNDECIDED = 2;

// Whether `gap`, not zero, the difference of two numbers' first eight digits
// written one a byte with the first in the top byte (as digit values or as
// characters alike), may be that of nA and nA + 1: the last digit grows by
// one, or nines turn to zeros and the digit before them grows, which makes
// the gap the low bytes of 0xF6...F6F7 up to its highest byte set. A few
// other gaps say yes too, which only sends their pairs to the conversion.
[[gnu::always_inline]] inline bool may_be_next(std::uint64_t gap)
{
    constexpr std::uint64_t NEXT_GAPS = 0xF6F6F6F6F6F6F6F7U;
    return gap == (NEXT_GAPS & (~std::uint64_t{0} >> leading_zero_bits(gap)));
}

// The first eight bytes at `p` as one number that orders as the digits they
// write: the first byte in the top one.
[[gnu::always_inline]] inline std::uint64_t in_order_at(const char* p)
{
    const auto word = load_word<std::uint64_t>(p);
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap64(word);
    else
        return word;
}

// The bits of a word below bit `count`.
constexpr std::uint32_t low_bits(int count) { return (std::uint32_t{1} << count) - 1; }

// A number of the two shapes that long keys most often have, read where it
// stands: its first eight digits as in_order_at gives them (the point taken
// out), and its order m as a scan gives it, the value below 10^m and at
// least 10^(m - 1).
struct InPlace {
    std::uint64_t head;
    int order;
    bool negative;
    // Where its digits start, the bytes of its cell that are no digits as
    // non_digit_bits gives them, and whether it was written with a point
    // after the first digit and an exponent.
    int first;
    std::uint32_t others;
    bool scientific;
};

// Reads the exponent whose letter stands at `p`, when it is a letter, a sign
// and two digits and no third, which `two_digits` tells, as the order of a
// number with one digit before its point.
[[gnu::always_inline]] inline bool read_short_exponent(const char* p, bool two_digits, int& order)
{
    // Two digits in the cell after the letter and sign leave room for them.
    if (!two_digits)
        return false;
    auto letter_and_sign = load_word<std::uint16_t>(p);
    if constexpr (std::endian::native == std::endian::big)
        letter_and_sign = __builtin_bswap16(letter_and_sign);
    // As in short_exponent_at: E, e, D and d are D without the bits 0x20 and
    // 0x01, and + and - differ in the bit 0x200 of the word.
    constexpr unsigned E_PLUS = ('+' << 8) | 'D';
    if ((((letter_and_sign & 0xFFDEU) - E_PLUS) & ~0x200U) != 0)
        return false;
    const int exponent = (p[2] - '0') * 10 + (p[3] - '0');
    order = 1 + (p[1] == '-' ? -exponent : exponent);
    return true;
}

// The first eight digits of the number at `mantissa`, a digit, a point and
// seven digits or more, as in_order_at gives them without the point.
[[gnu::always_inline]] inline std::uint64_t scientific_head(const char* mantissa)
{
    return (in_order_at(mantissa) & ~(~std::uint64_t{0} >> 8)) | (in_order_at(mantissa + 2) >> 8);
}

// Reads the number of the cell `text` when it has one of those shapes: a
// sign or none, a digit from 1 to 9, then either seven digits or more, at
// most a point and digits, and no exponent; or a point, seven digits or
// more and an exponent of a letter, a sign and two digits. Nothing outside
// the cell is read. Returns false for any other text.
[[gnu::always_inline]] inline bool read_in_place(const char* text, InPlace& number)
{
    static_assert(1 + 2 + KEPT_DIGITS <= CELL_SIZE);
    const char sign = text[0];
    const int first = sign == '-' || sign == '+' ? 1 : 0;
    if (text[first] < '1' || text[first] > '9')
        return false;
    if constexpr (sizeof(MachineWord) < sizeof(std::uint64_t)) {
        // Where words have 32 bits, the ends of a number are found a word at
        // a time, which costs less than the bits of a whole cell.
        if (text[first + 1] == '.') {
            const int end = digits_end(text, first + 2);
            if (end < first + 2 + KEPT_DIGITS - 1 || end > CELL_SIZE - 5)
                return false;
            const bool two_digits = is_digit(text[end + 2]) && is_digit(text[end + 3]) && !is_digit(text[end + 4]);
            if (!read_short_exponent(text + end, two_digits, number.order))
                return false;
            number.head = scientific_head(text + first);
            number.negative = sign == '-';
            return true;
        }
        int end = digits_end(text, first + 1);
        number.order = end - first;
        if (number.order < KEPT_DIGITS)
            return false;
        if (end < CELL_SIZE && text[end] == '.')
            end = digits_end(text, end + 1);
        if (end >= CELL_SIZE)
            return false;
        const char letter = static_cast<char>(text[end] | 0x20);
        if (letter == 'e' || letter == 'd')
            return false;
        number.head = in_order_at(text + first);
        number.negative = sign == '-';
        return true;
    }
    // The bits past the cell's end are set, so no count meets a zero word;
    // a sign is no digit, so clearing its bit leaves the digits after it.
    const std::uint32_t others = non_digit_bits(text);
    if (text[first + 1] == '.') {
        // Seven digits after the point or more, then the exponent's letter
        // and sign, two digits and no third. Those digits have bits in the
        // cell, so the exponent ends within it.
        const std::uint32_t after_point = others >> (first + 2);
        const int end = __builtin_ctz(after_point) + first + 2;
        if ((after_point & low_bits(KEPT_DIGITS - 1)) != 0
            || !read_short_exponent(text + end, ((others >> end) & 0x1CU) == 0x10U, number.order))
            return false;
        number.head = scientific_head(text + first);
    } else {
        int end = __builtin_ctz(others & ~static_cast<std::uint32_t>(first));
        number.order = end - first;
        if (number.order < KEPT_DIGITS)
            return false;
        if (end < CELL_SIZE && text[end] == '.') {
            ++end;
            end += __builtin_ctz(others >> end);
        }
        if (end >= CELL_SIZE)
            return false;
        const char letter = static_cast<char>(text[end] | 0x20);
        if (letter == 'e' || letter == 'd')
            return false;
        number.head = in_order_at(text + first);
    }
    number.negative = sign == '-';
    number.first = first;
    number.others = others;
    number.scientific = text[first + 1] == '.';
    return true;
}

// Reads the cell `text` as the number `like`, read from the cell `like_text`,
// when the two differ only in digits and neither's first is a zero: every
// other byte of the cells is the same, so is every test that read_in_place
// made of `like_text`, and only the first digits are left to read.
[[gnu::always_inline]] inline bool read_alike(
    const char* text, const char* like_text, const InPlace& like, InPlace& number)
{
#if defined(__SSE2__)
    if (like.scientific || non_digit_bits(text) != like.others || (differing_bits(text, like_text) & like.others) != 0
        || text[like.first] == '0')
        return false;
    number = like;
    number.head = in_order_at(text + like.first);
    return true;
#else
    (void)text;
    (void)like_text;
    (void)like;
    (void)number;
    return false;
#endif
}

// The order of the first eight digits of two numbers of one order, as
// in_order_at gives them, where their gap settles it, or UNDECIDED.
[[gnu::always_inline]] inline int order_of_heads(std::uint64_t a, std::uint64_t b)
{
    if constexpr (sizeof(MachineWord) >= sizeof(std::uint64_t)) {
        if (a == b || may_be_next(a < b ? b - a : a - b))
            return UNDECIDED;
        return a < b ? -1 : 1;
    } else {
        // Where words have 32 bits, four digits at a time. When the first
        // four differ, the gap of all eight is 10^4 times theirs and that of
        // the last four, so at least 2 unless the first four are next ones
        // and the last go from 9999 to 0000.
        const auto a_first = static_cast<std::uint32_t>(a >> 32);
        const auto b_first = static_cast<std::uint32_t>(b >> 32);
        const auto a_last = static_cast<std::uint32_t>(a);
        const auto b_last = static_cast<std::uint32_t>(b);
        const auto may_be_next_four
            = [](std::uint32_t gap) { return gap == (0xF6F6F6F7U & (~std::uint32_t{0} >> __builtin_clz(gap))); };
        if (a_first == b_first) {
            if (a_last == b_last || may_be_next_four(a_last < b_last ? b_last - a_last : a_last - b_last))
                return UNDECIDED;
            return a_last < b_last ? -1 : 1;
        }
        constexpr auto NINES = static_cast<std::uint32_t>(9 * BYTES + ZEROS);
        constexpr auto NOUGHTS = static_cast<std::uint32_t>(ZEROS);
        const bool below = a_first < b_first;
        if (may_be_next_four(below ? b_first - a_first : a_first - b_first)
            && (below ? a_last == NINES && b_last == NOUGHTS : b_last == NINES && a_last == NOUGHTS))
            return UNDECIDED;
        return below ? -1 : 1;
    }
}

// The order of two numbers of one sign read in place, or UNDECIDED; both lie
// far inside the safe range. Of two orders, the number of lower order m is below
// 10^m - 10^(m - 8) unless its eight digits are all nines, and the other at
// least 10^m, which settles it as for scans. Of one order, heads whose n
// differ by 2 or more settle it as the scans' do; heads equal, or of next
// numbers, do not.
[[gnu::always_inline]] inline int order_in_place(const InPlace& a, const InPlace& b)
{
    constexpr std::uint64_t NINES = 0x3939393939393939U;
    int order = 0;
    if (a.order != b.order) {
        if ((a.order < b.order ? a.head : b.head) == NINES)
            return UNDECIDED;
        order = a.order < b.order ? -1 : 1;
    } else {
        order = order_of_heads(a.head, b.head);
        if (order == UNDECIDED)
            return order;
    }
    return a.negative ? -order : order;
}

// Any other pair: most keys are read in place, and most pairs are settled by
// that. Out of line, so that the registers it needs are not saved for the
// pairs settled by their first digits where they stand.
int compare_scanned(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE]);

// The digits of a cell that holds one to eight of them, the first no zero,
// and nothing else: their count and the first eight bytes as in_order_at
// gives them. Such integers are exact doubles, and of two of them the one of
// more digits is the larger, else the one whose digits order after. Nothing
// past the ninth byte of the cell is read.
struct ShortInteger {
    int count;
    std::uint64_t bytes;
};

[[gnu::always_inline]] inline bool read_short_integer(const char* text, ShortInteger& number)
{
    if (static_cast<unsigned char>(text[0] - '1') > 8)
        return false;
#if defined(__SSE2__)
    // The digits are the bytes that adding 0x80 - '0' takes to the ten
    // lowest signed values; the upper half of the register is zeros, no digits.
    const __m128i word = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text));
    const __m128i others = _mm_cmpgt_epi8(_mm_add_epi8(word, _mm_set1_epi8(0x80 - '0')), _mm_set1_epi8(-128 + 9));
    const int count = __builtin_ctz(static_cast<unsigned>(_mm_movemask_epi8(others)));
#else
    const int count = trailing_zero_bits(non_digits(word_values(text))) / 8;
#endif
    if (text[count] != '\0')
        return false;
    number.count = count;
    number.bytes = in_order_at(text);
    return true;
}

// A short scan as one signed word that orders as its value: its order, put
// above zero, in the top byte, then its digits, the first one highest, and
// the sign of the whole. The digits are all kept and the order small, so
// different words are different decimals of at most seven digits, whose
// doubles differ too: two of them lie at least 10^-7 of the larger apart,
// and rounding moves neither by more than 2^-53 of itself, far inside the
// range of normal doubles. Equal words are equal decimals. A zero is the
// word 0, below every positive one and above every negative one. Orders far
// from zero are left to the scans.
[[gnu::always_inline]] inline bool read_short_key(const char* text, std::int64_t& key)
{
    DecimalScan scan{};
    if (!scan_short(text, scan) || scan.order < -63 || scan.order > 63)
        return false;
    if (scan.digits == 0) {
        key = 0;
        return true;
    }
    // The eighth digit is always a zero, so the shift loses none.
    const auto magnitude = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(scan.order + 64) << 56) | (__builtin_bswap64(scan.digits) >> 8));
    key = scan.negative ? -magnitude : magnitude;
    return true;
}

// The order of two short integers.
[[gnu::always_inline]] inline int order_of_short_integers(const ShortInteger& a, const ShortInteger& b)
{
    if (a.count != b.count)
        return a.count < b.count ? -1 : 1;
    // Only the count's bytes are the number's: the rest are shifted out.
    const int unread = 8 * (WORD - a.count);
    const std::uint64_t na = a.bytes >> unread;
    const std::uint64_t nb = b.bytes >> unread;
    return (na > nb) - (na < nb);
}

// Two texts of one shape, read together where the machine has 16-byte
// registers: each with its blanks, its sign and its leading zeros passed
// over, what is left of both must have digits at the same places and the
// same bytes elsewhere up to and with the byte after the number, and it
// must be digits with at most one point among them, 1 to 15 digits in all,
// then a byte that neither continues them nor may begin an exponent. The
// two numbers are then NA 10^-f and NB 10^-f, f the count of digits after
// the point, the same for both, with NA and NB the integers that their
// digits write, below 10^15. Of one sign, they are equal when NA = NB,
// which rounds them to equal doubles. Else they are at least 10^-f apart,
// and the larger below 10^(15 - f); 2^-52 of that is below 10^-f, so by the
// bound in numeric_order.cpp their doubles differ in the order of NA and
// NB, which is that of the digits at the first place where the texts
// differ. A cell holds 29 bytes, so the values lie between 10^-29 and
// 10^29, far inside the normal doubles. A zero, NA = 0, is equal to another
// of its sign and below every other positive number of the shape (above
// every negative one). Anything after the byte that ends the number does
// not change its value and is not looked at. Returns UNDECIDED for any
// other pair, and for signs that differ.
struct OneShape {
    // The text from the first byte that is no leading zero on, and whether
    // it is negative.
    const char* start;
    bool negative;
};

#if defined(__SSE2__)
// Passes over the white space, the sign and the leading zeros of `text`,
// and gives where the rest starts; false when that is past the room for
// its 16 bytes and the one after them.
[[gnu::always_inline]] inline bool one_shape_start(const char* text, OneShape& number)
{
    constexpr int LAST_START = CELL_SIZE - 17;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    // Columns are lined up with blanks: a tab separates cells and a line
    // ends at CR or LF, and a text with other white space before its number
    // is declined, as the bytes after the blanks are no number's. The bits
    // from the 17th on are set in the counts' words, so none is zero, each
    // stops at the 16th byte at most, and a sign after it is in the cell.
    int at = 0;
    const bool white = text[0] == ' ';
    if (white)
        at = __builtin_ctz(~static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))));
    number.negative = text[at] == '-';
    at += text[at] == '-' || text[at] == '+' ? 1 : 0;
    // A number lined up with blanks seldom has zeros before it too.
    if (!white || text[at] == '0') {
        const auto zeros = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('0'))));
        at += __builtin_ctz(~zeros >> at);
    }
    number.start = text + at;
    return at <= LAST_START;
}

// Whether the byte `c`, after a number's digits, may begin an exponent or
// continue the number: with the case bit set, a point, a digit or a D or
// an E, and a slash, which only sends its pair on.
[[gnu::always_inline]] inline bool may_go_on(char c)
{
    const auto folded = static_cast<unsigned char>(c | 0x20);
    return static_cast<unsigned char>(folded - '.') < 12 || static_cast<unsigned char>(folded - 'd') < 2;
}

[[gnu::always_inline]] inline int order_of_one_shape(const char* x, const char* y)
{
    OneShape a{};
    OneShape b{};
    if (!one_shape_start(x, a) || !one_shape_start(y, b) || a.negative != b.negative)
        return UNDECIDED;
    const __m128i wx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.start));
    const __m128i wy = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.start));
    // Adding 0x80 - '0' takes the digits to the ten lowest signed bytes.
    const __m128i shift = _mm_set1_epi8(0x80 - '0');
    const __m128i below = _mm_set1_epi8(-128 + 10);
    const __m128i digits_x = _mm_cmplt_epi8(_mm_add_epi8(wx, shift), below);
    const __m128i digits_y = _mm_cmplt_epi8(_mm_add_epi8(wy, shift), below);
    const __m128i same = _mm_cmpeq_epi8(wx, wy);
    const auto alike
        = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(same, _mm_and_si128(digits_x, digits_y))));
    // The bits from the 17th on are set in `others` and in the
    // complements of the other masks, so no count meets a zero word and
    // every one stops at the 16th.
    const std::uint32_t others = ~static_cast<std::uint32_t>(_mm_movemask_epi8(digits_x));
    int end = __builtin_ctz(others);
    const bool point = a.start[end] == '.';
    if (point)
        end += 1 + __builtin_ctz(others >> (end + 1));
    const int digits = end - (point ? 1 : 0);
    if (digits < 1 || digits > 15)
        return UNDECIDED;
    // Alike through the byte after the number, which must end it: the 17th
    // is compared on its own.
    const std::uint32_t through_17th = alike | (a.start[16] == b.start[16] ? 0x10000U : 0U);
    if (__builtin_ctz(~through_17th) <= end || may_go_on(a.start[end]))
        return UNDECIDED;
    const int at = __builtin_ctz(~static_cast<std::uint32_t>(_mm_movemask_epi8(same)));
    if (at >= end)
        return 0;
    // Of negative numbers the larger magnitude is the lower: x ^ -1 - -1
    // is -x.
    const int flip = -static_cast<int>(a.negative);
    return ((a.start[at] < b.start[at] ? -1 : 1) ^ flip) - flip;
}
#else
[[gnu::always_inline]] inline int order_of_one_shape(const char*, const char*) { return UNDECIDED; }
#endif

// Any pair that neither the long nor the short readings take: out of line,
// read where the texts stand in any shape the format allows, and
// compare_scanned where that does not settle it.
int compare_in_cells(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE]);

// The same, for a first key that begins with no digit from 1 to 9 after its
// sign, which compare_in_cells would send to compare_scanned.
int compare_blank_or_zero(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE]);

// The pairs read in place that their first eight digits leave open: read
// past those digits, or in full. It is given only the readings' order, so
// that the rest need not outlive them.
int compare_open_in_place(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE], int order);

// The order that compare_open_in_place is given: both numbers', when they
// have the same one and the same first eight digits, else this. Its reading
// past those digits counts on the shapes that read_in_place reads.
inline constexpr int NOT_ALIKE = 0;

}  // namespace numeric_order_detail

// What compare_numbers answers, inline.
[[gnu::always_inline]] inline int numeric_order(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    using namespace numeric_order_detail;
    // Long keys are mostly compared by their first digits as they stand.
    InPlace a{};
    // Both shapes that are read in place have a digit in the eighth byte,
    // after a sign or not, which a shorter text most often has not; a longer
    // one is seldom short enough for the short readings.
    // Where words have 32 bits, the short readings are made out of line,
    // first thing in compare_in_cells: the DOS build's .COM image has room
    // for them once, not beside the reading of long keys. A key that begins
    // with white space goes there at once too.
    if constexpr (sizeof(MachineWord) < sizeof(std::uint64_t)) {
        if (!is_digit(x[KEPT_DIGITS - 1]) || static_cast<unsigned char>(x[0]) <= ' ')
            return compare_in_cells(x, y);
    }
    if (!is_digit(x[KEPT_DIGITS - 1])) {
        ShortInteger short_x{};
        ShortInteger short_y{};
        if (read_short_integer(x, short_x) && read_short_integer(y, short_y))
            return order_of_short_integers(short_x, short_y);
        std::int64_t key_x = 0;
        std::int64_t key_y = 0;
        if (read_short_key(x, key_x) && read_short_key(y, key_y))
            return (key_x > key_y) - (key_x < key_y);
        return compare_in_cells(x, y);
    }
    if (!read_in_place(x, a)) {
        // One that begins with a digit from 1 to 9 is most often a long
        // number that compare_scanned reads in place at less cost.
        const int first = x[0] == '-' || x[0] == '+' ? 1 : 0;
        if (x[first] >= '1' && x[first] <= '9')
            return compare_scanned(x, y);
        return compare_blank_or_zero(x, y);
    }
    {
        InPlace b{};
        bool read = read_alike(y, x, a, b);
        if (!read) {
            // A number read in place is no zero, so it is above every text
            // that begins with a minus sign, zeros and texts worth nothing
            // included, and below every one that begins with a plus sign or
            // a digit. Any other that is read in place has its sign.
            const char sign = y[0];
            if (a.negative ? sign == '+' || is_digit(sign) : sign == '-')
                return a.negative ? -1 : 1;
            read = read_in_place(y, b);
        }
        if (read) {
            const int order = order_in_place(a, b);
            if (order != UNDECIDED)
                return order;
            return compare_open_in_place(x, y, a.order == b.order && a.head == b.head ? a.order : NOT_ALIKE);
        }
    }
    return compare_scanned(x, y);
}
