#pragma once
#include "table/column_table.hpp"

// Orders the texts of the cells `a` and `b` without regard to the case of A
// to Z: negative when `a` comes first, zero when they are equal, positive
// when `a` comes after. Bytes compare as signed values, so 0x80 to 0xFF come
// before every ASCII byte; a text comes after every shorter text that it
// begins with. Each text ends at its terminator, and what the cell holds
// after it never counts; nothing outside the cells is read.
int compare_text(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE]);

// Whether the keys `x` and `y` of neighbouring rows, in this order, are out
// of order for a column of `kind` sorted in `direction`: numeric keys by the
// values numeric_value gives them, read afresh at every call. Equal keys
// never are, which keeps the sort stable.
bool keys_out_of_order(
    ColumnKind kind, SortDirection direction, const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE]);

// Sorts the rows of `table` on its sort column, by the column's kind and the
// table's direction, after showing which sort it performs. Rows with equal
// keys keep their order. A table whose sort column is not one of its stored
// columns is left as it is and nothing is shown, so nothing outside the
// table is read whatever its header says.
void sort_table(ColumnTable& table);

// Exchanges rows `i` and `j` in every column from 1 to the column count.
void swap_rows(ColumnTable& table, int i, int j);

// Exchanges the whole CELL_SIZE bytes of two cells.
void swap_cells(char* x, char* y);
