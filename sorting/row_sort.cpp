#include "sorting/sort.hpp"

#include <cstdint>
#include <cstdio>

#include "sorting/text_order.hpp"
#include "table/cell_words.hpp"
#include "table/numeric.hpp"
#include "table/numeric_order.hpp"

namespace {

// Whether the comparison's `order` of two neighbours means that they are out
// of order for `direction`.
bool puts_out_of_order(SortDirection direction, int order)
{
    return direction == SortDirection::increasing ? order > 0 : order < 0;
}

}  // namespace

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

// Where each row of the sorted table comes from. The passes exchange these
// numbers instead of the rows' cells, and the cells move once, at the end:
// on a wide table an exchange of every column's cells cost more than the
// comparison before it. Comparisons read the keys through the order, so each
// pass compares and exchanges the same rows as one that moved the cells.
//
// The order is static, a byte a row: on the stack of the passes it would
// add to the deepest use of the DOS build's stack, a numeric comparison
// within them, which has too little room left for it; the data segment has
// just enough, which the link checks.
using RowNumber = std::uint8_t;
static_assert(MAX_ROWS - 1 <= UINT8_MAX);
RowNumber row_order[MAX_ROWS];

// Moves the rows of `table` to the places that row_order gives them. Along
// each cycle of the order, exchanging the row at `to` with the one that
// belongs there leaves the row that started the cycle at the next place of
// it, so no row is held aside: the DOS build has no room in its data for
// one.
// The cells of column `in_place`, when it is one, are where they belong
// already.
void apply_row_order(ColumnTable& table, int rows, int in_place = -1)
{
    const int columns = stored_columns(table);
    for (int start = 0; start < rows; ++start) {
        int to = start;
        for (int from = row_order[to]; from != start; from = row_order[to]) {
            for (int column = 0; column < columns; ++column) {
                if (column != in_place)
                    swap_cells(table.cells[column][to], table.cells[column][from]);
            }
            row_order[to] = static_cast<RowNumber>(to);
            to = from;
        }
        row_order[to] = static_cast<RowNumber>(to);
    }
}

// One loop for each kind of column and direction, so that no comparison
// asks which kind or direction it is. Passes are not shortened: at most 200
// rows, and each pass runs over the whole table until one exchanges nothing.
//
// These passes exchange the keys in their column. Where the table has
// OTHER_COLUMNS, the numbers of the keys' rows move beside them, and the
// other columns' cells move once, at the end: a numeric comparison inline
// costs less in this loop than looking each key up through its row's number.
template <SortDirection DIRECTION, bool OTHER_COLUMNS, typename Compare>
[[gnu::noinline]] void passes_moving_keys(ColumnTable& table, int column, int rows, Compare compare)
{
    char(*const keys)[CELL_SIZE] = table.cells[column];
    char(*const last)[CELL_SIZE] = keys + rows - 1;
    if constexpr (OTHER_COLUMNS) {
        for (int row = 0; row < rows; ++row)
            row_order[row] = static_cast<RowNumber>(row);
    }
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        RowNumber* place = row_order;
        for (char(*key)[CELL_SIZE] = keys; key < last; ++key, ++place) {
            if (puts_out_of_order(DIRECTION, compare(key[0], key[1]))) {
                swap_cells(key[0], key[1]);
                if constexpr (OTHER_COLUMNS) {
                    const RowNumber moved = place[0];
                    place[0] = place[1];
                    place[1] = moved;
                }
                exchanged = true;
            }
        }
    }
    if constexpr (OTHER_COLUMNS)
        apply_row_order(table, rows, column);
}

template <SortDirection DIRECTION, typename Compare>
[[gnu::noinline]] void passes_ordering_rows(ColumnTable& table, int column, int rows, Compare compare)
{
    const char(*const keys)[CELL_SIZE] = table.cells[column];
    for (int row = 0; row < rows; ++row)
        row_order[row] = static_cast<RowNumber>(row);
    RowNumber* const last = row_order + rows - 1;
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        // The row that moves on with an exchange stays the first of the
        // next pair, its key already found.
        RowNumber first = row_order[0];
        const char(*first_key)[CELL_SIZE] = keys + first;
        for (RowNumber* place = row_order; place < last; ++place) {
            const RowNumber second = place[1];
            const char(*const second_key)[CELL_SIZE] = keys + second;
            if (puts_out_of_order(DIRECTION, compare(*first_key, *second_key))) {
                place[0] = second;
                place[1] = first;
                exchanged = true;
            } else {
                first = second;
                first_key = second_key;
            }
        }
    }
    apply_row_order(table, rows);
}

// Where the machine has 64-bit words a row of one cell is exchanged in fewer
// instructions than its number is looked up, and its cells are in place at
// the end; so is a numeric key, beside its row's number. With 32-bit words
// the exchange of a cell takes eight loads and eight stores, and looking the
// row's number up is cheaper.
template <SortDirection DIRECTION, typename Compare>
void bubble_passes(ColumnTable& table, int column, int rows, Compare compare)
{
    if (sizeof(MachineWord) >= 8 && stored_columns(table) == 1)
        passes_moving_keys<DIRECTION, false>(table, column, rows, compare);
    else if (sizeof(MachineWord) >= 8 && table.kinds[column] == ColumnKind::numeric)
        passes_moving_keys<DIRECTION, true>(table, column, rows, compare);
    else
        passes_ordering_rows<DIRECTION>(table, column, rows, compare);
}

template <typename Compare> void bubble_passes(ColumnTable& table, int column, int rows, Compare compare)
{
    // The passes point at the last pair of rows, which a table of fewer
    // rows has not.
    if (rows < 2)
        return;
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
    if (kind == ColumnKind::alphabetic) {
        // Keys that first differ in the case of a letter are told apart only
        // by folding every byte, which costs more than comparing the bytes
        // as they are and is seldom needed. Once a comparison meets such
        // keys, every comparison after it folds from the start: a table
        // whose keys differ in case throughout then pays for no comparison
        // twice. Either way each comparison gives compare_text's answer.
        bool folding = false;
        bubble_passes(table, column, rows, [&folding](const char(&x)[CELL_SIZE], const char(&y)[CELL_SIZE]) {
            if (!folding) {
                const int order = unfolded_text_order(x, y);
                if (order != CASE_FIRST)
                    return order;
                folding = true;
            }
            return folded_text_order(x, y);
        });
    } else {
        // Inline where words have 64 bits; the DOS build's code has no
        // room for a copy in every loop.
        bubble_passes(table, column, rows, [](const char(&x)[CELL_SIZE], const char(&y)[CELL_SIZE]) {
            if constexpr (sizeof(MachineWord) >= 8)
                return numeric_order(x, y);
            else
                return compare_numbers(x, y);
        });
    }
}
