#include "table/numeric.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#include "table/decimal_scan.hpp"
#include "table/numeric_order.hpp"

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
// else, and every pair the gap does not settle, is read again with more
// digits, and only what that leaves goes to the full conversion of both
// texts. All of it is integer arithmetic with no division, which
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

// Every pair that the scans of eight digits leave open is read once more,
// whatever its shape, with nineteen digits, as many as a 64-bit word holds,
// before both are converted. The bound above then takes a finer form.
//
// A reading puts the value in [n, n + d] units of 10^(m - 19), where
// 10^18 <= n < 10^19 holds the first 19 significant digits (zeros after the
// last), d = 1 when a digit that is no zero follows them and 0 when none
// does, and 10^(m - 1) <= value < 10^m. Leading blanks, a sign, leading
// zeros, a point anywhere or nowhere, an exponent of any letter the format
// allows, with or without a sign, and any text after the number change only
// n, d and m, which the reading works out from where the digits stand.
//
// Of one order m, with nA < nB: Blo - Ahi = (nB - nA - dA) units, and 2u Blo
// = 2^-52 nB units < (floor(nB / 2^52) + 1) units. So a gap nB - nA - dA of
// at least floor(nB / 2^52) + 1, which is at most 2221, settles the order.
// Equal n, both without d, are equal decimals, so equal doubles.
//
// Of two orders, with mA < mB: B >= 10^(mB - 1) >= C = 10^mA. While
// nA + dA <= 10^19 - 10^4, A <= A' = C (1 - 10^-15), and C - A' = 10^-15 C
// >= 2u C, as 10^-15 > 2^-52. So fl(A) <= fl(A') < fl(C) <= fl(B), and the
// orders settle it unless A's first 15 digits are all nines.
//
// Both bounds need C, A' and both values within 10^-307 to 10^308, as the
// first one did: the same range is taken.
constexpr int READ_DIGITS = 19;

struct Reading {
    std::uint64_t n;  // 0 for a zero, or a text that holds no number
    long order;
    bool negative;
    bool dropped;
};

constexpr std::uint64_t power_of_ten(int power)
{
    std::uint64_t value = 1;
    for (int i = 0; i < power; ++i)
        value *= 10;
    return value;
}

constexpr std::uint64_t POWERS_OF_TEN[READ_DIGITS + 1] = {power_of_ten(0), power_of_ten(1), power_of_ten(2),
    power_of_ten(3), power_of_ten(4), power_of_ten(5), power_of_ten(6), power_of_ten(7), power_of_ten(8),
    power_of_ten(9), power_of_ten(10), power_of_ten(11), power_of_ten(12), power_of_ten(13), power_of_ten(14),
    power_of_ten(15), power_of_ten(16), power_of_ten(17), power_of_ten(18), power_of_ten(19)};

// 10^`power`, 0 to 19: looked up where the data has room for the table, and
// multiplied out on the DOS build, whose data segment has none.
std::uint64_t ten_to_the(int power)
{
    if constexpr (sizeof(MachineWord) >= sizeof(std::uint64_t)) {
        return POWERS_OF_TEN[power];
    } else {
        std::uint64_t value = 1;
        for (; power > 0; --power)
            value *= 10;
        return value;
    }
}

// Reads the number of the cell `text` as numeric_value reads a text: up to
// its terminator or the cell's end, whichever comes first. Eight digits at
// a time where they stand all in the cell, one at a time elsewhere.
[[gnu::noinline]] Reading read_number(const char (&text)[CELL_SIZE])
{
    Reading reading{};
    int at = 0;
    while (at < CELL_SIZE && is_white_space(text[at]))
        ++at;
    if (at < CELL_SIZE && (text[at] == '+' || text[at] == '-')) {
        reading.negative = text[at] == '-';
        ++at;
    }
    bool digit_seen = false;
    bool point = false;
    long zeros_after_point = 0;
    while (at < CELL_SIZE && text[at] == '0') {
        digit_seen = true;
        ++at;
    }
    if (at < CELL_SIZE && text[at] == '.') {
        point = true;
        ++at;
        while (at < CELL_SIZE && text[at] == '0') {
            digit_seen = true;
            ++zeros_after_point;
            ++at;
        }
    }
    std::uint64_t n = 0;
    int kept = 0;
    long before_point = 0;
    bool dropped = false;
    for (;;) {
        // A run of digits within a word joins the head at once, or only
        // sets `dropped` once the head is full; a run that would overfill
        // it is taken one digit at a time.
        if (at <= CELL_SIZE - WORD) {
            const std::uint64_t values = word_values(text + at);
            const int run = digit_run(values);
            if (run > 0 && (kept + run <= READ_DIGITS || kept >= READ_DIGITS)) {
                const std::uint64_t digits = run == WORD ? values : values & low_bytes(run);
                if (kept < READ_DIGITS) {
                    // Moved to the top, the run's digits write its number.
                    const std::uint64_t moved = run == WORD ? digits : digits << (8 * (WORD - run));
                    n = n * ten_to_the(run) + eight_digits(moved);
                    kept += run;
                } else {
                    dropped = dropped || digits != 0;
                }
                digit_seen = true;
                before_point += point ? 0 : run;
                at += run;
                if (run == WORD)
                    continue;
                if (text[at] != '.' || point)
                    break;
                point = true;
                ++at;
                continue;
            }
        }
        if (at >= CELL_SIZE)
            break;
        const char c = text[at];
        if (is_digit(c)) {
            if (kept < READ_DIGITS) {
                n = n * 10 + static_cast<unsigned>(c - '0');
                ++kept;
            } else {
                dropped = dropped || c != '0';
            }
            digit_seen = true;
            before_point += point ? 0 : 1;
            ++at;
        } else if (c == '.' && !point) {
            point = true;
            ++at;
        } else {
            break;
        }
    }
    if (!digit_seen || kept == 0)
        return reading;
    // An exponent counts only with a digit after its letter and sign.
    long exponent = 0;
    const char letter = at < CELL_SIZE ? static_cast<char>(text[at] | 0x20) : '\0';
    if (letter == 'e' || letter == 'd') {
        int q = at + 1;
        const bool negative = q < CELL_SIZE && text[q] == '-';
        if (q < CELL_SIZE && (text[q] == '+' || text[q] == '-'))
            ++q;
        for (; q < CELL_SIZE && is_digit(text[q]); ++q) {
            if (exponent < EXPONENT_CAP)
                exponent = exponent * 10 + (text[q] - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    reading.n = n * ten_to_the(READ_DIGITS - kept);
    reading.dropped = dropped;
    reading.order = (before_point > 0 ? before_point : -zeros_after_point) + exponent;
    return reading;
}

bool in_safe_range(const Reading& reading) { return reading.order >= LOWEST_ORDER && reading.order <= HIGHEST_ORDER; }

int order_of_readings(const Reading& a, const Reading& b)
{
    const bool a_zero = a.n == 0;
    const bool b_zero = b.n == 0;
    if (a_zero && b_zero)
        return 0;
    if ((!a_zero && !in_safe_range(a)) || (!b_zero && !in_safe_range(b)))
        return UNDECIDED;
    if (a_zero)
        return b.negative ? 1 : -1;
    if (b_zero || a.negative != b.negative)
        return a.negative ? -1 : 1;
    int order = 0;
    if (a.order != b.order) {
        constexpr std::uint64_t HIGHEST_SETTLED = power_of_ten(19) - power_of_ten(4);
        const Reading& lower = a.order < b.order ? a : b;
        if (lower.n + (lower.dropped ? 1 : 0) > HIGHEST_SETTLED)
            return UNDECIDED;
        order = a.order < b.order ? -1 : 1;
    } else if (a.n == b.n) {
        return !a.dropped && !b.dropped ? 0 : UNDECIDED;
    } else {
        const Reading& lower = a.n < b.n ? a : b;
        const std::uint64_t higher = a.n < b.n ? b.n : a.n;
        if (higher - lower.n - (lower.dropped ? 1 : 0) <= (higher >> 52))
            return UNDECIDED;
        order = a.n < b.n ? -1 : 1;
    }
    return a.negative ? -order : order;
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

// The pairs that eight digits leave open: read again with nineteen, and
// converted where those leave them open too. Out of line, so that the
// comparisons before it keep their few registers.
[[gnu::noinline]] int compare_read(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    const int order = order_of_readings(read_number(x), read_number(y));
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

}  // namespace

[[gnu::noinline]] int numeric_order_detail::compare_scanned(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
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

int compare_numbers(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE]) { return numeric_order(x, y); }
