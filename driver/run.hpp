#pragma once
#include "table/column_table.hpp"

// Shows the column count and the row count as plain decimal integers.
void show_counts(const ColumnTable& table);
