#include "dos/powers_of_five.hpp"

#include <cstddef>

namespace {

// Each entry holds the first 128 bits of a power of five, its top bit set:
// for 5^q, q >= 0, those of 5^q itself; for 5^-k, those of 2^B / 5^k for
// any B large enough, and one more for k up to 27. (The header's generator
// writes the latter as floor(2^b / 5^k) + 1 cut to 128 bits, b of 2z + 128
// or z + 127 where 2^(z - 1) < 5^k < 2^z; for k > 27 the one it adds never
// reaches past the bits it then drops, which the host test confirms.)
//
// Both come from exact integers of 16-bit limbs, the lowest first: 5^q by
// multiplying 2^128 by 5, and floor(2^B / 5^k) by dividing 2^B by 5, since
// floor(floor(x / 5) / 5^k) = floor(x / 5^(k + 1)). B = 944 leaves
// 2^944 / 5^342 at 150 bits, so every number has at least nine limbs, and
// the nine highest hold the 128 bits wherever they start. 16-bit limbs
// keep the code small where 16-bit operations need no prefix, and each
// step a division of 32 bits by 5. None of the entries rounded up has its
// low 16 bits all ones, so the one added never carries further.
constexpr int LIMBS = 60;
constexpr int BITS = 16;
constexpr int HIGHEST_ROUNDED_UP = 27;
constexpr int ENTRY_PIECES = 8;

struct Number {
    std::uint16_t limbs[LIMBS];
    int top;  // the highest limb that is not 0, at least 8
};

// Writes the first 128 bits of `number`, plus `extra`, at `entry`: the
// eight 16-bit pieces of its two words, each word's lowest first, as a
// little-endian machine holds them.
void write_entry(const Number& number, std::uint16_t extra, std::uint16_t* entry)
{
    const int shift = __builtin_clz(number.limbs[number.top]) - BITS;
    for (int j = 0; j < ENTRY_PIECES; ++j) {
        const std::uint32_t pair
            = (static_cast<std::uint32_t>(number.limbs[number.top - j]) << BITS) | number.limbs[number.top - j - 1];
        entry[j ^ 3] = static_cast<std::uint16_t>((pair << shift) >> BITS);
    }
    entry[4] += extra;
}

}  // namespace

void dos_make_powers_of_five(std::uint16_t (&table)[dos::POWER_OF_FIVE_PIECES])
{
    Number number{};
    number.top = LIMBS - 1;
    number.limbs[number.top] = 1;
    for (int k = 1; k <= -dos::LOWEST_POWER_OF_FIVE; ++k) {
        std::uint32_t remainder = 0;
        for (int i = number.top; i >= 0; --i) {
            const std::uint32_t value = (remainder << BITS) | number.limbs[i];
            number.limbs[i] = static_cast<std::uint16_t>(value / 5);
            remainder = value % 5;
        }
        if (number.limbs[number.top] == 0)
            --number.top;
        write_entry(number, k <= HIGHEST_ROUNDED_UP ? 1 : 0,
            &table[static_cast<std::size_t>(ENTRY_PIECES * (-dos::LOWEST_POWER_OF_FIVE - k))]);
    }
    number = Number{};
    number.top = 8;
    number.limbs[number.top] = 1;
    for (int q = 0; q <= dos::HIGHEST_POWER_OF_FIVE; ++q) {
        write_entry(number, 0, &table[static_cast<std::size_t>(ENTRY_PIECES * (q - dos::LOWEST_POWER_OF_FIVE))]);
        std::uint32_t carry = 0;
        for (int i = 0; i <= number.top; ++i) {
            carry += number.limbs[i] * 5U;
            number.limbs[i] = static_cast<std::uint16_t>(carry);
            carry >>= BITS;
        }
        if (carry != 0)
            number.limbs[++number.top] = static_cast<std::uint16_t>(carry);
    }
}
