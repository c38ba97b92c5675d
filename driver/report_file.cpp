#include "driver/report_file.hpp"

#include <cstring>

#include "console/code_text.hpp"
#include "console/console.hpp"
#include "console/end_run.hpp"
#include "console/reason.hpp"
#include "files/replace.hpp"
#include "sorting/sort.hpp"
#include "table/cell_words.hpp"

void write_rows(std::FILE* file, const ColumnTable& table)
{
    // A row goes out as one line: two calls of the C library a cell cost
    // more than the bytes they wrote.
    char line[MAX_COLUMNS * CELL_SIZE + 2];
    const int columns = stored_columns(table);
    for (int row = 0; row < table.row_count; ++row) {
        char* end = line;
        for (int column = 0; column < columns; ++column) {
            const char* cell = table.cells[column][row];
            const std::size_t length = std::strlen(cell);
            // Where a whole cell moves in two registers, that costs less
            // than a copy of the text's own length; the next cell
            // overwrites what lies past it.
            if constexpr (sizeof(MachineWord) >= 8)
                __builtin_memcpy(end, cell, CELL_SIZE);
            else
                std::memcpy(end, cell, length);
            end += length;
            *end++ = ',';
        }
        *end++ = '\n';
        *end = '\0';
        std::fputs(line, file);
    }
}

bool write_sorted_report(std::FILE* file, ColumnTable& table)
{
    std::fputs("Data before sorting:\n\n", file);
    write_rows(file, table);
    sort_table(table);
    // The report says "numerical" where the screen says "numeric".
    const bool alphabetic = table.sort_column >= 1 && table.sort_column <= MAX_COLUMNS
        && table.kinds[table.sort_column - 1] == ColumnKind::alphabetic;
    std::fprintf(file, "\nData after %s %s sort on column %d:\n\n",
        table.direction == SortDirection::increasing ? "increasing" : "decreasing",
        alphabetic ? "alphabetic" : "numerical", table.sort_column);
    write_rows(file, table);
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}

namespace {

CODE_TEXT constexpr char NOT_WRITTEN[] = "FAILED TO WRITE OUTPUT FILE: %s\n";
CODE_TEXT constexpr char NOT_OPENED[] = "FAILED TO OPEN OUTPUT FILE: %s\n";
CODE_TEXT constexpr char AS_IT_IS[] = "%s";

// Why the report was not replaced, where the system gives words for it.
void tell_replace_failure()
{
    const char* words = replace_failure();
    if (words[0] != '\0')
        tell_reason(AS_IT_IS, words);
}

// Only a report that is whole on disk may be announced as the result. The
// close is part of that: DOS records the file's length in its directory
// only then, and other systems may report a write that failed late.
void finish_report(std::FILE* file, ColumnTable& table)
{
    const bool written = write_sorted_report(file, table);
    if (!finish_replacing(file, REPORT_FILE_NAME, written)) {
        show_failure(NOT_WRITTEN, REPORT_FILE_NAME);
        tell_replace_failure();
        end_run(1);
    }
    std::printf("\nYour sorted data is on %s\n", REPORT_FILE_NAME);
}

}  // namespace

void write_report(ColumnTable& table)
{
    std::FILE* file = start_replacing(REPORT_FILE_NAME);
    if (file == nullptr) {
        show_failure(NOT_OPENED, REPORT_FILE_NAME);
        tell_replace_failure();
        end_run(1);
    }
    finish_report(file, table);
}
