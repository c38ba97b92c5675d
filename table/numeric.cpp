#include "table/numeric.hpp"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>

#include <fast_float/fast_float.h>

#include "table/cell_words.hpp"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// A power of ten beyond this settles overflow or underflow already.
constexpr long EXPONENT_CAP = 1000000;

// The conversion knows only E and e, so a number written with D or d is copied
// with its letter replaced. A longer one is read without its exponent; texts
// of the data file come in pieces of at most 80 characters, far below this.
constexpr std::size_t COPY_SIZE = 256;

// Reads the exponent whose letter stands at `p`. Returns what follows its
// digits, or `p` itself when no digit follows the letter and its sign, which
// leaves the letter outside the number.
const char* read_exponent(const char* p, long& exponent)
{
    exponent = 0;
    if (!is_exponent_letter(*p))
        return p;
    const char* q = p + 1;
    const bool negative = *q == '-';
    if (*q == '+' || *q == '-')
        ++q;
    if (!is_digit(*q))
        return p;
    for (; is_digit(*q); ++q) {
        if (exponent < EXPONENT_CAP)
            exponent = exponent * 10 + (*q - '0');
    }
    if (negative)
        exponent = -exponent;
    return q;
}

// fast_float's conversion of the number at `first`. For a number of few
// digits it multiplies by a power of ten. The x87 rounds that product to its
// own 64 bits, and storing it rounds again to a double's 53, which can miss
// the one correct rounding; at 53 bits it rounds once, as SSE2 does. The
// precision is the thread's, so it is put back after the conversion, and the
// value passes through both instructions so that it is computed between them.
fast_float::from_chars_result convert(const char* first, const char* last, double& value)
{
#if defined(__i386__) && !defined(__SSE2_MATH__)
    constexpr std::uint16_t PRECISION_BITS = 0x0300;
    constexpr std::uint16_t DOUBLE_PRECISION = 0x0200;
    std::uint16_t saved = 0;
    asm volatile("fnstcw %0" : "=m"(saved));
    const auto rounding_once = static_cast<std::uint16_t>((saved & ~PRECISION_BITS) | DOUBLE_PRECISION);
    asm volatile("fldcw %1" : "+m"(value) : "m"(rounding_once) : "memory");
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, value);
    asm volatile("fldcw %1" : "+m"(value) : "m"(saved) : "memory");
    return result;
#else
    return fast_float::from_chars(first, last, value);
#endif
}

// The value of the unsigned number at `mantissa`, which begins with a digit,
// or a point and a digit. fast_float reads the same grammar but for the
// exponent letters D and d, finds the number's end itself, and gives an
// infinity or a zero where the value is out of range.
double exact_value(const char* mantissa, const char* text_end)
{
    double value = 0.0;
    const fast_float::from_chars_result result = convert(mantissa, text_end, value);
    long exponent = 0;
    const char* end = read_exponent(result.ptr, exponent);
    if (end != result.ptr) {
        // Only a D or d stops the conversion before an exponent with digits.
        const auto length = static_cast<std::size_t>(end - mantissa);
        char copy[COPY_SIZE];
        if (length <= COPY_SIZE) {
            std::memcpy(copy, mantissa, length);
            copy[result.ptr - mantissa] = 'e';
            convert(copy, copy + length, value);
        }
    }
    return value;
}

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

constexpr int KEPT_DIGITS = 8;

// The orders whose values the comparison below can order from their scans
// alone: 10^-307 to 10^308, where doubles are normal and finite.
constexpr long LOWEST_ORDER = -306;  // m of 10^-307
constexpr long HIGHEST_ORDER = 308;  // m of 10^308

bool in_safe_range(const DecimalScan& scan) { return scan.order >= LOWEST_ORDER && scan.order <= HIGHEST_ORDER; }

constexpr std::uint64_t BYTES = 0x0101010101010101U;
constexpr std::uint64_t ZEROS = '0' * BYTES;

// The general scan reads whole words wherever the text leads it, so it works
// on a copy of the text with zeros after it, never on the text itself:
// WINDOW_TEXT characters of text, and room for the words read past them.
constexpr int WORD = 8;
constexpr int WINDOW_TEXT = 32;
constexpr int WINDOW = WINDOW_TEXT + 2 * WORD;
static_assert(CELL_SIZE <= WINDOW_TEXT);

// The eight bytes at `p` as digit values (each byte xor '0'), the first in
// the lowest byte.
std::uint64_t word_values(const char* p)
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
// next, so the lowest bit set is always right.
std::uint64_t non_digits(std::uint64_t values) { return ((values + 0x76 * BYTES) | values) & (0x80 * BYTES); }

// How many bytes of `values` are digits before the first that is not.
int digit_run(std::uint64_t values)
{
    const std::uint64_t others = non_digits(values);
    return others == 0 ? WORD : std::countr_zero(others) / 8;
}

// The bytes of a word below byte `count` (0 to 7).
std::uint64_t low_bytes(int count) { return (std::uint64_t{1} << (8 * count)) - 1; }

// The eight-digit number that the digit values of `values` write, the first
// the most significant: neighbouring digits, pairs and quads are joined, each
// sum within its own lane. Only the double fast path uses it, which a build
// that evaluates doubles in wider precision leaves out.
[[maybe_unused]] std::uint32_t eight_digits(std::uint64_t v)
{
    v = ((v * 10) + (v >> 8)) & 0x00FF00FF00FF00FFU;
    v = ((v * 100) + (v >> 16)) & 0x0000FFFF0000FFFFU;
    return static_cast<std::uint32_t>((v * 10000) + (v >> 32));
}

// Where the unsigned number of `text` begins, after white space and a sign,
// or null when the text does not begin with a number.
const char* mantissa_of(const char* text, bool& negative)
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
const char* skip_leading_zeros(const char* p, const char*& point)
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
    end += std::countr_zero(others) / 8;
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
            const int more_run = std::countr_zero(others) / 8;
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

// Most cell texts have few digits and a small power of ten. Then the digits
// and the power are both exact doubles, and one multiplication or division
// rounds correctly, as the full conversion would (Clinger's fast path), at a
// fraction of its cost. Returns false for any other number, and wherever
// doubles are evaluated in wider precision, which would round twice.
bool fast_value(const DecimalScan& scan, double& value)
{
#if FLT_EVAL_METHOD == 0
    static constexpr double POWERS[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
        1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr long MAX_POWER = 22;

    // n, below 10^8, is always an exact double.
    const long power = scan.order - KEPT_DIGITS;
    if (scan.dropped || power < -MAX_POWER || power > MAX_POWER)
        return false;
    const auto exact = static_cast<double>(eight_digits(scan.digits));
    value = power < 0 ? exact / POWERS[-power] : exact * POWERS[power];
    return true;
#else
    (void)scan;
    (void)value;
    return false;
#endif
}

double value_of(const DecimalScan& scan)
{
    if (scan.mantissa == nullptr)
        return 0.0;
    double value = 0.0;
    if (scan.digits != 0 && !fast_value(scan, value))
        value = exact_value(scan.mantissa, scan.mantissa + std::strlen(scan.mantissa));
    return scan.negative ? -value : value;
}

double long_value(const char* text)
{
    bool negative = false;
    const char* mantissa = mantissa_of(text, negative);
    if (mantissa == nullptr)
        return 0.0;
    const double value = exact_value(mantissa, mantissa + std::strlen(mantissa));
    return negative ? -value : value;
}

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
// byte, one word orders as its n does.
//
// Only values between 10^-307 and 10^308 are taken: 10^-307 is above the
// smallest normal double (2.2e-308) and 10^308 below the largest (1.8e308),
// so the bound holds and nothing rounds to a zero or an infinity. Everything
// else, and every pair the gap does not settle, goes to the full conversion
// of both texts. All of it is integer arithmetic with no division, which
// costs about the same on every machine this runs on.
constexpr std::uint64_t ALL_NINES = 9 * BYTES;

// The answer when the scans do not settle it.
constexpr int UNDECIDED = 2;

// The digits as one number that orders as n does: the first in the top byte.
std::uint64_t in_order(std::uint64_t digits) { return __builtin_bswap64(digits); }

// Whether `b` writes nA + 1 for the n that `a` writes: a's trailing nines
// turn to zeros and the digit before them grows by one.
bool is_next(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t nines = a ^ ALL_NINES;
    if (nines == 0)
        return false;
    const int kept = WORD - std::countl_zero(nines) / 8;
    const std::uint64_t before_nines = kept == WORD ? a : a & low_bytes(kept);
    return b == before_nines + (std::uint64_t{1} << (8 * (kept - 1)));
}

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
    // A next number differs from its predecessor by less than one in the
    // first digit, whose byte is the top one.
    constexpr std::uint64_t FIRST_DIGIT = std::uint64_t{1} << 56;
    if (na < nb)
        return a.dropped && nb - na < FIRST_DIGIT && is_next(a.digits, b.digits) ? UNDECIDED : -1;
    if (na > nb)
        return b.dropped && na - nb < FIRST_DIGIT && is_next(b.digits, a.digits) ? UNDECIDED : 1;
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

// The comparison of any two cells: read from copies with room after them,
// which then also hold the texts that a full conversion reads.
[[gnu::noinline]] int compare_copies(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    char wx[WINDOW] = {};
    char wy[WINDOW] = {};
    std::memcpy(wx, x, CELL_SIZE);
    std::memcpy(wy, y, CELL_SIZE);
    DecimalScan a{};
    DecimalScan b{};
    if (!scan_scientific(wx, a))
        a = scan_decimal(wx);
    if (!scan_scientific(wy, b))
        b = scan_decimal(wy);
    const int order = order_of_scans(a, b);
    if (order != UNDECIDED)
        return order;
    const double vx = value_of(a);
    const double vy = value_of(b);
    return (vx > vy) - (vx < vy);
}

}  // namespace

double numeric_value(const char* text)
{
    // A text longer than this is most often a long number, which the fast
    // path would scan only to give up: it is converted at once.
    constexpr std::size_t FAST_TEXT = 20;
    static_assert(FAST_TEXT <= WINDOW_TEXT);
    const std::size_t length = std::strlen(text);
    if (length > FAST_TEXT)
        return long_value(text);
    char window[WINDOW] = {};
    std::memcpy(window, text, length + 1);
    DecimalScan scan{};
    if (!scan_scientific(window, scan))
        scan = scan_decimal(window);
    return value_of(scan);
}

int compare_numbers(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    // Most keys are read in place, and most pairs are settled by that.
    DecimalScan a{};
    DecimalScan b{};
    if (scan_scientific(x, a) && scan_scientific(y, b)) {
        const int order = order_of_numbers(a, b);
        if (order != UNDECIDED)
            return order;
    }
    return compare_copies(x, y);
}
