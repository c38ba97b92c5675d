#include "sorting/sort.hpp"

#include <climits>

#include "sorting/text_order.hpp"
#include "table/numeric.hpp"

// The orders give where a text ends a value beyond any two bytes' gap, and
// elsewhere the gap of the folded bytes, as the loop over them would: the
// end is given as that loop gives it.
int compare_text(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE])
{
    const int order = text_order(a, b);
    return order < -UCHAR_MAX ? -1 : order > UCHAR_MAX ? 1 : order;
}

// Here rather than beside the passes, which compare through text_order
// themselves: a program that only sorts then links none of this, which
// on DOS leaves its code half a kilobyte more room. Numeric keys are read
// from the texts at every comparison: the cells stay the only state.
bool keys_out_of_order(ColumnKind kind, SortDirection direction, const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    const int order = kind == ColumnKind::alphabetic ? compare_text(x, y) : compare_numbers(x, y);
    return direction == SortDirection::increasing ? order > 0 : order < 0;
}
