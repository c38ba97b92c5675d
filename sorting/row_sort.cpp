#include "sorting/sort.hpp"

#include <cstdint>
#include <cstdio>

#include "table/cell_words.hpp"
#include "table/numeric.hpp"

namespace {

// Whether the comparison's `order` of two neighbours means that they are out
// of order for `direction`.
bool puts_out_of_order(SortDirection direction, int order)
{
    return direction == SortDirection::increasing ? order > 0 : order < 0;
}

}  // namespace

// Numeric keys are read from the texts at every comparison: the cells stay
// the only state.
bool keys_out_of_order(ColumnKind kind, SortDirection direction, const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    return puts_out_of_order(direction, kind == ColumnKind::alphabetic ? compare_text(x, y) : compare_numbers(x, y));
}

// Exchanges the `Piece`s at `x` and `y`.
template <typename Piece> void swap_piece(char* x, char* y)
{
    const auto from_x = load_word<Piece>(x);
    store_word(x, load_word<Piece>(y));
    store_word(y, from_x);
}

// Where the machine has 64-bit words it has 16-byte registers too: a cell
// is then two halves that overlap in the middle, both cells read before
// either is written, two loads and two stores a cell. With 32-bit words
// that would be sixteen words held at once, more than the registers, so the
// cells are exchanged a word at a time, the last few bytes in a half word.
void swap_cells(char* x, char* y)
{
    if constexpr (sizeof(MachineWord) >= 8) {
        constexpr int HALF = 16;
        constexpr int SECOND = CELL_SIZE - HALF;
        static_assert(2 * HALF >= CELL_SIZE && SECOND >= 0);
        char x_first[HALF];
        char x_second[HALF];
        char y_first[HALF];
        char y_second[HALF];
        __builtin_memcpy(x_first, x, HALF);
        __builtin_memcpy(x_second, x + SECOND, HALF);
        __builtin_memcpy(y_first, y, HALF);
        __builtin_memcpy(y_second, y + SECOND, HALF);
        __builtin_memcpy(x, y_first, HALF);
        __builtin_memcpy(x + SECOND, y_second, HALF);
        __builtin_memcpy(y, x_first, HALF);
        __builtin_memcpy(y + SECOND, x_second, HALF);
    } else {
        static_assert(CELL_SIZE % 4 == 2);
        int at = 0;
        for (; at + 4 <= CELL_SIZE; at += 4)
            swap_piece<std::uint32_t>(x + at, y + at);
        swap_piece<std::uint16_t>(x + at, y + at);
    }
}

void swap_rows(ColumnTable& table, int i, int j)
{
    // The cells' bytes could alias the count, so it is read once.
    const int columns = stored_columns(table);
    for (int column = 0; column < columns; ++column)
        swap_cells(table.cells[column][i], table.cells[column][j]);
}

namespace {

#if __STDC_HOSTED__

// Where each row of the sorted table comes from. The passes exchange these
// numbers instead of the rows' cells, and the cells move once, at the end:
// on a wide table an exchange of every column's cells cost more than the
// comparison before it. Comparisons read the keys through the order, so each
// pass compares and exchanges the same rows as one that moved the cells.
// The DOS build has no room for the order: its data segment is full, and
// the deepest use of its stack lies below the passes, in a comparison.
using RowNumber = std::uint8_t;
static_assert(MAX_ROWS - 1 <= UINT8_MAX);
RowNumber row_order[MAX_ROWS];

// One row's cells, the first of a cycle of rows being moved.
char held_row[MAX_COLUMNS][CELL_SIZE];

// Moves the rows of `table` to the places that row_order gives them,
// following each cycle of the order with one row held, and leaves the order
// as it started.
void apply_row_order(ColumnTable& table, int rows)
{
    const int columns = stored_columns(table);
    for (int start = 0; start < rows; ++start) {
        if (row_order[start] == start)
            continue;
        for (int column = 0; column < columns; ++column)
            __builtin_memcpy(held_row[column], table.cells[column][start], CELL_SIZE);
        int to = start;
        for (int from = row_order[to]; from != start; from = row_order[to]) {
            for (int column = 0; column < columns; ++column)
                __builtin_memcpy(table.cells[column][to], table.cells[column][from], CELL_SIZE);
            row_order[to] = static_cast<RowNumber>(to);
            to = from;
        }
        for (int column = 0; column < columns; ++column)
            __builtin_memcpy(table.cells[column][to], held_row[column], CELL_SIZE);
        row_order[to] = static_cast<RowNumber>(to);
    }
}

#endif

// One loop for each kind of column and direction, so that no comparison
// asks which kind or direction it is. Passes are not shortened: at most 200
// rows, and each pass runs over the whole table until one exchanges nothing.
template <SortDirection DIRECTION, typename Compare>
void passes_moving_cells(ColumnTable& table, int column, int rows, Compare compare)
{
    const auto& keys = table.cells[column];
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int i = 0; i + 1 < rows; ++i) {
            if (puts_out_of_order(DIRECTION, compare(keys[i], keys[i + 1]))) {
                swap_rows(table, i, i + 1);
                exchanged = true;
            }
        }
    }
}

#if __STDC_HOSTED__

template <SortDirection DIRECTION, typename Compare>
void passes_ordering_rows(ColumnTable& table, int column, int rows, Compare compare)
{
    const auto& keys = table.cells[column];
    for (int row = 0; row < rows; ++row)
        row_order[row] = static_cast<RowNumber>(row);
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        // The row that moves on with an exchange stays the first of the
        // next pair, its key already found.
        RowNumber first = row_order[0];
        const char(*first_key)[CELL_SIZE] = &keys[first];
        for (int i = 0; i + 1 < rows; ++i) {
            const RowNumber second = row_order[i + 1];
            const char(*second_key)[CELL_SIZE] = &keys[second];
            if (puts_out_of_order(DIRECTION, compare(*first_key, *second_key))) {
                row_order[i] = second;
                row_order[i + 1] = first;
                exchanged = true;
            } else {
                first = second;
                first_key = second_key;
            }
        }
    }
    apply_row_order(table, rows);
}

#endif

// A row of one cell is exchanged in fewer instructions than its number is
// looked up, and its cells are in place at the end.
template <SortDirection DIRECTION, typename Compare>
void bubble_passes(ColumnTable& table, int column, int rows, Compare compare)
{
#if __STDC_HOSTED__
    if (stored_columns(table) > 1) {
        passes_ordering_rows<DIRECTION>(table, column, rows, compare);
        return;
    }
#endif
    passes_moving_cells<DIRECTION>(table, column, rows, compare);
}

template <typename Compare> void bubble_passes(ColumnTable& table, int column, int rows, Compare compare)
{
    if (table.direction == SortDirection::increasing)
        bubble_passes<SortDirection::increasing>(table, column, rows, compare);
    else
        bubble_passes<SortDirection::decreasing>(table, column, rows, compare);
}

}  // namespace

void sort_table(ColumnTable& table)
{
    const int column = table.sort_column - 1;
    if (column < 0 || column >= stored_columns(table))
        return;
    const ColumnKind kind = table.kinds[column];
    const SortDirection direction = table.direction;
    std::printf("%s %s sort on column %d\n", direction == SortDirection::increasing ? "increasing" : "decreasing",
        kind == ColumnKind::alphabetic ? "alphabetic" : "numeric", table.sort_column);

    const int rows = table.row_count < MAX_ROWS ? table.row_count : MAX_ROWS;
    if (kind == ColumnKind::alphabetic)
        bubble_passes(table, column, rows, compare_text);
    else
        bubble_passes(table, column, rows, compare_numbers);
}
