// Writes a worst-case data file of one shape to standard output: MAX_ROWS
// rows in the reverse of the order asked for, so that every pass of the
// sort but the last exchanges. "sorted" writes them in the order asked for
// instead, which one pass finds; "rows" writes only the data lines, for a
// program that sorts lines; "comments" adds 2,000 lines that a run skips,
// half of them before the start marker and half between the rows, and
// "comments=N" adds N.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/worst_case.hpp"

namespace {

struct Shape {
    const char* name;
    int columns;
    bool numeric;
    // The key of the row of `rank`, increasing with the rank.
    void (*key)(int rank, char (&cell)[CELL_SIZE]);
    // The column of the key, counted from 1: a key with blanks before it
    // needs a cell before it, as the line's own blanks are trimmed.
    int key_column = 1;
    // Whether the rows take turns at the separators and line ends the
    // format allows, rather than commas and LF.
    bool mixed_separators = false;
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

// Integers of 1 to 3 digits.
void small_integer(int rank, char (&cell)[CELL_SIZE]) { std::snprintf(cell, CELL_SIZE, "%d", 1 + rank * 5); }

// Blanks that line the column up, then 15 digits with a point among them.
void blank_decimal(int rank, char (&cell)[CELL_SIZE])
{
    const auto step = static_cast<unsigned long long>(rank) + 1;
    std::snprintf(cell, CELL_SIZE, "%*s%llu.%06llu", 1 + rank % 8, "", 100000000ULL + step * 4321987ULL,
        (step * 123457ULL) % 1000000ULL);
}

// Zeros before 15 digits with a point among them: 000123456789.123.
void leading_zeros(int rank, char (&cell)[CELL_SIZE])
{
    const auto step = static_cast<unsigned long long>(rank) + 1;
    std::snprintf(cell, CELL_SIZE, "000%llu.%03llu", 100000000000ULL + step * 4321987654ULL, (step * 123ULL) % 1000ULL);
}

// .5, -.25 and 5.: negative fractions, positive ones, then integers.
void bare_points(int rank, char (&cell)[CELL_SIZE])
{
    if (rank < 100)
        std::snprintf(cell, CELL_SIZE, "-.%03d", 999 - rank * 10);
    else if (rank < 150)
        std::snprintf(cell, CELL_SIZE, ".%03d", 10 + (rank - 100) * 19);
    else
        std::snprintf(cell, CELL_SIZE, "%d.", rank - 149);
}

// Exponents written with D, d or E, with a sign only where negative.
void letter_exponents(int rank, char (&cell)[CELL_SIZE])
{
    static const char LETTERS[] = "DdE";
    std::snprintf(
        cell, CELL_SIZE, "%d.%d%c%d", 1 + rank % 20 * 2 / 5, rank % 20 * 2 % 5 * 2, LETTERS[rank % 3], rank / 20 - 5);
}

// A number followed by its unit: 12kg, 3.5 m.
void with_units(int rank, char (&cell)[CELL_SIZE])
{
    if (rank % 2 == 0)
        std::snprintf(cell, CELL_SIZE, "%dkg", 1 + rank * 3 / 2);
    else
        std::snprintf(cell, CELL_SIZE, "%d.5 m", 1 + rank * 3 / 2);
}

// One value written four ways: 125, 1.25e2, +125.00, 1.25D+02.
void several_ways(int rank, char (&cell)[CELL_SIZE])
{
    const int value = (rank / 4 + 1) * 25;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", value);
    const int power = static_cast<int>(std::strlen(digits)) - 1;
    char mantissa[12];
    int length = std::snprintf(mantissa, sizeof mantissa, "%c.%s", digits[0], digits + 1);
    while (length > 2 && mantissa[length - 1] == '0')
        mantissa[--length] = '\0';
    if (mantissa[length - 1] == '.')
        mantissa[--length] = '\0';
    switch (rank % 4) {
    case 3:
        std::snprintf(cell, CELL_SIZE, "%d", value);
        break;
    case 2:
        std::snprintf(cell, CELL_SIZE, "%se%d", mantissa, power);
        break;
    case 1:
        std::snprintf(cell, CELL_SIZE, "+%d.00", value);
        break;
    default:
        std::snprintf(cell, CELL_SIZE, "%s%sD+%02d", mantissa, length == 1 ? ".0" : "", power);
        break;
    }
}

// Integers of 29 digits that share their first 12, as order numbers do.
void shared_integer(int rank, char (&cell)[CELL_SIZE])
{
    const auto step = static_cast<unsigned long long>(rank) + 1;
    std::snprintf(cell, CELL_SIZE, "202701051234%017llu", step * 432198765432109ULL);
}

// Scientific texts of 24 digits that share their first 13.
void shared_scientific(int rank, char (&cell)[CELL_SIZE])
{
    const auto step = static_cast<unsigned long long>(rank) + 1;
    std::snprintf(cell, CELL_SIZE, "3.141592653589%011llue+05", (step * 432198765ULL) % 100000000000ULL);
}

// The midpoint between the double `value` and the next one up, just
// exceeded in its `digits`-th significant digit: a text whose rounding
// needs more than 19 digits. The midpoint is exact in a long double of 64
// bits, and written with enough digits that cutting it off is exact.
void above_midpoint(double value, int digits, char (&cell)[CELL_SIZE])
{
    static_assert(sizeof(long double) > sizeof(double));
    const long double midpoint
        = (static_cast<long double>(value) + static_cast<long double>(std::nextafter(value, HUGE_VAL))) / 2;
    char exact[80];
    std::snprintf(exact, sizeof exact, "%.45Le", midpoint);
    // d.ddd...e+XXX: keep `digits` of them and add one in the last.
    char* exponent = std::strchr(exact, 'e');
    char kept[40];
    kept[0] = exact[0];
    std::memcpy(kept + 1, exact + 2, static_cast<std::size_t>(digits - 1));
    for (int at = digits - 1; at >= 0; --at) {
        if (kept[at] != '9') {
            ++kept[at];
            break;
        }
        kept[at] = '0';
    }
    std::snprintf(cell, CELL_SIZE, "%c.%.*s%s", kept[0], digits - 1, kept + 1, exponent);
}

// The double `steps` doubles above `value`: neighbouring rows then need
// every digit to be told apart.
double doubles_above(double value, int steps)
{
    for (int step = 0; step < steps; ++step)
        value = std::nextafter(value, HUGE_VAL);
    return value;
}

// Texts of 23 significant digits just above the midpoints after
// neighbouring doubles near 10^300.
void midpoint_scientific(int rank, char (&cell)[CELL_SIZE]) { above_midpoint(doubles_above(1e300, rank), 23, cell); }

// Integers of 28 digits just above the midpoints after neighbouring doubles
// near 10^27: the midpoints there are integers, and one more is the text.
void midpoint_integer(int rank, char (&cell)[CELL_SIZE])
{
    const double value = doubles_above(1e27, rank);
    const long double midpoint
        = (static_cast<long double>(value) + static_cast<long double>(std::nextafter(value, HUGE_VAL))) / 2;
    char exact[40];
    std::snprintf(exact, sizeof exact, "%.0Lf", midpoint);
    // The midpoint is a multiple of a high power of two, so even.
    exact[std::strlen(exact) - 1] = static_cast<char>(exact[std::strlen(exact) - 1] + 1);
    std::snprintf(cell, CELL_SIZE, "%s", exact);
}

// Keys of two letters whose first letters differ in case from their
// neighbours'.
void two_letters(int rank, char (&cell)[CELL_SIZE])
{
    std::snprintf(cell, CELL_SIZE, "%c%c", (rank % 2 == 0 ? 'A' : 'a') + rank / 8, 'a' + rank % 8);
}

// Short words, as the names of a shelf list.
void short_word(int rank, char (&cell)[CELL_SIZE])
{
    const int number = 700 + rank * 83;
    std::snprintf(cell, CELL_SIZE, "%c%c%c%s", 'A' + number / 676, 'a' + number / 26 % 26, 'a' + number % 26,
        rank % 3 == 0       ? ""
            : rank % 3 == 1 ? "s"
                            : "-nut");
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
    {"small-integers", 1, true, small_integer},
    {"blank-decimals", 2, true, blank_decimal, 2},
    {"leading-zeros", 1, true, leading_zeros},
    {"bare-points", 1, true, bare_points},
    {"letter-exponents", 1, true, letter_exponents},
    {"units", 1, true, with_units},
    {"several-ways", 1, true, several_ways},
    {"shared-integers", 1, true, shared_integer},
    {"shared-scientific", 1, true, shared_scientific},
    {"midpoint-scientific", 1, true, midpoint_scientific},
    {"midpoint-integers", 1, true, midpoint_integer},
    {"two-letters", 1, false, two_letters},
    {"short-words", 2, false, short_word, 1, true},
};

// The short cells after the key, as a shelf list has them.
constexpr const char* OTHER_CELLS[MAX_COLUMNS - 1] = {"B2", "120", "7.5", "A1", "x", "75", "C3"};

// Lines of the kinds people put before a table and between its rows:
// titles, notes, blank lines and rulers, some of them indented, some ending
// in CR LF as a DOS editor writes them. None holds a marker.
constexpr const char* PREAMBLE_LINES[] = {
    "Shelf list of the north store, counted on the %dth of the month",
    "Columns: part name, shelf, count, weight in kg, price, bin, size",
    "",
    "\tprinted by the stock office (run %d); copies to the floor managers",
    "    Figures in kg and euro, rounded to the nearest cent where needed",
    "==================================================================",
};
constexpr const char* COMMENT_LINES[] = {
    "; checked against the delivery notes of week %d by the night shift",
    ";",
    "",
    "   ; the rows below came in late, see the yellow folder, box %d",
    "; ----------------------------------------------------------------",
};

// The `index`th line that a run skips, from `lines`, and its line end.
template <int N> void skipped_line(const char* const (&lines)[N], int index)
{
    std::printf(lines[index % N], index);
    std::printf(index % 3 == 0 ? "\r\n" : "\n");
}

int usage()
{
    std::fprintf(stderr, "usage: worst_case_file SHAPE i|d [sorted] [rows] [comments[=N]]\nshapes:");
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
    int comments = 0;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "sorted") == 0)
            sorted = true;
        else if (std::strcmp(argv[i], "rows") == 0)
            rows_only = true;
        else if (std::strcmp(argv[i], "comments") == 0)
            comments = 2000;
        else if (std::strncmp(argv[i], "comments=", 9) == 0)
            comments = static_cast<int>(std::strtol(argv[i] + 9, nullptr, 10));
        else
            return usage();
    }
    if (shape == nullptr)
        return usage();
    const bool increasing = argv[2][0] == 'i';

    if (rows_only)
        comments = 0;
    const int preamble = comments / 2;
    const int between = comments - preamble;
    if (!rows_only) {
        std::printf("Worst case: %s\n", shape->name);
        for (int line = 0; line < preamble; ++line)
            skipped_line(PREAMBLE_LINES, line);
        std::printf("STARTOFDATA\n%d\n", shape->columns);
        for (int column = 1; column <= shape->columns; ++column)
            std::printf("%s\n", column == shape->key_column && shape->numeric ? "n" : "a");
        std::printf("%d\n%s\n", shape->key_column, argv[2]);
    }
    char cell[CELL_SIZE];
    for (int row = 0; row < MAX_ROWS; ++row) {
        const bool ascending = increasing == sorted;
        shape->key(ascending ? row : MAX_ROWS - 1 - row, cell);
        // GNU sort takes one separator: its rows keep to commas.
        const bool mixed = shape->mixed_separators && !rows_only;
        static const char SEPARATORS[] = ",;\t";
        const char separator = mixed ? SEPARATORS[row % 3] : ',';
        int other = 0;
        for (int column = 1; column <= shape->columns; ++column) {
            if (column > 1)
                std::printf("%c", separator);
            std::printf("%s", column == shape->key_column ? cell : OTHER_CELLS[other++]);
        }
        std::printf(mixed && row % 2 == 0 ? "\r\n" : "\n");
        // Spread evenly: the rows before the first comment take the rest.
        for (int line = between * row / MAX_ROWS; line < between * (row + 1) / MAX_ROWS; ++line)
            skipped_line(COMMENT_LINES, line);
    }
    if (!rows_only)
        std::printf("ENDOFDATA\n");
    return 0;
}
