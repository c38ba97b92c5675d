#include "table/numeric.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "table/decimal_scan.hpp"
#include "table/numeric_order.hpp"
#include "table/wide_decimal.hpp"

using namespace decimal;
using namespace numeric_order_detail;

namespace {

// The comparison below orders two scans as exact decimals and trusts that
// order only where rounding to doubles cannot undo it.
//
// Let u = 2^-53. A real v with 2^-1022 <= |v| <= DBL_MAX rounds to nearest
// within half a unit in the last place, and that is at most u|v|: for v in
// [2^e, 2^(e+1)) half a unit is 2^(e-53) <= u v. Rounding is also monotonic,
// so equal decimals give equal doubles.
//
// Take positive A <= Ahi and B >= Blo with Blo - Ahi >= 2u Blo. Then
// fl(A) <= Ahi (1 + u) <= Blo (1 - 2u)(1 + u) < Blo (1 - u) <= fl(B), so the
// doubles differ and keep the decimals' order.
//
// A scan puts its value in [n, n + d] units of 10^(m - 8), m its order, d = 1
// when digits were dropped and 0 when not. With equal m, Ahi = nA + dA and
// Blo = nB < 10^8; with m one larger for B, in units of A's, Ahi = nA + dA
// <= 10^8 and Blo = 10 nB < 10^9. Either way 2u Blo < 2^-52 * 10^9 < 1, so
// any gap of one unit or more, which is any gap at all between integers,
// suffices. With m two or more larger for B, Blo >= 10^(mB - 1) >= 10 Ahi.
// The digits need no converting for this: with the first digit in the top
// byte, one word orders as its n does. Long keys of the commonest shapes are
// read where they stand, with the same n and m, their digits written as
// characters rather than as values, which differ by the same amounts; any
// digits past the eighth are taken as dropped, whatever they are.
//
// Only values between 10^-307 and 10^308 are taken: 10^-307 is above the
// smallest normal double (2.2e-308) and 10^308 below the largest (1.8e308),
// so the bound holds and nothing rounds to a zero or an infinity. Everything
// else, and every pair the gap does not settle, is read again with all its
// digits (wide_decimal.cpp), and only what that leaves goes to the full
// conversion of both texts. All of it is integer arithmetic with no division, which
// costs about the same on every machine this runs on.
constexpr std::uint64_t ALL_NINES = 9 * BYTES;

// The digits as one number that orders as n does: the first in the top byte.
std::uint64_t in_order(std::uint64_t digits) { return __builtin_bswap64(digits); }

// Whether a positive scan of lower order than `b` may still round to b's
// double: only eight nines and dropped digits just below 10000000 of the
// next order.
bool may_reach(const DecimalScan& a, const DecimalScan& b)
{
    return b.order - a.order == 1 && b.digits == 1 && a.digits == ALL_NINES && a.dropped;
}

[[gnu::always_inline]] inline int order_of_magnitudes(const DecimalScan& a, const DecimalScan& b)
{
    if (a.order < b.order)
        return may_reach(a, b) ? UNDECIDED : -1;
    if (a.order > b.order)
        return may_reach(b, a) ? UNDECIDED : 1;
    const std::uint64_t na = in_order(a.digits);
    const std::uint64_t nb = in_order(b.digits);
    if (na < nb)
        return a.dropped && may_be_next(nb - na) ? UNDECIDED : -1;
    if (na > nb)
        return b.dropped && may_be_next(na - nb) ? UNDECIDED : 1;
    return !a.dropped && !b.dropped ? 0 : UNDECIDED;
}

// The order of two scans of nonzero values within the safe range.
[[gnu::always_inline]] inline int order_of_numbers(const DecimalScan& a, const DecimalScan& b)
{
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    const int order = order_of_magnitudes(a, b);
    if (order == UNDECIDED)
        return order;
    return a.negative ? -order : order;
}

[[gnu::always_inline]] inline int order_of_scans(const DecimalScan& a, const DecimalScan& b)
{
    const bool a_zero = a.digits == 0;
    const bool b_zero = b.digits == 0;
    if (a_zero && b_zero)
        return 0;
    if ((!a_zero && !in_safe_range(a)) || (!b_zero && !in_safe_range(b)))
        return UNDECIDED;
    if (a_zero)
        return b.negative ? 1 : -1;
    if (b_zero)
        return a.negative ? -1 : 1;
    return order_of_numbers(a, b);
}

// The order of the values of the cells `x` and `y`, both converted from
// copies with room after them.
[[gnu::noinline]] int compare_converted(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    char wx[WINDOW] = {};
    char wy[WINDOW] = {};
    std::memcpy(wx, x, CELL_SIZE);
    std::memcpy(wy, y, CELL_SIZE);
    const double vx = value_of(scan_window(wx));
    const double vy = value_of(scan_window(wy));
    return (vx > vy) - (vx < vy);
}

// The pairs that eight digits leave open: read again with all their digits,
// and converted by fast_float only where those leave the rounding open. Out
// of line, so that the comparisons before it keep their few registers.
[[gnu::noinline]] int compare_read(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    const int order = wide_decimal::compare_wide(x, y);
    if (order != UNDECIDED)
        return order;
    return compare_converted(x, y);
}

// The comparison of any two cells: read from copies with room after them,
// which then also hold the texts that a full conversion reads.
[[gnu::noinline]] int compare_copies(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    char wx[WINDOW] = {};
    char wy[WINDOW] = {};
    std::memcpy(wx, x, CELL_SIZE);
    std::memcpy(wy, y, CELL_SIZE);
    const DecimalScan a = scan_window(wx);
    const DecimalScan b = scan_window(wy);
    const int order = order_of_scans(a, b);
    if (order != UNDECIDED)
        return order;
    return compare_read(x, y);
}

// Where words have 32 bits, reading a plain number takes about twice the
// code, and the DOS build's code segment has no room for it inlined twice.
[[maybe_unused, gnu::noinline]] bool scan_plain_apart(const char* text, DecimalScan& scan)
{
    return scan_plain(text, scan);
}

[[gnu::always_inline]] inline bool scan_in_place(const char* text, DecimalScan& scan)
{
    if (scan_scientific(text, scan))
        return true;
    if constexpr (sizeof(MachineWord) >= 8)
        return scan_plain(text, scan);
    else
        return scan_plain_apart(text, scan);
}

// Where words have 32 bits, the short reading takes a kilobyte, made once
// out of line for both texts. The reading of keys in any shape is not: the
// shapes that begin with blanks or zeros run a seventh faster on DOS with
// it inlined for both.
[[maybe_unused, gnu::noinline]] bool read_short_key_apart(const char* text, std::int64_t& key)
{
    return read_short_key(text, key);
}

}  // namespace

[[gnu::noinline]] int numeric_order_detail::compare_scanned(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
#if __STDC_HOSTED__
    // Texts alike in their first ten bytes, written with a point after the
    // first digit, scan to one sign and head: mostly those of exponents of
    // three digits, and only the full reading settles them. Any pair goes
    // there rightly; this only spares them the scans.
    constexpr int ALIKE = 2 + KEPT_DIGITS;
    const char* p = x + (x[0] == '-' || x[0] == '+' ? 1 : 0);
    if (*p >= '1' && *p <= '9' && p[1] == '.' && is_digit(p[KEPT_DIGITS]) && std::memcmp(x, y, ALIKE) == 0)
        return compare_read(x, y);
#endif
    DecimalScan a{};
    DecimalScan b{};
    if (scan_in_place(x, a) && scan_in_place(y, b)) {
        int order = order_of_numbers(a, b);
        if (order != UNDECIDED)
            return order;
        // Scans of copies would find no more than these did.
        return compare_read(x, y);
    }
    return compare_copies(x, y);
}

namespace {

// Keys of any length and shape, read where they stand: the scans are the
// ones the copies would give but for digits past the eighth, which only go
// as dropped, so the order of scans above holds for them as it is. Apart,
// so that the reading of two texts of one shape saves no registers for it.
[[gnu::noinline]] int compare_scans_in_cells(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    DecimalScan a{};
    DecimalScan b{};
    if (scan_in_cell(x, a) && scan_in_cell(y, b)) {
        const int order = order_of_scans(a, b);
        if (order != UNDECIDED)
            return order;
        return compare_read(x, y);
    }
    return compare_scanned(x, y);
}

}  // namespace

[[gnu::noinline]] int numeric_order_detail::compare_in_cells(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    if constexpr (sizeof(MachineWord) < sizeof(std::uint64_t)) {
        // The short readings that numeric_order makes inline where words
        // have 64 bits, for the same first keys; but one digit and a point,
        // after a sign or not, costs less to read in compare_scanned, and
        // neither reading takes a key that begins with white space.
        ShortInteger short_x{};
        ShortInteger short_y{};
        const int sign = x[0] == '-' || x[0] == '+' ? 1 : 0;
        if (static_cast<unsigned char>(x[0]) > ' ' && !is_digit(x[KEPT_DIGITS - 1]) && x[sign + 1] != '.') {
            if (read_short_integer(x, short_x) && read_short_integer(y, short_y))
                return order_of_short_integers(short_x, short_y);
            std::int64_t key_x = 0;
            std::int64_t key_y = 0;
            if (read_short_key_apart(x, key_x) && read_short_key_apart(y, key_y))
                return (key_x > key_y) - (key_x < key_y);
        }
    }
    // A first key that begins with a digit from 1 to 9, after a sign or not,
    // is most often one that compare_scanned reads in place at less cost.
    const int first = x[0] == '-' || x[0] == '+' ? 1 : 0;
    if (x[first] >= '1' && x[first] <= '9')
        return compare_scanned(x, y);
    return compare_blank_or_zero(x, y);
}

[[gnu::noinline]] int numeric_order_detail::compare_blank_or_zero(
    const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    const int order = order_of_one_shape(x, y);
    if (order != UNDECIDED)
        return order;
    return compare_scans_in_cells(x, y);
}

namespace {

// Two numbers read in place, of one sign and one order m, with the same
// first eight digits, often differ first in a digit soon after those: the
// cells are alike up to a byte p where both have a digit of the number,
// the k-th, whose unit is 10^(m - k). Both are below (d + 1) 10^(m - 1), d
// their first digit, so a gap |B - A| of at least 2^-52 (d + 1) 10^(m - 1)
// is at least 2u max(A, B), which settles the order by the bound at the
// top of this file (both lie within the safe range, of 30 digits or a
// two-digit exponent). The digits at p, s apart, give |B - A| > (s - 1)
// 10^(m - k): enough once (s - 1) 2^52 >= (d + 1) 10^(k - 1), which a step
// of 2 meets up to k = 15 and larger ones up to k = 17. Else eight digits
// from p (the point passed over), W, and those after them put a value at
// P + W U + t with U = 10^(m - k - 7), P the same for both and 0 <= t < U,
// so |B - A| > (|WB - WA| - 1) U: enough once |WB - WA| - 1 >= 10^(k + 7) /
// 2^52, which needs k <= 16. The digits at p, s apart, and the ones after
// them, dL of the larger and dS of the other, already give |WB - WA| >
// (10 s + dL - dS - 1) 10^6, W being its first two digits and six more,
// which settles most of those pairs before the other six are read.
constexpr int LAST_STEP_SETTLED = 17;
constexpr int LAST_TWO_SETTLED = 15;
constexpr int LAST_SETTLED = 16;

constexpr std::int64_t gap_needed(int k)
{
    // 10^(k + 7) / 2^52 = 5^(k + 7) / 2^(45 - k), and 5^23 < 2^64.
    std::uint64_t five = 1;
    for (int i = 0; i < k + 7; ++i)
        five *= 5;
    return 1 + static_cast<std::int64_t>(five >> (45 - k));
}

// The entry `n` of `table`, n from FIRST on, where words have 32 bits: found
// by comparing n with each index in turn, the entries kept in the code, as
// the DOS build's data segment has no room for the tables.
template <int FIRST, typename Entry, std::size_t SIZE, std::size_t... I>
Entry entry_in_code(const Entry (&table)[SIZE], int n, std::index_sequence<I...>)
{
    static_assert(FIRST + sizeof...(I) <= SIZE);
    Entry entry = 0;
    (void)((n == FIRST + static_cast<int>(I) && (entry = table[FIRST + I], true)) || ...);
    return entry;
}

// The digit values of the eight bytes at `at` of the cell `text`, the first
// in the lowest byte; those past the cell's end are zeros.
std::uint64_t values_at(const char* text, int at)
{
    constexpr int LAST_WORD = CELL_SIZE - WORD;
    return at <= LAST_WORD ? word_values(text + at) : word_values(text + LAST_WORD) >> (8 * (at - LAST_WORD));
}

// The eight digits of `text` from `at`, where a point at `point` is passed
// over, zeros after the last.
[[gnu::always_inline]] inline std::int64_t eight_from(const char* text, int at, int point)
{
    std::uint64_t values = values_at(text, at);
    const int before_point = point - at;
    if (before_point > 0 && before_point < WORD && text[point] == '.') {
        const std::uint64_t before = low_bytes(before_point);
        values = (values & before) | (values_at(text, at + 1) & ~before);
    }
    const int run = digit_run(values);
    return eight_digits(run == WORD ? values : values & low_bytes(run));
}

// The value of the digit after the one at `at` of `text`, as eight_from
// reads it: past a point at `point`, and 0 where no digit follows.
[[gnu::always_inline]] inline int digit_after(const char* text, int at, int point)
{
    int next = at + 1;
    if (next == point && text[point] == '.')
        ++next;
    return next < CELL_SIZE && is_digit(text[next]) ? text[next] - '0' : 0;
}

// The first byte where the cells `x` and `y` differ, or CELL_SIZE.
int first_difference(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
#if defined(__SSE2__)
    const std::uint32_t differing = differing_bits(x, y);
    return differing == 0 ? CELL_SIZE : std::countr_zero(differing);
#else
    // The last word overlaps the one before it, whose bytes are alike.
    for (int at = 0;; at += WORD) {
        const int from = at < CELL_SIZE - WORD ? at : CELL_SIZE - WORD;
        const auto differing = load_word<std::uint64_t>(x + from) ^ load_word<std::uint64_t>(y + from);
        if (differing != 0) {
            const int bits = std::endian::native == std::endian::little ? std::countr_zero(differing)
                                                                        : std::countl_zero(differing);
            return from + bits / 8;
        }
        if (from == CELL_SIZE - WORD)
            return CELL_SIZE;
    }
#endif
}

// Of x and y, both read in place by read_in_place with the same head and
// `order`: where their digits start and whether they have an exponent
// follow from x's first bytes, as read_in_place found them.
int order_past_heads(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE], int order)
{
    const int p = first_difference(x, y);
    if (p == CELL_SIZE)
        return 0;
    const bool negative = x[0] == '-';
    const int first = negative || x[0] == '+' ? 1 : 0;
    const bool scientific = x[first + 1] == '.';
    // The point, or where a plain number's would stand.
    const int point = scientific ? first + 1 : first + order;
    if (p > point) {
        // Every byte from the first digit to p is one of the number's digits
        // but the point, in both cells alike up to p. Before the point, the
        // order says so.
        if constexpr (sizeof(MachineWord) >= sizeof(std::uint64_t)) {
            const std::uint32_t through_p = (non_digit_bits(x) & low_bits(p + 1)) >> first;
            if (through_p != std::uint32_t{1} << (point - first) || x[point] != '.')
                return UNDECIDED;
        } else if (x[point] != '.' || digits_end(x, point + 1) <= p) {
            // Where words have 32 bits, only the digits after the point are
            // looked at, which costs less than the bits of the whole cell.
            return UNDECIDED;
        }
    }
    // Before the ninth digit only where x has a sign and y has none.
    const int k = p - first + (p < point ? 1 : 0);
    if (!is_digit(x[p]) || !is_digit(y[p]) || k <= KEPT_DIGITS || k > LAST_STEP_SETTLED)
        return UNDECIDED;
    static constexpr std::uint64_t TEN_TO_THE[LAST_STEP_SETTLED]
        = {1U, 10U, 100U, 1000U, 10000U, 100000U, 1000000U, 10000000U, 100000000U, 1000000000U, 10000000000U,
            100000000000U, 1000000000000U, 10000000000000U, 100000000000000U, 1000000000000000U, 10000000000000000U};
    const auto ten_to_the = [](int n) {
        if constexpr (sizeof(MachineWord) >= sizeof(std::uint64_t))
            return TEN_TO_THE[n];
        else
            return entry_in_code<LAST_TWO_SETTLED>(
                TEN_TO_THE, n, std::make_index_sequence<LAST_STEP_SETTLED - LAST_TWO_SETTLED>{});
    };
    int settled = 0;
    const int step = y[p] - x[p];
    const auto apart = static_cast<std::uint64_t>(step < 0 ? -step : step);
    const auto above_first = static_cast<std::uint64_t>(x[first] - '0') + 1;
    // Up to k = 15 a step of 2 is enough whatever the first digit is.
    if (k <= LAST_TWO_SETTLED ? apart >= 2 : (apart - 1) << 52 >= above_first * ten_to_the(k - 1)) {
        settled = step > 0 ? -1 : 1;
    } else if (k <= LAST_SETTLED) {
        static constexpr std::int64_t NEEDED[] = {gap_needed(0), gap_needed(1), gap_needed(2), gap_needed(3),
            gap_needed(4), gap_needed(5), gap_needed(6), gap_needed(7), gap_needed(8), gap_needed(9), gap_needed(10),
            gap_needed(11), gap_needed(12), gap_needed(13), gap_needed(14), gap_needed(15), gap_needed(16)};
        std::int64_t needed = 0;
        if constexpr (sizeof(MachineWord) >= sizeof(std::uint64_t))
            needed = NEEDED[k];
        else
            needed = entry_in_code<KEPT_DIGITS + 1>(NEEDED, k, std::make_index_sequence<LAST_SETTLED - KEPT_DIGITS>{});
        // The digits at p and the next ones bound the gap of the eight from
        // below: the larger's W is at least its two digits and zeros, the
        // other's less than its two digits plus one.
        const int next_x = digit_after(x, p, point);
        const int next_y = digit_after(y, p, point);
        const std::int64_t at_least
            = (10 * static_cast<std::int64_t>(apart) + (step > 0 ? next_y - next_x : next_x - next_y) - 1) * 1000000;
        if (at_least >= needed) {
            settled = step > 0 ? -1 : 1;
        } else {
            const std::int64_t gap = eight_from(y, p, point) - eight_from(x, p, point);
            if (gap <= needed && gap >= -needed)
                return UNDECIDED;
            settled = gap > 0 ? -1 : 1;
        }
    } else {
        return UNDECIDED;
    }
    return negative ? -settled : settled;
}

}  // namespace

[[gnu::noinline]] int numeric_order_detail::compare_open_in_place(
    const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE], int order)
{
    if (order != NOT_ALIKE) {
        const int settled = order_past_heads(x, y, order);
        if (settled != UNDECIDED)
            return settled;
    }
    // The scans would find no more than the reading in place did, but for
    // equal values that the full reading tells as well.
    return compare_read(x, y);
}

int compare_numbers(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE]) { return numeric_order(x, y); }
