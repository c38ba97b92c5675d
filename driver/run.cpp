#include "driver/run.hpp"

#include <cstdio>

#include "console/console.hpp"
#include "console/end_run.hpp"

void show_counts(const ColumnTable& table)
{
    std::printf("Number of columns in a data line = %d\n", table.column_count);
    std::printf("Number of data lines read = %d\n", table.row_count);
}

HeaderProblem header_problem(const ColumnTable& table)
{
    if (!table.saw_start_marker)
        return HeaderProblem::no_start_marker;
    if (table.column_count_overflow || table.column_count < 1 || table.column_count > MAX_COLUMNS)
        return HeaderProblem::bad_column_count;
    if (!table.header_complete)
        return HeaderProblem::incomplete;
    if (table.sort_column_overflow || table.sort_column < 1 || table.sort_column > table.column_count)
        return HeaderProblem::bad_sort_column;
    return HeaderProblem::none;
}

void check_header(const ColumnTable& table)
{
    switch (header_problem(table)) {
    case HeaderProblem::none:
        return;
    case HeaderProblem::no_start_marker:
        show_failure("Data file has no STARTOFDATA line\n");
        break;
    case HeaderProblem::bad_column_count:
        show_failure("Column count in data file must be 1 to %d\n", MAX_COLUMNS);
        break;
    case HeaderProblem::incomplete:
        show_failure("Data file header is incomplete\n");
        break;
    case HeaderProblem::bad_sort_column:
        show_failure("Sort column in data file must be 1 to %d\n", table.column_count);
        break;
    }
    end_run(1);
}
