#pragma once
// The worst cases the data file allows, shared by the benchmarks and the
// whole-run measurement.
#include <cstdio>
#include <cstring>

#include "table/column_table.hpp"

// The key of row `row` of the worst numeric table: 27 to 29 characters,
// increasing with the row.
inline void worst_case_number(int row, char (&cell)[CELL_SIZE])
{
    std::snprintf(cell, CELL_SIZE, "%.*e", 21 + row % 3, (row + 1) * 4321.123456789);
}

// The key of row `row` of the worst alphabetic table: 29 characters that
// share their first 24, decreasing with the row.
inline void worst_case_text(int row, char (&cell)[CELL_SIZE])
{
    std::snprintf(cell, CELL_SIZE, "Shelf-Nut-Bolt-Washer-No%05u", static_cast<unsigned>(MAX_ROWS - row) % 100000U);
}

// A one-column table of MAX_ROWS worst-case keys.
inline void fill_worst_case(ColumnTable& table, ColumnKind kind, SortDirection direction)
{
    std::memset(&table, 0, sizeof table);
    table.column_count = 1;
    table.sort_column = 1;
    table.kinds[0] = kind;
    table.direction = direction;
    table.row_count = MAX_ROWS;
    for (int row = 0; row < MAX_ROWS; ++row) {
        if (kind == ColumnKind::numeric)
            worst_case_number(row, table.cells[0][row]);
        else
            worst_case_text(row, table.cells[0][row]);
    }
}

// The conversions the decreasing sort of the numeric table makes: every one
// of its MAX_ROWS passes converts both keys of MAX_ROWS - 1 neighbours.
inline constexpr long WORST_CASE_CONVERSIONS = 2L * MAX_ROWS * (MAX_ROWS - 1);
