#include "console/code_text.hpp"
#include "console/console.hpp"
#include "console/end_run.hpp"
#include "driver/check.hpp"
#include "driver/options.hpp"
#include "driver/report_file.hpp"
#include "driver/run.hpp"
#include "table/data_file.hpp"

#include <cstdio>

namespace {

// Static: the cell block alone is 48,000 bytes, and it starts all zero.
ColumnTable run_table;

// The check, its lines folded where they are (console/code_text.hpp). A
// function of its own, so that the held line takes no room from a run's
// stack.
[[noreturn, gnu::noinline]] void check_and_end()
{
    char line[FOLDED_COLUMNS];
    fold_shown_lines(line);
    end_run(check_data_file(run_table));
}

}  // namespace

int main(int argc, char** argv)
{
    // Every request but the sort is answered before the screen is touched
    // and without a file written.
    switch (read_arguments(argc, argv)) {
    case Request::run:
        break;
    case Request::help:
        show_help();
        end_run(0);
    case Request::version:
        show_version();
        end_run(0);
    case Request::check:
        check_and_end();
    case Request::mistake:
        end_run(2);
    }
    set_up_screen();
    std::printf("MULTI-COLUMN SORTING\n\n");
    // A data file that cannot be read is a failure, so the status says so.
    if (read_and_watch(run_table) == ReadResult::not_opened)
        end_run(1);
    show_counts(run_table);
    check_header(run_table);
    // The data is read: what fails from here on is the report's.
    set_last_words(nullptr);
    write_report(run_table);
    tell_doubtful_lines();
    end_run(0);
}
