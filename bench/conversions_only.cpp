// Makes the conversions that sorting the worst numeric data file makes, and
// nothing else: what a whole run on that file costs at the least.
#include "bench/worst_case.hpp"
#include "table/numeric.hpp"

namespace {

ColumnTable table;

}  // namespace

int main()
{
    fill_worst_case(table, ColumnKind::numeric, SortDirection::decreasing);
    double sum = 0;
    for (int pass = 0; pass < MAX_ROWS; ++pass) {
        for (int i = 0; i + 1 < MAX_ROWS; ++i)
            sum += numeric_value(table.cells[0][i]) - numeric_value(table.cells[0][i + 1]);
    }
    // The sum is the status so that no conversion can be left out.
    return sum < 0 ? 1 : 0;
}
