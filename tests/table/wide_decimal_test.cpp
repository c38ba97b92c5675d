#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <fast_float/fast_float.h>

#include "table/numeric.hpp"
#include "table/wide_decimal.hpp"

namespace {

// Numbers of any size, 32 bits a limb, the lowest first.
using Big = std::vector<std::uint64_t>;

void trim(Big& n)
{
    while (!n.empty() && n.back() == 0)
        n.pop_back();
}

Big times(const Big& a, const Big& b)
{
    Big product(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const std::uint64_t sum = product[i + j] + a[i] * b[j] + carry;
            product[i + j] = sum & 0xFFFFFFFFU;
            carry = sum >> 32;
        }
        product[i + b.size()] += carry;
    }
    trim(product);
    return product;
}

int bit_length(const Big& n) { return n.empty() ? 0 : 32 * static_cast<int>(n.size() - 1) + std::bit_width(n.back()); }

// -1, 0 or 1 as a is below, equal to or above b.
int compared(const Big& a, const Big& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

Big plus(const Big& a, const Big& b)
{
    Big sum(std::max(a.size(), b.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        carry += (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        sum[i] = carry & 0xFFFFFFFFU;
        carry >>= 32;
    }
    trim(sum);
    return sum;
}

Big power_of_two(int power)
{
    Big n(static_cast<std::size_t>(power / 32 + 1), 0);
    n.back() = std::uint64_t{1} << (power % 32);
    return n;
}

Big of_128(std::uint64_t high, std::uint64_t low)
{
    Big n{low & 0xFFFFFFFFU, low >> 32, high & 0xFFFFFFFFU, high >> 32};
    trim(n);
    return n;
}

}  // namespace

// The proof's bound on fast_float's table, for every entry: T within one of
// 5^q 2^-b, b = floor(q log2 5) - 127.
TEST(WideDecimal, TableHoldsEveryPowerOfFiveWithinOneUnit)
{
    constexpr int LOWEST = fast_float::powers::smallest_power_of_five;
    constexpr int HIGHEST = fast_float::powers::largest_power_of_five;
    Big five_to_the{1};
    std::vector<Big> powers;
    for (int q = 0; q <= std::max(-LOWEST, HIGHEST); ++q) {
        powers.push_back(five_to_the);
        five_to_the = times(five_to_the, Big{5});
    }
    for (int q = LOWEST; q <= HIGHEST; ++q) {
        const std::uint64_t* entry = &fast_float::powers::power_of_five_128[2 * (q - LOWEST)];
        const Big t = of_128(entry[0], entry[1]);
        const int b = (((152170 + 65536) * q) >> 16) - q - 127;
        const Big& p = powers[static_cast<std::size_t>(q < 0 ? -q : q)];
        const int length = bit_length(p);
        ASSERT_EQ(bit_length(t), 128) << q;
        if (q >= 0) {
            // 5^q 2^-b = p / 2^(length - 128): T 2^(length - 128) within 2^(length - 128) of p.
            ASSERT_EQ(b, length - 128) << q;
            if (length <= 128) {
                ASSERT_EQ(compared(times(p, power_of_two(128 - length)), t), 0) << q;
                continue;
            }
            const Big unit = power_of_two(length - 128);
            const Big scaled = times(t, unit);
            ASSERT_EQ(compared(scaled, plus(p, unit)), -1) << q;
            ASSERT_EQ(compared(plus(scaled, unit), p), 1) << q;
        } else {
            // 5^q 2^-b = 2^(127 + length) / p: T p within p of 2^(127 + length).
            ASSERT_EQ(b, -(127 + length)) << q;
            const Big whole = power_of_two(127 + length);
            const Big scaled = times(t, p);
            ASSERT_EQ(compared(scaled, plus(whole, p)), -1) << q;
            ASSERT_EQ(compared(plus(scaled, p), whole), 1) << q;
        }
    }
}

namespace {

struct Cell {
    char text[CELL_SIZE];
};

Cell cell_of(const std::string& text)
{
    Cell cell{};
    std::memcpy(cell.text, text.data(), std::min(text.size(), sizeof cell.text - 1));
    return cell;
}

std::uint64_t bits_of(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What the wide reading gives a text, against fast_float's rounding of it;
// false where the rounding is left open.
bool settles_as_fast_float(const std::string& text)
{
    const Cell cell = cell_of(text);
    std::uint64_t bits = 0;
    if (!wide_decimal::nearest_double_bits(wide_decimal::read_wide(cell.text), bits))
        return false;
    EXPECT_EQ(bits, bits_of(std::fabs(numeric_value(cell.text)))) << text;
    return true;
}

// `value` written with `digits` significant digits, the last one moved by
// `units`, in the shape %e gives.
std::string written(long double value, int digits, int units)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", digits - 1, value);
    std::string s = text;
    const std::size_t exponent = s.find('e');
    // Moves the last digit, carrying into the ones before it; a carry out of
    // the first digit is left to the comparison against fast_float.
    for (int step = 0; step < (units < 0 ? -units : units); ++step) {
        for (std::size_t at = exponent - 1;; --at) {
            if (s[at] == '.')
                continue;
            if (units > 0 ? s[at] != '9' : s[at] != '0') {
                s[at] = static_cast<char>(s[at] + (units > 0 ? 1 : -1));
                break;
            }
            s[at] = units > 0 ? '0' : '9';
            if (at == 0)
                break;
        }
    }
    return s;
}

}  // namespace

// Texts within a unit of their last digit of the midpoints between
// neighbouring doubles of every kind, written with 17 to 25 digits:
// normal doubles anywhere, subnormal ones, those next to the largest and
// the infinity past it. The texts a unit away from a midpoint are settled
// by the product; only the midpoints themselves may be left to fast_float.
TEST(WideDecimal, RoundsTextsAroundEveryKindOfMidpointAsFastFloat)
{
    std::mt19937_64 random(20270105);
    const auto midpoint = [](double value) {
        const double next = std::nextafter(value, HUGE_VAL);
        // Past the largest double the next one up is 2^1024.
        const long double above = std::isinf(next) ? std::ldexp(1.0L, 1024) : static_cast<long double>(next);
        return (static_cast<long double>(value) + above) / 2;
    };
    const auto sweep = [&](double value, const char* kind) {
        const long double middle = midpoint(value);
        for (int digits = 17; digits <= 25; ++digits) {
            for (int units = -1; units <= 1; ++units) {
                const std::string text = written(middle, digits, units);
                if (text.size() >= CELL_SIZE)
                    continue;
                const bool settled = settles_as_fast_float(text);
                // Past 10^-342 the table ends, and fast_float converts.
                const int power = std::atoi(text.c_str() + text.find('e') + 1) - (digits - 1);
                if (units != 0 && digits >= 20 && power >= fast_float::powers::smallest_power_of_five) {
                    EXPECT_TRUE(settled) << text << ", near a " << kind << " midpoint, left open";
                }
            }
        }
    };
    for (int i = 0; i < 6000; ++i) {
        const std::uint64_t bits = random() & 0x7FEFFFFFFFFFFFFFU;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        sweep(value, "normal");
    }
    for (int i = 0; i < 3000; ++i)
        sweep(std::ldexp(static_cast<double>(random() >> (12 + random() % 52)), -1074), "subnormal");
    sweep(std::nextafter(DBL_MIN, 0.0), "last subnormal");
    double largest = DBL_MAX;
    for (int i = 0; i < 3000; ++i, largest = std::nextafter(largest, 0.0))
        sweep(largest, "largest");
}

// Midpoints written exactly: integers past 2^53, and binary fractions short
// enough for a cell. A tie goes to the even neighbour, whether the product
// or fast_float settles it.
TEST(WideDecimal, RoundsExactMidpointsToEven)
{
    std::mt19937_64 random(20270106);
    for (int power = 36; power <= 95; ++power) {
        for (int i = 0; i < 400; ++i) {
            const double value = std::ldexp(1.0 + std::ldexp(static_cast<double>(random() >> 12), -52), power);
            const long double middle = (static_cast<long double>(value) + std::nextafter(value, HUGE_VAL)) / 2;
            char text[64];
            std::snprintf(text, sizeof text, "%.*Lf", power >= 53 ? 0 : 53 - power, middle);
            if (std::strlen(text) >= CELL_SIZE)
                continue;
            settles_as_fast_float(text);
            const Cell cell = cell_of(text);
            const Cell even = cell_of(written(static_cast<long double>(value), 17, 0));
            const double rounded = numeric_value(text);
            const int expected = (rounded > value) - (rounded < value);
            EXPECT_EQ(std::clamp(compare_numbers(cell.text, even.text), -1, 1), expected) << text;
        }
    }
}

// Every shape the reading must splice or pass over, each against fast_float.
TEST(WideDecimal, ReadsEveryDigitOfEveryShape)
{
    const char* texts[] = {
        "1",
        "0",
        "-0",
        ".5",
        "5.",
        "  +000123.4500",
        "12345678901234567890123456789",
        "12345678901234567890.123456789",
        ".1234567890123456789012345678",
        "0.000000000000000000000000001",
        "99999999999999999999999999e-1",
        "1.2345678901234567890123D+300",
        "1.2345678901234567890123e-320",
        "4.9406564584124654e-324",
        "2.4703282292062328e-324",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "1e309",
        "1e-400",
        "12kg",
        "1e",
        "1.5e+",
        "\t-3.25E-2 m",
        "7.25e+1",
        "1e05",
        "-2.5E-7",
        "1.0000000000000001268557e+300",
        "1e0305",
        "1e-00000000000000000000000309",
        "1234567890123456789012345e+2",
    };
    for (const char* text : texts)
        settles_as_fast_float(text);
}

namespace {

// The order of the doubles that fast_float gives two texts.
int fast_float_order(const Cell& x, const Cell& y)
{
    const double a = numeric_value(x.text);
    const double b = numeric_value(y.text);
    return (a > b) - (a < b);
}

}  // namespace

// Pairs whose second text is laid out as the first, or nearly: the digits
// it has of its own are read, and only those. Each pair is compared both
// ways against fast_float's doubles.
TEST(WideDecimal, ReadsOnlyTheDigitsOfATextLaidOutAsTheOther)
{
    const struct {
        const char* x;
        const char* y;
        const char* catches;
    } cases[] = {
        {"1.0000000000000001268557e+300", "1.0000000000000002755573e+300", "neighbouring doubles taken as one"},
        {"  -0012345.6789012345678e-12", "  -0012345.6789012345679e-12", "blanks, sign and zeros lost"},
        {"1.2345678901234567e+301", "1.2345678901234567e+300", "a digit of the exponent taken as the other's"},
        {"1.2345678901234567e+300", "1.2345678901234567e-300", "the sign of the exponent taken as the other's"},
        {"+1.2345678901234567890", "-1.2345678901234567890", "the sign taken as the other's"},
        {"12.345678901234567890", "123.45678901234567890", "the point taken as the other's"},
        {"1234567890123456789012", "1234567890123456789013", "the last digit of a cell-long integer lost"},
        {"1234567890123456789012e1", "1234567890123456789012d1", "the letter of the exponent misread"},
        {"12345678901234567890kg", "12345678901234567891kg", "digits before a unit misread"},
        {"abc", "abd", "a text of no number read as digits"},
    };
    for (const auto& c : cases) {
        const Cell x = cell_of(c.x);
        const Cell y = cell_of(c.y);
        EXPECT_EQ(wide_decimal::compare_wide(x.text, y.text), fast_float_order(x, y))
            << c.x << " vs " << c.y << ": " << c.catches;
        EXPECT_EQ(wide_decimal::compare_wide(y.text, x.text), fast_float_order(y, x))
            << c.y << " vs " << c.x << ": " << c.catches;
    }
    // Digits after the terminator, where the first text's would follow.
    Cell x = cell_of("123456789012345678");
    Cell y = x;
    std::memcpy(x.text + 19, "1234", 4);
    std::memcpy(y.text + 19, "1294", 4);
    EXPECT_EQ(wide_decimal::compare_wide(x.text, y.text), 0) << "digits after the terminator read";
    // Random digits of texts of every layout, changed anywhere but in
    // their exponents.
    const char* layouts[]
        = {"1.0000000000000001268557e+300", "  -0012345.6789012345678e-12", "9.999999999999999999e-310",
            "123456789012345678901234567", "-.12345678901234567890123", "1.7976931348623157999e308"};
    std::mt19937_64 random(20270105);
    for (const char* layout : layouts) {
        const std::string text = layout;
        const std::size_t digits_end = std::min(text.find_first_of("eE"), text.size());
        for (int i = 0; i < 2000; ++i) {
            std::string other = text;
            for (std::size_t at = 0; at < digits_end; ++at) {
                if (other[at] >= '0' && other[at] <= '9' && random() % 4 == 0)
                    other[at] = static_cast<char>('0' + random() % 10);
            }
            const Cell x = cell_of(text);
            const Cell y = cell_of(other);
            const int order = wide_decimal::compare_wide(x.text, y.text);
            if (order != 2) {
                ASSERT_EQ(order, fast_float_order(x, y)) << text << " vs " << other;
            }
        }
    }
}

namespace {

// The decimal digits of high 2^64 + low.
std::string decimal_of(std::uint64_t high, std::uint64_t low)
{
    std::uint32_t limbs[4] = {static_cast<std::uint32_t>(high >> 32), static_cast<std::uint32_t>(high),
        static_cast<std::uint32_t>(low >> 32), static_cast<std::uint32_t>(low)};
    std::string digits;
    do {
        std::uint64_t rest = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t part = (rest << 32) | limb;
            limb = static_cast<std::uint32_t>(part / 10);
            rest = part % 10;
        }
        digits.insert(digits.begin(), static_cast<char>('0' + rest));
    } while ((limbs[0] | limbs[1] | limbs[2] | limbs[3]) != 0);
    return digits;
}

}  // namespace

// Integers, which are rounded without a product, around the midpoints
// between neighbouring doubles of every length up to the cell's, exact
// midpoints of both parities among them, and the integers that doubles
// hold exactly: every one is settled, as fast_float rounds it.
TEST(WideDecimal, RoundsIntegersAroundMidpointsWithoutFastFloat)
{
    std::mt19937_64 random(20270105);
    for (int length = 1; length <= 96; ++length) {
        for (int i = 0; i < 300; ++i) {
            // A random integer of `length` bits, or a midpoint of that many.
            std::uint64_t high = 0;
            std::uint64_t low = 0;
            const std::uint64_t top = random() | (std::uint64_t{1} << 63);
            if (length <= 64) {
                low = top >> (64 - length);
            } else {
                high = top >> (128 - length);
                low = (top << (length - 64)) | (random() >> (128 - length));
            }
            if (length > 54 && i % 2 == 0) {
                // Clear the bits below the highest one that rounding drops.
                const int dropped = length - 53;
                if (dropped - 1 < 64) {
                    low &= ~std::uint64_t{0} << (dropped - 1);
                    low |= std::uint64_t{1} << (dropped - 1);
                } else {
                    low = 0;
                    high &= ~std::uint64_t{0} << (dropped - 65);
                    high |= std::uint64_t{1} << (dropped - 65);
                }
            }
            for (int step = -1; step <= 1; ++step) {
                std::uint64_t h = high;
                std::uint64_t l = low + static_cast<std::uint64_t>(step);
                if (step > 0 && l == 0)
                    ++h;
                if (step < 0 && l == ~std::uint64_t{0})
                    --h;
                const std::string text = decimal_of(h, l);
                ASSERT_TRUE(settles_as_fast_float(text)) << text << " left to fast_float";
                if (text.size() < CELL_SIZE - 1) {
                    ASSERT_TRUE(settles_as_fast_float("-" + text)) << "-" << text << " left to fast_float";
                }
            }
        }
    }
}
