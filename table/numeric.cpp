#include "table/numeric.hpp"

#include <cfloat>
#include <cstdint>
#include <cstring>

#include <fast_float/fast_float.h>

#include "table/decimal_scan.hpp"

using namespace decimal;

namespace {

bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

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

double long_value(const char* text)
{
    bool negative = false;
    const char* mantissa = mantissa_of(text, negative);
    if (mantissa == nullptr)
        return 0.0;
    const double value = exact_value(mantissa, mantissa + std::strlen(mantissa));
    return negative ? -value : value;
}

}  // namespace

DecimalScan decimal::scan_window(const char (&window)[WINDOW])
{
    DecimalScan scan{};
    if (!scan_scientific(window, scan))
        scan = scan_decimal(window);
    return scan;
}

double decimal::value_of(const DecimalScan& scan)
{
    if (scan.mantissa == nullptr)
        return 0.0;
    double value = 0.0;
    if (scan.digits != 0 && !fast_value(scan, value))
        value = exact_value(scan.mantissa, scan.mantissa + std::strlen(scan.mantissa));
    return scan.negative ? -value : value;
}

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
    return value_of(scan_window(window));
}
