#pragma once
#include "table/column_table.hpp"

// The value of the decimal number at the start of `text`, after any leading
// white space: an optional sign, digits with at most one decimal point, and
// an optional exponent of E, e, D or d with an optional sign and digits. The
// longest such prefix gives the nearest double, whatever the locale; one too
// large gives an infinity of its sign, one too small a zero of its sign. A
// text that does not begin with a number is worth 0. A number written with D
// or d and longer than 256 characters is read without its exponent.
double numeric_value(const char* text);

// Orders the numbers at the start of the cells `x` and `y` exactly as their
// values from numeric_value order: negative when x's is smaller, zero when they are
// equal (zeros of either sign are equal, and so are two infinities of one
// sign), positive when x's is larger. Both texts are read at every call.
int compare_numbers(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE]);

// The six characters that count as white space: space and 0x09 to 0x0D.
inline bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
