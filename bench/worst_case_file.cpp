// Writes a worst-case data file of one shape to standard output: MAX_ROWS
// rows in the reverse of the order asked for, so that every pass of the
// sort but the last exchanges. "sorted" writes them in the order asked for
// instead, which one pass finds; "rows" writes only the data lines, for a
// program that sorts lines.
#include <cstdio>
#include <cstring>

#include "bench/worst_case.hpp"

namespace {

struct Shape {
    const char* name;
    int columns;
    bool numeric;
    // The key of the row of `rank`, increasing with the rank.
    void (*key)(int rank, char (&cell)[CELL_SIZE]);
};

void scientific(int rank, char (&cell)[CELL_SIZE]) { worst_case_number(rank, cell); }

void shared_start(int rank, char (&cell)[CELL_SIZE]) { worst_case_text(MAX_ROWS - 1 - rank, cell); }

// 29 characters whatever the sign: 13 digits before the point where a minus
// sign stands, 14 where none does.
void plain_decimal(int rank, char (&cell)[CELL_SIZE])
{
    const int half = MAX_ROWS / 2;
    const bool negative = rank < half;
    const auto step = static_cast<unsigned long long>(negative ? half - rank : rank - half + 1);
    const unsigned long long units
        = negative ? 1000000000000ULL + step * 4321987654ULL : 10000000000000ULL + step * 43219876543ULL;
    const unsigned long long fraction = (step * 12345678901234ULL) % 100000000000000ULL;
    std::snprintf(cell, CELL_SIZE, "%s%llu.%014llu", negative ? "-" : "", units, fraction);
}

void integer(int rank, char (&cell)[CELL_SIZE])
{
    const auto step = static_cast<unsigned long long>(rank) + 1;
    std::snprintf(cell, CELL_SIZE, "%llu%019llu", 1000000000ULL + step * 43219876ULL,
        (step * 1234567890123456789ULL) % 10000000000000000000ULL);
}

// Equal to its neighbours' once folded for 24 characters, and in the other
// case all along.
void mixed_case(int rank, char (&cell)[CELL_SIZE])
{
    std::snprintf(cell, CELL_SIZE, rank % 2 == 0 ? "SHELF-NUT-BOLT-WASHER-NO%05u" : "shelf-nut-bolt-washer-no%05u",
        static_cast<unsigned>(rank + 1) % 100000U);
}

constexpr Shape SHAPES[] = {
    {"numeric", 1, true, scientific},
    {"alphabetic", 1, false, shared_start},
    {"plain", 1, true, plain_decimal},
    {"integers", 2, true, integer},
    {"wide-numeric", 8, true, scientific},
    {"wide-alphabetic", 8, false, shared_start},
    {"mixed-case", 1, false, mixed_case},
    {"two-alphabetic", 2, false, shared_start},
};

// The short cells after the key, as a shelf list has them.
constexpr const char* OTHER_CELLS[MAX_COLUMNS - 1] = {"B2", "120", "7.5", "A1", "x", "75", "C3"};

int usage()
{
    std::fprintf(stderr, "usage: worst_case_file SHAPE i|d [sorted] [rows]\nshapes:");
    for (const Shape& shape : SHAPES)
        std::fprintf(stderr, " %s", shape.name);
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[2], "i") != 0 && std::strcmp(argv[2], "d") != 0))
        return usage();
    const Shape* shape = nullptr;
    for (const Shape& candidate : SHAPES) {
        if (std::strcmp(argv[1], candidate.name) == 0)
            shape = &candidate;
    }
    bool sorted = false;
    bool rows_only = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "sorted") == 0)
            sorted = true;
        else if (std::strcmp(argv[i], "rows") == 0)
            rows_only = true;
        else
            return usage();
    }
    if (shape == nullptr)
        return usage();
    const bool increasing = argv[2][0] == 'i';

    if (!rows_only) {
        std::printf("Worst case: %s\nSTARTOFDATA\n%d\n", shape->name, shape->columns);
        for (int column = 0; column < shape->columns; ++column)
            std::printf("%s\n", column == 0 && shape->numeric ? "n" : "a");
        std::printf("1\n%s\n", argv[2]);
    }
    char cell[CELL_SIZE];
    for (int row = 0; row < MAX_ROWS; ++row) {
        const bool ascending = increasing == sorted;
        shape->key(ascending ? row : MAX_ROWS - 1 - row, cell);
        std::printf("%s", cell);
        for (int column = 1; column < shape->columns; ++column)
            std::printf(",%s", OTHER_CELLS[column - 1]);
        std::printf("\n");
    }
    if (!rows_only)
        std::printf("ENDOFDATA\n");
    return 0;
}
