#include "driver/run.hpp"

#include <cstdio>

void show_counts(const ColumnTable& table)
{
    std::printf("Number of columns in a data line = %d\n", table.column_count);
    std::printf("Number of data lines read = %d\n", table.row_count);
}
