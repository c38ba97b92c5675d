#include "table/numeric.hpp"

#include <cfloat>
#include <cstdint>
#include <cstring>

#include <fast_float/fast_float.h>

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

// The value of the unsigned number at `mantissa`, which begins with a digit,
// or a point and a digit. fast_float reads the same grammar but for the
// exponent letters D and d, finds the number's end itself, and gives an
// infinity or a zero where the value is out of range.
double exact_value(const char* mantissa, const char* text_end)
{
    double value = 0.0;
    const fast_float::from_chars_result result = fast_float::from_chars(mantissa, text_end, value);
    long exponent = 0;
    const char* end = read_exponent(result.ptr, exponent);
    if (end != result.ptr) {
        // Only a D or d stops the conversion before an exponent with digits.
        const auto length = static_cast<std::size_t>(end - mantissa);
        char copy[COPY_SIZE];
        if (length <= COPY_SIZE) {
            std::memcpy(copy, mantissa, length);
            copy[result.ptr - mantissa] = 'e';
            fast_float::from_chars(copy, copy + length, value);
        }
    }
    return value;
}

// Most cell texts have few digits and a small power of ten. Then the digits
// and the power are both exact doubles, and one multiplication or division
// rounds correctly, as the full conversion would (Clinger's fast path), at a fraction
// of its cost. Returns false for any other number, and wherever doubles are
// evaluated in wider precision, which would round twice.
bool fast_value(const char* mantissa, double& value)
{
#if FLT_EVAL_METHOD == 0
    static constexpr double POWERS[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
        1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr long MAX_POWER = 22;
    constexpr int MAX_DIGITS = 15;  // fit a double's 53 bits whatever they are

    std::uint64_t digits = 0;
    int count = 0;
    const char* p = mantissa;
    for (; is_digit(*p); ++p) {
        if (++count > MAX_DIGITS)
            return false;
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    long fraction_digits = 0;
    if (*p == '.') {
        for (++p; is_digit(*p); ++p, ++fraction_digits) {
            if (++count > MAX_DIGITS)
                return false;
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        }
    }
    long exponent = 0;
    read_exponent(p, exponent);
    const long power = exponent - fraction_digits;
    if (power < -MAX_POWER || power > MAX_POWER)
        return false;
    const auto exact = static_cast<double>(digits);
    value = power < 0 ? exact / POWERS[-power] : exact * POWERS[power];
    return true;
#else
    (void)mantissa;
    (void)value;
    return false;
#endif
}

}  // namespace

double numeric_value(const char* text)
{
    const char* p = text;
    while (is_white_space(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (!is_digit(*p) && !(*p == '.' && is_digit(p[1])))
        return 0.0;
    // A text longer than the fast path's numbers is most often a long
    // number, which it would scan only to give up: the conversion takes it at once.
    constexpr std::size_t FAST_TEXT = 20;
    const std::size_t length = std::strlen(p);
    double value = 0.0;
    if (length > FAST_TEXT || !fast_value(p, value))
        value = exact_value(p, p + length);
    return negative ? -value : value;
}
