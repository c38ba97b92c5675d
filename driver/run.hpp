#pragma once
#include "table/column_table.hpp"

// Shows the column count and the row count as plain decimal integers.
void show_counts(const ColumnTable& table);

// What keeps the sort and the report from using a table's header, the first
// that applies in this order.
enum class HeaderProblem { none, no_start_marker, bad_column_count, incomplete, bad_sort_column };

HeaderProblem header_problem(const ColumnTable& table);

// Ends the run with status 1, after the problem's message and the tone,
// when the header of `table` cannot be used.
void check_header(const ColumnTable& table);
