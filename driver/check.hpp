#pragma once
#include "table/column_table.hpp"
#include "table/data_file.hpp"

// Reads the data file as a run would, into `table`, and writes nothing but
// plain lines on standard output: one for each finding, "ZEPHRIN.DAT:N: "
// and what a run will do there, then the failure a run would meet, then a
// summary. Returns the exit status: 0 when nothing was found and a run
// would succeed, else 1.
int check_data_file(ColumnTable& table);

// Fills `table` from the data file as read_data_file does. The same reading
// counts the lines that may not read as meant, as the check of the data file
// finds them; a failure of the data that ends the run then says, after its
// message, the field too long for its cell where there is one, and that the
// check has more where it has.
ReadResult read_and_watch(ColumnTable& table);

// After a run that succeeded on the table read_and_watch read: one line on
// standard error with the number of lines that may not read as meant, when
// there are any.
void tell_doubtful_lines();
