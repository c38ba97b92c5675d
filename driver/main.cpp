#include "console/console.hpp"
#include "console/end_run.hpp"
#include "driver/report_file.hpp"
#include "driver/run.hpp"
#include "table/data_file.hpp"

#include <cstdio>

namespace {

// Static: the cell block alone is 48,000 bytes, and it starts all zero.
ColumnTable run_table;

}  // namespace

int main()
{
    set_up_screen();
    std::printf("MULTI-COLUMN SORTING\n\n");
    // A data file that cannot be read is a failure, so the status says so.
    if (read_data_file(run_table) == ReadResult::not_opened)
        end_run(1);
    show_counts(run_table);
    check_header(run_table);
    write_report(run_table);
    end_run(0);
}
