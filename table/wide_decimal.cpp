#include "table/wide_decimal.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#include <fast_float/fast_float.h>

// numeric.hpp first: the scans read white space as it tells.
#include "table/numeric.hpp"

#include "table/decimal_scan.hpp"

// Why the double below is the nearest one.
//
// A cell holds at most 30 characters, so a number has at most 30 digits and
// its value is exactly v = n 10^q with n < 10^30 < 2^100: every digit is
// read, none dropped. 10^q = 5^q 2^q, and fast_float's table holds, for
// -342 <= q <= 308, a T of 128 bits, 2^127 <= T < 2^128, with
// |T - 5^q 2^-b| < 1 for b = floor(q log2 5) - 127 (a test checks every
// entry and b against exact powers). With s the leading zero bits of n in
// 128 bits, N = n 2^s lies in [2^127, 2^128), and
//
//     v = X 2^(128 + q + b - s),  X = N 5^q 2^-b / 2^128,
//
// where |X - N T / 2^128| < N / 2^128 < 1. Of N T = (N1 2^64 + N0)
// (T1 2^64 + T0), H is the top 128 bits of the three products other than
// N0 T0 < 2^128, so H <= N T / 2^128 < H + 2, and X lies in (H - 1, H + 3).
//
// N T >= 2^254, so H >= 2^126 - 1; H below 2^126 is left to fast_float.
// Let c be 1 when H has bit 127 and 0 when not; then v is near [2^E,
// 2^(E+1)), E = 254 + c + q + b - s. The double nearest v keeps 53 bits
// from its top one when E >= -1022, and the bits from 2^-1074 up below
// that: in X's units, multiples of 2^k with k = 74 + c, plus -1022 - E
// below the normal range. It is the multiple of 2^k nearest X, the even one
// of two equally near, scaled back.
//
// Write H = K 2^k + R, 0 <= R < 2^k, and h = 2^(k-1); X = K 2^k + R + e,
// -1 < e < 3. When R <= h - 3, X is less than h above K 2^k (or just below
// it): K 2^k is nearest. When R >= h + 1, X is more than h above K 2^k and
// less than 2^k - 1 + 3 (or just past (K + 1) 2^k): (K + 1) 2^k is nearest.
// Only R = h - 2, h - 1 and h are left open, three values in 2^k >= 2^74,
// and those texts, exact midpoints among them, go to fast_float; so do
// powers below the table's, reached only by values below 10^-312 or with
// more digits than most. A power above it gives 10^309 or more: infinite.
//
// c is read from H, not X, and X may lie across 2^(127 + c) from H by less
// than 3. Then H is 2^127, or 2^127 - 1 or - 2: R is 0 and rounds down, or
// within 2 of 2^74 and rounds up, to 2^127 either way, which is the nearest
// multiple on both sides. Below the normal range k is 74 - 1022 - (254 + q
// + b - s) whatever c is, so the same multiples are nearest.
//
// A number of power 0, an integer, needs no product: n itself, of L =
// 128 - s bits, 1 <= L <= 100, lies in [2^(L-1), 2^L), far inside the
// normal range. Its nearest double keeps its top 53 bits, all of them when
// L <= 53; else K, n without its lowest j = L - 53 bits, goes up by one
// when the highest of those is set and K is odd or another of them is set
// (above the midpoint, or on it with K odd), which is exact, ties included.
//
// The double's bits are K' = K or K + 1, plus (E + 1022) 2^52 when E >=
// -1022: a K' of 2^53 carries into the exponent, one of 2^52 below the
// normal range makes the smallest normal double, as their bits do. Bits at
// or past the infinity's are the infinity's; positive doubles order as
// their bits.

namespace wide_decimal {

namespace {

    using namespace decimal;

    // The text is read from a copy with room before it for the words that end at
    // its digits, and a zero after it.
    constexpr int BEFORE = 32;
    constexpr int AFTER = 2;

    constexpr std::uint64_t TEN_TO_THE_8 = 100000000U;
    constexpr std::uint64_t TEN_TO_THE_16 = TEN_TO_THE_8 * TEN_TO_THE_8;

// The number of the 32 digits that end at `end`, `count` of them and
// `after_point` of those after a point (32 or more for no point), with zeros
// before the first: its first sixteen digits in `first` and the rest in
// `last`. The point is spliced out; the bytes before the first digit are
// passed over, whatever they are.
#if defined(__SSE2__) && defined(__x86_64__)
    // 32 zeros, then 32 bytes of ones: the 32 bytes from the n-th on are
    // ones in the places from 32 - n on.
    constexpr unsigned char ONES_FROM[4 * 16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

    // Each byte of the 32 from where it stands, one further back before the
    // point; then digits are joined in pairs, fours and eights in 16 and 32-bit
    // lanes, which never carry into each other.
    void read_digits(const char* end, int count, int after_point, std::uint64_t& first, std::uint64_t& last)
    {
        const auto at = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
        const unsigned char* kept = ONES_FROM + count;
        const unsigned char* past_point = ONES_FROM + (after_point < 32 ? after_point : 32);
        const auto digits = [&](int half) {
            const char* from = end - 32 + half;
            __m128i bytes = at(from);
            if (after_point < 32) {
                const __m128i after = at(past_point + half);
                bytes = _mm_or_si128(_mm_and_si128(after, bytes), _mm_andnot_si128(after, at(from - 1)));
            }
            return _mm_and_si128(_mm_sub_epi8(bytes, _mm_set1_epi8('0')), at(kept + half));
        };
        const auto fours = [](__m128i values) {
            const __m128i pairs
                = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(values, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                    _mm_srli_epi16(values, 8));
            return _mm_madd_epi16(pairs, _mm_set1_epi32(0x10064));
        };
        const __m128i eights
            = _mm_madd_epi16(_mm_packs_epi32(fours(digits(0)), fours(digits(16))), _mm_set1_epi32(0x12710));
        const auto joined = [](std::uint64_t two) { return (two & 0xFFFFFFFFU) * TEN_TO_THE_8 + (two >> 32); };
        first = joined(static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights)));
        last = joined(static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(eights, eights))));
    }
#else
    // The bytes of a word below byte `count`, 0 to 8.
    constexpr std::uint64_t LOW_BYTES[] = {0, 0xFFU, 0xFFFFU, 0xFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFFFU, 0xFFFFFFFFFFFFU,
        0xFFFFFFFFFFFFFFU, ~std::uint64_t{0}};

    int clamped(int count) { return count < 0 ? 0 : count > WORD ? WORD : count; }

    // The `chunk`-th eight of them from the end.
    std::uint32_t eight_from_end(const char* end, int chunk, int count, int after_point)
    {
        const char* at = end - WORD * (chunk + 1);
        // The low bytes of the word stand before the point, one byte further back.
        const std::uint64_t before = LOW_BYTES[clamped(WORD * (chunk + 1) - after_point)];
        const std::uint64_t values = (word_values(at) & ~before) | (word_values(at - 1) & before);
        return eight_digits(values & ~LOW_BYTES[clamped(WORD * (chunk + 1) - count)]);
    }

    void read_digits(const char* end, int count, int after_point, std::uint64_t& first, std::uint64_t& last)
    {
        first = 0;
        last = eight_from_end(end, 0, count, after_point);
        if (count > WORD)
            last += eight_from_end(end, 1, count, after_point) * TEN_TO_THE_8;
        if (count > 2 * WORD) {
            first = eight_from_end(end, 2, count, after_point);
            if (count > 3 * WORD)
                first += eight_from_end(end, 3, count, after_point) * TEN_TO_THE_8;
        }
    }
#endif

}  // namespace

namespace {

    // Where the parts of a cell's number stand, as the reading found them:
    // its digits end at byte `end` of the cell, `count` of them and
    // `after_point` of those after a point (4 WORD for none), and the bytes
    // that are no digits are `others`, as non_digit_bits gives them.
    struct Layout {
        int end;
        int count;
        int after_point;
        std::uint32_t others;
    };

    // The digits of `text`, laid out as `layout` says, as n of `number`.
    void read_n(const char (&text)[CELL_SIZE], const Layout& layout, WideDecimal& number)
    {
        char window[BEFORE + CELL_SIZE + AFTER] = {};
        std::memcpy(window + BEFORE, text, CELL_SIZE);
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        read_digits(window + BEFORE + layout.end, layout.count, layout.after_point, first, last);
        const fast_float::value128 high = fast_float::full_multiplication(first, TEN_TO_THE_16);
        number.low = high.low + last;
        number.high = high.high + (number.low < last ? 1 : 0);
    }

    WideDecimal read_laid_out(const char (&text)[CELL_SIZE], Layout& layout)
    {
        WideDecimal number{};
        // The terminator or the cell's end, after the number's last byte.
        const auto at_or_zero = [&](int at) { return at < CELL_SIZE ? text[at] : '\0'; };
        int at = 0;
        while (is_white_space(at_or_zero(at)))
            ++at;
        number.negative = at_or_zero(at) == '-';
        if (at_or_zero(at) == '-' || at_or_zero(at) == '+')
            ++at;
        // The bits past the cell's end are set, so every count stops.
        const std::uint32_t others = non_digit_bits(text);
        const int units = std::countr_zero(others >> at);
        const bool point = at_or_zero(at + units) == '.';
        const int fraction = point ? std::countr_zero(others >> (at + units + 1)) : 0;
        layout.count = units + fraction;
        if (layout.count == 0)
            return number;
        layout.end = at + units + (point ? 1 + fraction : 0);
        layout.after_point = point ? fraction : 4 * WORD;
        layout.others = others;
        long exponent = 0;
        const char letter = static_cast<char>(at_or_zero(layout.end) | 0x20);
        if (letter == 'e' || letter == 'd') {
            // An exponent counts only with a digit after its letter and sign;
            // its digits are the run that `others` gives, within the cell.
            int q = layout.end + 1;
            const bool negative = at_or_zero(q) == '-';
            if (at_or_zero(q) == '+' || negative)
                ++q;
            const int run = std::countr_zero(others >> q);
            if (run <= 3) {
                // The commonest, read without a test a digit.
                if (run > 0)
                    exponent = text[q] - '0';
                if (run > 1)
                    exponent = exponent * 10 + (text[q + 1] - '0');
                if (run > 2)
                    exponent = exponent * 10 + (text[q + 2] - '0');
            } else {
                for (int i = 0; i < run; ++i) {
                    if (exponent < EXPONENT_CAP)
                        exponent = exponent * 10 + (text[q + i] - '0');
                }
            }
            exponent = negative ? -exponent : exponent;
        }
        number.power = exponent - fraction;
        read_n(text, layout, number);
        return number;
    }

}  // namespace

WideDecimal read_wide(const char (&text)[CELL_SIZE])
{
    Layout layout{};
    return read_laid_out(text, layout);
}

namespace {

    // The bits of the double nearest n of `number`, an integer of 128 - s
    // bits, its power 0, and those of the other n below 2^128 alike: see
    // at the top of this file.
    bool integer_bits(const WideDecimal& number, int s, std::uint64_t& bits)
    {
        const int length = 128 - s;
        std::uint64_t kept = 0;
        if (length <= 53) {
            kept = number.low << (53 - length);
        } else {
            // The j bits below K as R, in two words, against 2^(j - 1).
            const int shift = length - 53;
            std::uint64_t rest_high = 0;
            std::uint64_t half_high = 0;
            std::uint64_t half_low = 0;
            if (shift < 64) {
                kept = (number.high << (64 - shift)) | (number.low >> shift);
                half_low = std::uint64_t{1} << (shift - 1);
            } else {
                kept = number.high >> (shift - 64);
                rest_high = number.high & ((std::uint64_t{1} << (shift - 64)) - 1);
                half_high = shift == 64 ? 0 : std::uint64_t{1} << (shift - 65);
                half_low = shift == 64 ? std::uint64_t{1} << 63 : 0;
            }
            const std::uint64_t rest_low = shift < 64 ? number.low & ((half_low << 1) - 1) : number.low;
            const bool above = rest_high != half_high ? rest_high > half_high : rest_low > half_low;
            const bool on = rest_high == half_high && rest_low == half_low;
            if (above || (on && (kept & 1) != 0))
                ++kept;
        }
        bits = (static_cast<std::uint64_t>(length - 1 + 1022) << 52) + kept;
        return true;
    }

}  // namespace

bool nearest_double_bits(const WideDecimal& number, std::uint64_t& bits)
{
    constexpr std::uint64_t INFINITY_BITS = 0x7FF0000000000000U;
    constexpr long LOWEST_POWER = fast_float::powers::smallest_power_of_five;
    constexpr long HIGHEST_POWER = fast_float::powers::largest_power_of_five;
    if (number.high == 0 && number.low == 0) {
        bits = 0;
        return true;
    }
    if (number.power > HIGHEST_POWER) {
        bits = INFINITY_BITS;
        return true;
    }
    if (number.power < LOWEST_POWER)
        return false;
    const int q = static_cast<int>(number.power);
    const int s = number.high != 0 ? std::countl_zero(number.high) : 64 + std::countl_zero(number.low);
    if (q == 0)
        return integer_bits(number, s, bits);
    std::uint64_t n1 = 0;
    std::uint64_t n0 = 0;
    if (s >= 64) {
        n1 = number.low << (s - 64);
    } else if (s > 0) {
        n1 = (number.high << s) | (number.low >> (64 - s));
        n0 = number.low << s;
    } else {
        n1 = number.high;
        n0 = number.low;
    }
    const std::uint64_t* power = &fast_float::powers::power_of_five_128[2 * (q - LOWEST_POWER)];
    const fast_float::value128 top = fast_float::full_multiplication(n1, power[0]);
    const fast_float::value128 across = fast_float::full_multiplication(n1, power[1]);
    const fast_float::value128 down = fast_float::full_multiplication(n0, power[0]);
    // H = top + the high words of the other two + the carry of their low ones.
    std::uint64_t high = top.high;
    std::uint64_t low = top.low;
    const auto add = [&](std::uint64_t word) {
        low += word;
        high += low < word ? 1 : 0;
    };
    add(across.high);
    add(down.high);
    add(across.low + down.low < across.low ? 1 : 0);
    if ((high >> 62) == 0)
        return false;
    const int c = static_cast<int>(high >> 63);
    // b = floor(q log2 5) - 127, from fast_float's own formula for it.
    const int b = (((152170 + 65536) * q) >> 16) - q - 127;
    const long e = 254 + c + q + b - s;
    const long k = 74 + c + (e < -1022 ? -1022 - e : 0);
    if (k > 126)
        return false;
    // k - 1 >= 73: R is `low` and the bits of `high` below k - 64, and h has
    // its one bit in `high`.
    const int high_bits = static_cast<int>(k - 64);
    std::uint64_t kept = high >> high_bits;
    const std::uint64_t rest = high & ((std::uint64_t{1} << high_bits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (high_bits - 1);
    if (rest >= half) {
        // R >= h + 1 rounds up; R = h is open.
        if (rest == half && low == 0)
            return false;
        ++kept;
    } else if (rest == half - 1 && low >= ~std::uint64_t{0} - 1) {
        // R = h - 1 or h - 2 is open; below, R <= h - 3 rounds down.
        return false;
    }
    bits = (e >= -1022 ? static_cast<std::uint64_t>(e + 1022) << 52 : 0) + kept;
    if (bits > INFINITY_BITS)
        bits = INFINITY_BITS;
    return true;
}

int compare_wide(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    Layout layout{};
    const WideDecimal a = read_laid_out(x, layout);
    WideDecimal b{};
#if defined(__SSE2__)
    // A text laid out as x, every byte that is no digit alike and the bytes
    // that differ all digits before x's end, has x's sign, point and power:
    // only its digits are left to read.
    if (layout.count != 0 && non_digit_bits(y) == layout.others
        && (differing_bits(x, y) & (layout.others | ~std::uint32_t{0} << layout.end)) == 0) {
        b = a;
        read_n(y, layout, b);
    } else {
        b = read_wide(y);
    }
#else
    b = read_wide(y);
#endif
    std::uint64_t a_bits = 0;
    std::uint64_t b_bits = 0;
    if (!nearest_double_bits(a, a_bits) || !nearest_double_bits(b, b_bits))
        return 2;
    // Below the infinity's bits, every magnitude is a positive 64-bit number.
    const auto signed_bits = [](const WideDecimal& number, std::uint64_t magnitude) {
        const auto value = static_cast<std::int64_t>(magnitude);
        return number.negative ? -value : value;
    };
    const std::int64_t va = signed_bits(a, a_bits);
    const std::int64_t vb = signed_bits(b, b_bits);
    return (va > vb) - (va < vb);
}

}  // namespace wide_decimal
