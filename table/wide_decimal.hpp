#pragma once
// A number's text read with every digit it has, and the double nearest its
// value worked out from that: what the numeric comparison asks for the pairs
// that their first digits leave open. Why the answer is exact is told in
// wide_decimal.cpp.
#include <cstdint>

#include "table/column_table.hpp"

namespace wide_decimal {

// A number's value as n times 10^power, n = high 2^64 + low read from all
// its digits; n is 0 for a zero and for a text that holds no number.
struct WideDecimal {
    std::uint64_t high;
    std::uint64_t low;
    long power;
    bool negative;
};

// Reads the number of the cell `text` as numeric_value reads a text: up to
// its terminator or the cell's end, whichever comes first.
WideDecimal read_wide(const char (&text)[CELL_SIZE]);

// The bits of the double nearest the value of `number` without its sign,
// ties to even, those of the infinity past the largest double; false where
// the bounded product leaves the rounding open and only the full
// conversion can tell.
bool nearest_double_bits(const WideDecimal& number, std::uint64_t& bits);

// The order of the values of the cells `x` and `y`, as compare_numbers gives
// it, or 2 where the rounding of either is left open.
int compare_wide(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE]);

}  // namespace wide_decimal
