#pragma once
#include <cstdint>

inline constexpr int MAX_COLUMNS = 8;
inline constexpr int MAX_ROWS = 200;
// A cell holds a zero-terminated text of at most CELL_SIZE - 1 characters.
inline constexpr int CELL_SIZE = 30;

// A count of the data file's lines, or the number of one, counted from 1.
// A file may hold more lines than 32 bits count, but not on DOS, whose files
// hold fewer than 2^32 bytes: there the wider count would only take the
// code's room, which is short.
#if __STDC_HOSTED__
using LineCount = std::int64_t;
#else
using LineCount = std::uint32_t;
#endif

enum class ColumnKind : std::int16_t { numeric = 0, alphabetic = 1 };
enum class SortDirection : std::int16_t { decreasing = 0, increasing = 1 };
// What the start of a data file shows of its form.
enum class DataForm : std::int8_t { text, empty, utf16 };

// The one table of a run: the settings of the data file's header and the
// rows of text cells. All zero is the start state: no columns, sort column 0,
// every column numeric, direction decreasing, no rows, every cell empty.
//
// The reader guarantees only 0 <= row_count <= MAX_ROWS; the header values
// are stored as the file gave them, so a user of the table checks
// column_count and sort_column before relying on them.
struct ColumnTable {
    std::int16_t sort_column;
    std::int16_t column_count;
    ColumnKind kinds[MAX_COLUMNS];
    SortDirection direction;
    // Indexed by column, then by row: all cells of column 1 lie together.
    char cells[MAX_COLUMNS][MAX_ROWS][CELL_SIZE];
    std::int16_t row_count;

    // What the reader saw of the file and its header, for the check that
    // follows it.
    DataForm form;
    bool saw_start_marker;
    bool header_complete;  // the direction line was read
    // The integer part of the value did not fit 16 bits; the field holds the
    // nearest 16-bit value instead.
    bool column_count_overflow;
    bool sort_column_overflow;
    // Where in the file, counted from line 1, the count and the sort column
    // were read and the end marker stood (0: not met), so that a header that
    // cannot be used can be pointed at.
    LineCount count_line;
    LineCount sort_column_line;
    LineCount end_line;
};

// The columns that have cells: 1 to the column count, but at most
// MAX_COLUMNS whatever the header said.
inline int stored_columns(const ColumnTable& table)
{
    return table.column_count < MAX_COLUMNS ? table.column_count : MAX_COLUMNS;
}
