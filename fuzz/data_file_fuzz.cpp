// Puts each input through the whole run in-process: the reader, the header
// check, the sort and the report. The stages that end the real run report
// their stop to their caller here, so the messages and statuses of the
// program itself stay as they are.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/report_file.hpp"
#include "driver/run.hpp"
#include "sorting/sort.hpp"
#include "table/data_file.hpp"
#include "table/numeric.hpp"

namespace {

ColumnTable table;
std::FILE* report = nullptr;

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
}

bool rows_in_order(const ColumnTable& t)
{
    const int column = t.sort_column - 1;
    for (int i = 0; i + 1 < t.row_count; ++i) {
        if (keys_out_of_order(t.kinds[column], t.direction, t.cells[column][i], t.cells[column][i + 1]))
            return false;
    }
    return true;
}

// The comparison decides most pairs from a quick look at both texts; it must
// always agree with converting both.
void check_numeric_order(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    const double a = numeric_value(x);
    const double b = numeric_value(y);
    if (compare_numbers(x, y) != (a > b) - (a < b) || compare_numbers(y, x) != (b > a) - (b < a))
        broken("the numeric comparison disagrees with the two values");
}

// The alphabetic comparison reads words at a time; it must give what a
// byte-at-a-time loop over the two texts gives, value for value.
int folded(char c)
{
    const int value = static_cast<signed char>(c);  // NOLINT(bugprone-signed-char-misuse,cert-str34-c)
    return value >= 'A' && value <= 'Z' ? value + ('a' - 'A') : value;
}

// The cells' texts end at their terminators, which the input check above
// found in every cell.
int byte_loop_order(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    int i = 0;
    while (x[i] != '\0' && y[i] != '\0' && folded(x[i]) == folded(y[i]))
        ++i;
    if (x[i] != '\0' && y[i] != '\0')
        return folded(x[i]) - folded(y[i]);
    if (x[i] == y[i])
        return 0;
    return x[i] == '\0' ? -1 : 1;
}

void check_text_order(const char (&x)[CELL_SIZE], const char (&y)[CELL_SIZE])
{
    if (compare_text(x, y) != byte_loop_order(x, y) || compare_text(y, x) != byte_loop_order(y, x))
        broken("the alphabetic comparison disagrees with a byte loop");
}

// Neighbouring cells of every column, and each cell against its column's
// first: the pairs the sort meets, and more.
void check_orders(const ColumnTable& t)
{
    const int rows = t.row_count < MAX_ROWS ? t.row_count : MAX_ROWS;
    for (const auto& column : t.cells) {
        for (int i = 0; i < rows; ++i) {
            check_numeric_order(column[0], column[i]);
            check_text_order(column[0], column[i]);
            if (i + 1 < rows) {
                check_numeric_order(column[i], column[i + 1]);
                check_text_order(column[i], column[i + 1]);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The sort's announcements would only slow the fuzzer down.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        broken("stdout to /dev/null");
    report = std::fopen("/dev/null", "w");
    if (report == nullptr)
        broken("report to /dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static char empty[1];
    std::FILE* stream
        = fmemopen(size != 0 ? const_cast<std::uint8_t*>(data) : reinterpret_cast<std::uint8_t*>(empty), size, "r");
    if (stream == nullptr)
        broken("fmemopen");
    std::memset(&table, 0, sizeof table);
    const ReadOutcome outcome = read_table(stream, table);
    std::fclose(stream);

    if (table.row_count < 0 || table.row_count > MAX_ROWS)
        broken("row count outside the table");
    for (const auto& column : table.cells) {
        for (const auto& cell : column) {
            if (std::memchr(cell, '\0', CELL_SIZE) == nullptr)
                broken("a cell without its terminator");
        }
    }
    check_orders(table);
    if (outcome.stop != ReadStop::end_of_data || header_problem(table) != HeaderProblem::none) {
        // The real run ends here; the sort must still stay inside the table.
        sort_table(table);
        return 0;
    }
    if (!write_sorted_report(report, table))
        broken("a report to /dev/null failed");
    if (!rows_in_order(table))
        broken("rows out of order after the sort");
    return 0;
}
