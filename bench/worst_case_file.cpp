// Writes the worst numeric data file to standard output: MAX_ROWS keys of
// 27 to 29 characters in increasing order, to be sorted decreasing.
#include <cstdio>

#include "bench/worst_case.hpp"

int main()
{
    std::printf("Worst case: every pass but the last exchanges\nSTARTOFDATA\n1\nn\n1\nd\n");
    char cell[CELL_SIZE];
    for (int row = 0; row < MAX_ROWS; ++row) {
        worst_case_number(row, cell);
        std::printf("%s\n", cell);
    }
    std::printf("ENDOFDATA\n");
    return 0;
}
