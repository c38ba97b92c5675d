/*
 * Builds tables in memory, sorts them in place and checks the order of the rows, the announcement
 * printed and the cells that must not move. The expected order comes either from short lists or
 * from std::stable_sort run over row numbers, so rows with equal keys have to keep their input
 * order in both directions. The sorts go through one helper that captures standard output, and the
 * cells are read back afterwards. Row swapping is also tested directly, byte by byte, without a
 * sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sorting/sort.hpp"
#include "table/numeric.hpp"

namespace {

// A table of `keys` in column 1 and each row's original position in
// column 2, so that a row torn apart by the sort shows.
std::unique_ptr<ColumnTable> table_of(const std::vector<std::string>& keys, ColumnKind kind, SortDirection direction)
{
    auto table = std::make_unique<ColumnTable>();
    table->column_count = 2;
    table->sort_column = 1;
    table->kinds[0] = kind;
    table->kinds[1] = ColumnKind::numeric;
    table->direction = direction;
    // The count is narrowed to 16 bits and the loop below checks no bound, so callers must pass at
    // most MAX_ROWS keys.
    table->row_count = static_cast<std::int16_t>(keys.size());
    for (std::size_t row = 0; row < keys.size(); ++row) {
        // strcpy checks no length: a key may have at most CELL_SIZE - 1 bytes, or it would run on
        // into the next cell.
        std::strcpy(table->cells[0][row], keys[row].c_str());
        std::strcpy(table->cells[1][row], std::to_string(row).c_str());
    }
    return table;
}

// `number` counts from 1, as sort_column does, hence the - 1 in the index. Rows past row_count are
// left out, so an empty table gives an empty list.
std::vector<std::string> column(const ColumnTable& table, int number)
{
    std::vector<std::string> cells;
    for (int row = 0; row < table.row_count; ++row)
        cells.emplace_back(table.cells[number - 1][row]);
    return cells;
}

// compare_text may read all CELL_SIZE bytes of a cell, so a short string cannot be passed to it
// directly; it is first copied into a full-sized cell.
struct Cell {
    char text[CELL_SIZE];
};

Cell cell_of(const char* text)
{
    Cell cell{};
    // strncpy fills the rest with zero bytes and never touches the last byte, which stays zero
    // from the initialisation, so even a text that is too long ends in a terminator.
    std::strncpy(cell.text, text, CELL_SIZE - 1);
    return cell;
}

// Returns what sort_table printed and leaves the sorted rows in `table`. The capture has to be
// ended before another can start, so the two calls stay paired here. Tests that ignore the result
// still use this to keep hundreds of announcements out of the test log.
std::string sorted_with_announcement(ColumnTable& table)
{
    testing::internal::CaptureStdout();
    sort_table(table);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(SortTable, OrdersAndAnnounces)
{
    using Keys = std::vector<std::string>;
    // The first two cases hold "A" and "a", which compare equal: they stay in input order whether
    // the sort is decreasing or increasing. In the numeric cases "x" counts as 0 and so lands
    // between -1 and 9, while "1e3", "1d3" and "1000.0" are all 1000 and keep their order ahead of
    // 999. A table with no rows is still announced.
    const struct {
        Keys keys;
        ColumnKind kind;
        SortDirection direction;
        Keys sorted;
        const char* announcement;
    } cases[] = {
        {{"b", "A", "a", "c"}, ColumnKind::alphabetic, SortDirection::decreasing, {"c", "b", "A", "a"},
            "decreasing alphabetic sort on column 1\n"},
        {{"b", "a", "A", "c"}, ColumnKind::alphabetic, SortDirection::increasing, {"a", "A", "b", "c"},
            "increasing alphabetic sort on column 1\n"},
        {{"10", "9", "x", "-1"}, ColumnKind::numeric, SortDirection::increasing, {"-1", "x", "9", "10"},
            "increasing numeric sort on column 1\n"},
        {{"1e3", "1d3", "999", "1000.0"}, ColumnKind::numeric, SortDirection::decreasing,
            {"1e3", "1d3", "1000.0", "999"}, "decreasing numeric sort on column 1\n"},
        {{}, ColumnKind::numeric, SortDirection::increasing, {}, "increasing numeric sort on column 1\n"},
        {{"only"}, ColumnKind::alphabetic, SortDirection::decreasing, {"only"},
            "decreasing alphabetic sort on column 1\n"},
    };
    for (const auto& c : cases) {
        auto table = table_of(c.keys, c.kind, c.direction);
        EXPECT_EQ(sorted_with_announcement(*table), c.announcement);
        EXPECT_EQ(column(*table, 1), c.sorted) << c.announcement;
    }
}

// A row's tag in a column other than its key's, so that a row torn apart or
// a cell moved that the sort must leave alone shows.
std::string tag_of(int row, int column) { return std::to_string(row) + "/" + std::to_string(column); }

// Many random tables, small enough key sets for many ties, against
// std::stable_sort on the same order: same rows, same order, rows whole.
// One column, two, and every column with the key in any of them, as the
// sort moves the rows of each differently.
TEST(SortTable, MatchesAStableSortOnRandomTables)
{
    // Many of these tie under one kind of sort but not the other: "10", "1e1" and "1d1" are all 10
    // as numbers but three different texts, while "zz" and "Zz" are equal as texts.
    const char* const words[] = {"a", "A", "b", "B", "ab", "Ab", "_", "", "\xE9", "zz", "Zz", "10", "9", "-1", "x",
        "1e1", "1d1", "7.5", " 3", "-0", "1e400", "-1e400"};
    // A fixed seed makes a failing round come back on the next run with the same library, so the
    // round number in the message is enough to find it.
    std::mt19937 random(3);
    for (int round = 0; round < 400; ++round) {
        const int rows = std::uniform_int_distribution<int>(0, MAX_ROWS)(random);
        std::vector<std::string> keys;
        for (int i = 0; i < rows; ++i)
            keys.emplace_back(words[random() % std::size(words)]);
        const auto kind = random() % 2 ? ColumnKind::alphabetic : ColumnKind::numeric;
        const auto direction = random() % 2 ? SortDirection::increasing : SortDirection::decreasing;
        // Rounds 0, 1, 2 use one column, two columns and all columns, and then the cycle repeats.
        // The key moves away from the first column only at full width.
        const int columns = round % 3 == 0 ? 1 : round % 3 == 1 ? 2 : MAX_COLUMNS;
        const int key_column = columns == MAX_COLUMNS ? static_cast<int>(random() % MAX_COLUMNS) : 0;

        // After the reference sort, order[i] is the original row that belongs at place i. Sorting
        // row numbers instead of keys is what lets equal keys be told apart.
        std::vector<int> order(keys.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        // A decreasing sort swaps the comparison from < to > and does not reverse an increasing
        // result, since reversing would also turn round the rows that tie. The inner `order` is
        // the result of one comparison and hides the vector of that name.
        const auto before = [&](int x, int y) {
            const char* a = keys[x].c_str();
            const char* b = keys[y].c_str();
            if (kind == ColumnKind::alphabetic) {
                const int order = compare_text(cell_of(a).text, cell_of(b).text);
                return direction == SortDirection::increasing ? order < 0 : order > 0;
            }
            return direction == SortDirection::increasing ? numeric_value(a) < numeric_value(b)
                                                          : numeric_value(a) > numeric_value(b);
        };
        std::stable_sort(order.begin(), order.end(), before);

        auto table = std::make_unique<ColumnTable>();
        table->column_count = static_cast<std::int16_t>(columns);
        table->sort_column = static_cast<std::int16_t>(key_column + 1);
        table->kinds[key_column] = kind;
        table->direction = direction;
        table->row_count = static_cast<std::int16_t>(rows);
        for (int row = 0; row < rows; ++row) {
            // Columns past column_count are filled too, so that the check after the sort can see
            // whether any of them moved.
            for (int column = 0; column < MAX_COLUMNS; ++column) {
                const std::string cell = column == key_column ? keys[row] : tag_of(row, column);
                std::strcpy(table->cells[column][row], cell.c_str());
            }
        }
        sorted_with_announcement(*table);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < MAX_COLUMNS; ++column) {
                // Columns within the count must follow their row; the others must still hold what
                // was put there. With two columns in use, the cell at index 2 of row 5 must still
                // read "5/2", whichever row was sorted into place 5.
                const int from = column < columns ? order[row] : row;
                const std::string cell = column == key_column ? keys[from] : tag_of(from, column);
                ASSERT_EQ(std::string(table->cells[column][row]), cell)
                    << "round " << round << " row " << row << " column " << column;
            }
        }
    }
}

// Every byte of a cell a value of its own, so that one left behind, taken
// twice or exchanged with the wrong one shows; rows between and after the two
// stay as they are.
TEST(SwapRows, ExchangesEveryByteOfBothRows)
{
    auto table = std::make_unique<ColumnTable>();
    table->column_count = MAX_COLUMNS;
    // `at` stays below 32, so the rows of one column use separate ranges: in column 0, row 0
    // starts at 0, row 1 at 32, row 2 at 64 and row 3 at 96. Larger sums are narrowed to char in
    // the same way when written and when compared.
    const auto byte_of = [](int column, int row, int at) { return static_cast<char>(column * 64 + row * 32 + at); };
    for (int column = 0; column < MAX_COLUMNS; ++column) {
        for (int row = 0; row < 4; ++row) {
            for (int at = 0; at < CELL_SIZE; ++at)
                table->cells[column][row][at] = byte_of(column, row, at);
        }
    }
    swap_rows(*table, 0, 2);
    // Entry r is the row whose first bytes should now stand in row r: 0 and 2 have changed places,
    // 1 and 3 have not.
    const int row_after[] = {2, 1, 0, 3};
    for (int column = 0; column < MAX_COLUMNS; ++column) {
        for (int row = 0; row < 4; ++row) {
            for (int at = 0; at < CELL_SIZE; ++at)
                ASSERT_EQ(table->cells[column][row][at], byte_of(column, row_after[row], at))
                    << "column " << column << " row " << row << " byte " << at;
        }
    }
}

TEST(SortTable, LeavesCellsBeyondTheColumnCountAlone)
{
    auto table = table_of({"b", "a"}, ColumnKind::alphabetic, SortDirection::increasing);
    // Lowered only after table_of has filled both columns, so column 2 holds "0" and "1" outside
    // the count. Had it been sorted along, it would read "1", "0".
    table->column_count = 1;
    sorted_with_announcement(*table);
    EXPECT_EQ(column(*table, 1), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(column(*table, 2), (std::vector<std::string>{"0", "1"}));
}

TEST(SortTable, DoesNothingWithoutAStoredSortColumn)
{
    // Sort columns count from 1, so 0 names none and 3 lies past a count of 2. {9, 9} and {32767,
    // 32767} name a column within their own count, so there the count itself must be refused. All
    // values fit 16 bits, so the casts below keep them as they are.
    const struct {
        int column_count;
        int sort_column;
    } cases[] = {{0, 0}, {2, 0}, {2, 3}, {9, 9}, {-5, 1}, {2, -32768}, {32767, 32767}};
    for (const auto& c : cases) {
        auto table = table_of({"b", "a"}, ColumnKind::alphabetic, SortDirection::increasing);
        table->column_count = static_cast<std::int16_t>(c.column_count);
        table->sort_column = static_cast<std::int16_t>(c.sort_column);
        EXPECT_EQ(sorted_with_announcement(*table), "") << c.column_count << ", " << c.sort_column;
        EXPECT_EQ(column(*table, 1), (std::vector<std::string>{"b", "a"}));
    }
}

// Numeric tables whose keys lie close together, in many notations, sorted
// against a stable sort that converts both keys with numeric_value at every
// comparison: the same rows must come out in the same order.
TEST(SortTable, SortsNumbersAsTwoConversionsWould)
{
    std::mt19937_64 random(8);
    char text[64];
    for (int round = 0; round < 300; ++round) {
        // The factor runs from 1.000 to 1.999 and the exponent from -1000 to 999, which leaves
        // room for the small steps below without reaching zero or infinity.
        const double centre
            = std::ldexp(1.0 + static_cast<double>(random() % 1000) / 1000, static_cast<int>(random() % 2000) - 1000);
        std::vector<std::string> keys;
        const int rows = std::uniform_int_distribution<int>(0, MAX_ROWS)(random);
        for (int i = 0; i < rows; ++i) {
            double value = centre;
            // Moves zero to three representable doubles up or down, so keys in a table are equal
            // or differ in their very last bits.
            for (int step = static_cast<int>(random() % 4); step > 0; --step)
                value = std::nextafter(value, random() % 2 ? 0.0 : 1e308);
            // Gives 8 to 21 decimals. With few of them, neighbouring values print as the same text
            // and tie; from 16 on, each double has a text that tells it from its neighbours.
            const int digits = 8 + static_cast<int>(random() % 14);
            std::snprintf(
                text, sizeof text, random() % 2 ? "%.*e" : "%.*E", digits, random() % 5 == 0 ? -value : value);
            std::string key = text;
            // The value is finite, so %e has always written an exponent letter and the search
            // cannot fail.
            if (random() % 4 == 0)
                key[key.find_first_of("eE")] = 'D';
            // The longest key has a minus, one digit, a point, 21 decimals and an exponent such as
            // e+300: 1 + 1 + 1 + 21 + 5 = 29 bytes, just what a cell holds beside its terminator.
            keys.push_back(key.substr(0, CELL_SIZE - 1));
        }
        const auto direction = random() % 2 ? SortDirection::increasing : SortDirection::decreasing;

        std::vector<int> order(keys.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            const double a = numeric_value(keys[x].c_str());
            const double b = numeric_value(keys[y].c_str());
            return direction == SortDirection::increasing ? a < b : a > b;
        });

        auto table = table_of(keys, ColumnKind::numeric, direction);
        sorted_with_announcement(*table);
        // Compares the original positions in column 2, not the keys, since keys of equal value
        // could trade places unnoticed.
        for (int row = 0; row < rows; ++row)
            ASSERT_EQ(std::string(table->cells[1][row]), std::to_string(order[row]))
                << "round " << round << " row " << row;
    }
}
