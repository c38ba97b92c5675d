/*
 * Decides whether a table's header can be used and, if not, explains why and ends the run.
 * check_header asks header_problem for the first fault, shows its short message, has
 * tell_header_reason add where in the data file the fault lies, and then ends the run with status
 * 1. A usable header passes without output. The table is only read here.
 */
#include "driver/run.hpp"

#include <cstdio>

#include "console/code_text.hpp"
#include "console/console.hpp"
#include "console/end_run.hpp"
#include "console/reason.hpp"
#include "table/data_file.hpp"

namespace {

// Formats for show_failure end in a newline; those for tell_reason do not. Each %lld needs the
// cast to long long at its call.
CODE_TEXT constexpr char NO_START_MARKER[] = "Data file has no STARTOFDATA line\n";
CODE_TEXT constexpr char BAD_COLUMN_COUNT[] = "Column count in data file must be 1 to %d\n";
CODE_TEXT constexpr char INCOMPLETE[] = "Data file header is incomplete\n";
CODE_TEXT constexpr char BAD_SORT_COLUMN[] = "Sort column in data file must be 1 to %d\n";
CODE_TEXT constexpr char EMPTY[] = "%s is empty";
CODE_TEXT constexpr char UTF16[]
    = "%s is saved as UTF-16 (\"Unicode\"): save it as plain text (ANSI, ASCII or UTF-8) for the program to read it";
CODE_TEXT constexpr char NO_START[] = "no line of %s holds STARTOFDATA, which must stand before the header";
CODE_TEXT constexpr char COUNT_HERE[] = "%s:%lld: the column count is read here";
CODE_TEXT constexpr char NO_COUNT_HERE[] = "%s:%lld: the data ends here, before the header's column count";
CODE_TEXT constexpr char NO_COUNT[] = "%s ends before the header's column count";
CODE_TEXT constexpr char ENDED_HERE[] = "%s:%lld: the data ends here, before the header's direction line";
CODE_TEXT constexpr char ENDED[] = "%s ends before the header's direction line";
CODE_TEXT constexpr char HEADER_ITEMS[]
    = "the header is the column count, a kind line for each column, the sort column and the direction, one a line";
CODE_TEXT constexpr char SORT_COLUMN_HERE[] = "%s:%lld: the sort column is read here";

// Where a header cut short ended: at the end marker's line, or where the
// file did, which needs no line.
void tell_header_end(const ColumnTable& table, const char* here, const char* nowhere)
{
    // An end_line of 0 means no line to name, so `nowhere` takes only the file name, while `here`
    // takes the name and then the line.
    if (table.end_line > 0)
        tell_reason(here, DATA_FILE_NAME, static_cast<long long>(table.end_line));
    else
        tell_reason(nowhere, DATA_FILE_NAME);
    tell_reason(HEADER_ITEMS);
}

// Why the header cannot be used, where the file shows it.
void tell_header_reason(const ColumnTable& table, HeaderProblem problem)
{
    // Neither this switch nor the one in check_header has a default: a new HeaderProblem without
    // its cases would end the run unexplained.
    switch (problem) {
    case HeaderProblem::none:
        break;
    case HeaderProblem::no_start_marker:
        if (table.form == DataForm::empty)
            tell_reason(EMPTY, DATA_FILE_NAME);
        else if (table.form == DataForm::utf16)
            tell_reason(UTF16, DATA_FILE_NAME);
        else
            tell_reason(NO_START, DATA_FILE_NAME);
        break;
    case HeaderProblem::bad_column_count:
        // A line above 0 means a count was read but is out of range; otherwise the data ended
        // before one.
        if (table.count_line > 0)
            tell_reason(COUNT_HERE, DATA_FILE_NAME, static_cast<long long>(table.count_line));
        else
            tell_header_end(table, NO_COUNT_HERE, NO_COUNT);
        break;
    case HeaderProblem::incomplete:
        tell_header_end(table, ENDED_HERE, ENDED);
        break;
    case HeaderProblem::bad_sort_column:
        tell_reason(SORT_COLUMN_HERE, DATA_FILE_NAME, static_cast<long long>(table.sort_column_line));
        break;
    }
}

}  // namespace

void show_counts(const ColumnTable& table)
{
    std::printf("Number of columns in a data line = %d\n", table.column_count);
    std::printf("Number of data lines read = %d\n", table.row_count);
}

HeaderProblem header_problem(const ColumnTable& table)
{
    // The order matters: the sort column is measured against column_count, so the count must be
    // proved good first.
    if (!table.saw_start_marker)
        return HeaderProblem::no_start_marker;
    // The overflow flag refuses a count whatever number column_count holds.
    if (table.column_count_overflow || table.column_count < 1 || table.column_count > MAX_COLUMNS)
        return HeaderProblem::bad_column_count;
    if (!table.header_complete)
        return HeaderProblem::incomplete;
    // The limit is this table's own count, not MAX_COLUMNS: with 3 columns, sort column 4 is
    // refused.
    if (table.sort_column_overflow || table.sort_column < 1 || table.sort_column > table.column_count)
        return HeaderProblem::bad_sort_column;
    return HeaderProblem::none;
}

void check_header(const ColumnTable& table)
{
    const HeaderProblem problem = header_problem(table);
    switch (problem) {
    case HeaderProblem::none:
        return;
    case HeaderProblem::no_start_marker:
        show_failure(NO_START_MARKER);
        break;
    case HeaderProblem::bad_column_count:
        show_failure(BAD_COLUMN_COUNT, MAX_COLUMNS);
        break;
    case HeaderProblem::incomplete:
        show_failure(INCOMPLETE);
        break;
    case HeaderProblem::bad_sort_column:
        // The count has already passed its test, so the range shown is never empty.
        show_failure(BAD_SORT_COLUMN, table.column_count);
        break;
    }
    tell_header_reason(table, problem);
    end_run(1);
}
