// Writes a worst-case data file to standard output: MAX_ROWS keys in the
// order the sort must reverse. "numeric": 27 to 29 characters in increasing
// order, sorted decreasing; "alphabetic": 29 characters sharing their first
// 24, in decreasing order, sorted increasing. A second argument of "i" or "d"
// names another direction; "rows" writes only the keys, one a line, for a
// program that sorts lines.
#include <cstdio>
#include <cstring>

#include "bench/worst_case.hpp"

int main(int argc, char** argv)
{
    const bool numeric = argc < 2 || std::strcmp(argv[1], "numeric") == 0;
    const char* option = argc > 2 ? argv[2] : numeric ? "d" : "i";
    const bool rows_only = std::strcmp(option, "rows") == 0;
    if ((!numeric && std::strcmp(argv[1], "alphabetic") != 0)
        || (!rows_only && std::strcmp(option, "i") != 0 && std::strcmp(option, "d") != 0)) {
        std::fprintf(stderr, "usage: worst_case_file [numeric|alphabetic] [i|d|rows]\n");
        return 2;
    }
    if (!rows_only) {
        std::printf(
            "Worst case: every pass but the last exchanges\nSTARTOFDATA\n1\n%s\n1\n%s\n", numeric ? "n" : "a", option);
    }
    char cell[CELL_SIZE];
    for (int row = 0; row < MAX_ROWS; ++row) {
        if (numeric)
            worst_case_number(row, cell);
        else
            worst_case_text(row, cell);
        std::printf("%s\n", cell);
    }
    if (!rows_only)
        std::printf("ENDOFDATA\n");
    return 0;
}
