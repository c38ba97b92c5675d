/*
 * Checks which problem header_problem names for a table read from a header text. Where several
 * apply, the expected value is the one that comes first: a count of 0 with nothing after it is a
 * bad column count, not an incomplete header.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/run.hpp"
#include "tests/table/table_fixture.hpp"

TEST(HeaderProblem, FirstProblemThatApplies)
{
    // The limits are tried from both sides: 8 columns pass and 9 fail, and with two columns a sort
    // column of 2 passes while 0 and 3 fail. An ENDOFDATA where the sort direction belongs leaves
    // the header incomplete.
    const struct {
        const char* text;
        HeaderProblem problem;
    } cases[] = {
        {"3\na\na\na\n1\ni\n", HeaderProblem::no_start_marker},
        {"STARTOFDATA\n", HeaderProblem::bad_column_count},
        {"STARTOFDATA\n0\n", HeaderProblem::bad_column_count},
        {"STARTOFDATA\n9\n", HeaderProblem::bad_column_count},
        {"STARTOFDATA\n-2\n", HeaderProblem::bad_column_count},
        {"STARTOFDATA\n65537\n", HeaderProblem::bad_column_count},  // 1 if cut to 16 bits
        // Read whole, not scanned: longer than 20 characters, and worth 0.
        {"STARTOFDATA\n--3.000000000000000000\na\na\na\n1\ni\n", HeaderProblem::bad_column_count},
        {"STARTOFDATA\n2\na\n", HeaderProblem::incomplete},
        {"STARTOFDATA\n2\na\na\n1\n", HeaderProblem::incomplete},
        {"STARTOFDATA\n2\na\na\n1\nENDOFDATA\ni\n", HeaderProblem::incomplete},
        {"STARTOFDATA\n2\na\na\n0\ni\n", HeaderProblem::bad_sort_column},
        {"STARTOFDATA\n2\na\na\n3\ni\n", HeaderProblem::bad_sort_column},
        {"STARTOFDATA\n2\na\na\n65537\ni\n", HeaderProblem::bad_sort_column},
        {"STARTOFDATA\n2\na\na\n2\ni\n", HeaderProblem::none},
        {"STARTOFDATA\n8\na\na\na\na\na\na\na\na\n8\nd\n", HeaderProblem::none},
    };
    for (const auto& c : cases) {
        const ReadText read(c.text);
        EXPECT_EQ(header_problem(*read.table), c.problem) << c.text;
    }
}
