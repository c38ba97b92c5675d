#pragma once
// Why the data file failed a run, said on standard error beside the
// message that the run shows.
#include "table/column_table.hpp"

// The data file could not be opened, with the errno value `error`: the
// system's words, and a file of the same name in another case if there is one.
void tell_open_failure(int error);

// The data file could not be read to its end, with the errno value `error`.
void tell_read_failure(int error);

// A data line came with the table full: `line` is where.
void tell_table_full(LineCount line);
