#include "table/numeric.hpp"

#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// from_chars knows only E and e, so a number written with D or d is copied
// with its letter replaced. A longer one is read without its exponent; texts
// of the data file come in pieces of at most 80 characters, far below this.
constexpr std::size_t COPY_SIZE = 256;

const char* skip_digits(const char* p)
{
    while (is_digit(*p))
        ++p;
    return p;
}

// The power of ten of the first significant digit, exponent included, for a
// number that from_chars found out of range: positive when it is too large,
// negative when it is too small. Out of range means beyond 1e308 or below
// 1e-323, so the sign of this estimate decides between the two.
long decimal_magnitude(const char* mantissa, const char* mantissa_end, const char* exponent)
{
    const char* p = mantissa;
    while (p < mantissa_end && (*p == '0' || *p == '.'))
        ++p;
    const char* point
        = static_cast<const char*>(std::memchr(mantissa, '.', static_cast<std::size_t>(mantissa_end - mantissa)));
    if (point == nullptr)
        point = mantissa_end;
    const long magnitude = p < point ? static_cast<long>(point - p) - 1 : -static_cast<long>(p - point);

    long power = 0;
    if (exponent != nullptr) {
        bool negative = *exponent == '-';
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        // Saturate: a power beyond a million settles the question already.
        for (; is_digit(*exponent); ++exponent) {
            if (power < 1000000)
                power = power * 10 + (*exponent - '0');
        }
        if (negative)
            power = -power;
    }
    return magnitude + power;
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

    const char* mantissa = p;
    p = skip_digits(p);
    bool has_digits = p != mantissa;
    if (*p == '.') {
        const char* fraction = p + 1;
        p = skip_digits(fraction);
        has_digits = has_digits || p != fraction;
    }
    if (!has_digits)
        return 0.0;
    const char* mantissa_end = p;

    // An exponent letter counts only when digits follow it.
    const char* exponent = nullptr;
    const char* end = mantissa_end;
    if (is_exponent_letter(*mantissa_end)) {
        const char* q = mantissa_end + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (is_digit(*q)) {
            exponent = mantissa_end + 1;
            end = skip_digits(q);
        }
    }

    const char* first = mantissa;
    const char* last = end;
    char copy[COPY_SIZE];
    if (exponent != nullptr && (*mantissa_end == 'D' || *mantissa_end == 'd')) {
        const auto length = static_cast<std::size_t>(end - mantissa);
        if (length <= COPY_SIZE) {
            std::memcpy(copy, mantissa, length);
            copy[mantissa_end - mantissa] = 'e';
            first = copy;
            last = copy + length;
        } else {
            exponent = nullptr;
            last = mantissa_end;
        }
    }

    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        value = decimal_magnitude(mantissa, mantissa_end, exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}
