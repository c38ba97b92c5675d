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

// Writes the report to `file`, from open_run_file, closes it and only then
// shows where it is. A report that cannot be written or closed ends the run
// with status 1, after its message and the tone; end_run closes what is
// still open.
void finish_report(std::FILE* file, ColumnTable& table);

// The report phase: creates or truncates the report file, then finishes it
// as finish_report does. A report that cannot be created ends the run with
// status 1, after its message and the tone.
void write_report(ColumnTable& table);
