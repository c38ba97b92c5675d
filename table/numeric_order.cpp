#include "table/numeric.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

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
// of line, so that the comparisons before it keep their few registers. Not
// on DOS, whose code and data share the 64 KB of a .COM image, which has no
// room left for it: there the pairs go straight to the conversion, which
// answers the same, if more slowly.
[[gnu::noinline]] int compare_read(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
#if __STDC_HOSTED__
    const int order = wide_decimal::compare_wide(x, y);
    if (order != UNDECIDED)
        return order;
#endif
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
