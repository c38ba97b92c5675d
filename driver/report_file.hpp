#pragma once
#include <cstdio>

#include "table/column_table.hpp"

inline constexpr const char* REPORT_FILE_NAME = "ZEPHRIN.OUT";

// Writes each row as a line: every cell of columns 1 to the column count
// followed by a comma, the last one included.
void write_rows(std::FILE* file, const ColumnTable& table);

// Writes the rows as read, sorts `table`, then writes the heading that names
// the sort and the rows as sorted. Returns false when any of it could not be
// written (the file is flushed to find out).
bool write_sorted_report(std::FILE* file, ColumnTable& table);

// The report phase: writes the report beside ZEPHRIN.OUT and puts it in
// its place only once it is whole, so that a failure leaves the old report
// as it was (see start_replacing). A report that cannot be created or
// written ends the run with status 1, after its message, the tone and the
// reason; a whole one is then shown as the result.
void write_report(ColumnTable& table);
