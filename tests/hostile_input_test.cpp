// Data files from elsewhere: whatever ZEPHRIN.DAT holds, a run ends by
// itself with status 0 or 1 and one clear message, within bounded memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/program_run.hpp"

using namespace std::string_literals;

namespace {

// The start of the expected output. The counts are printed before a bad header is reported, so the
// failing cases need them too.
std::string counts(int columns, int rows)
{
    return BANNER + "Number of columns in a data line = " + std::to_string(columns)
        + "\nNumber of data lines read = " + std::to_string(rows) + "\n";
}

const std::string NO_START = "Data file has no STARTOFDATA line\n";
const std::string BAD_COUNT = "Column count in data file must be 1 to 8\n";
const std::string SORTED = "\nYour sorted data is on ZEPHRIN.OUT\n";

// The fixed seed gives the same 64 KiB on each run, since the standard defines mt19937's sequence.
// The cast keeps the low 8 bits of each number.
std::string random_junk()
{
    std::mt19937 random(1);
    std::string junk(64 * 1024, '\0');
    for (char& c : junk)
        c = static_cast<char>(random());
    return junk;
}

}  // namespace

TEST(HostileInput, EndsWithOneMessageAndAStatus)
{
    // The expected counts show that numbers are held at the ends of the 16-bit range: 70000 is
    // shown as 32767, where cutting it to 16 bits would give 4464. A nan counts as 0.
    const struct {
        const char* name;
        // A std::string, with the s suffix on the literal that holds NUL bytes, because a plain C
        // string would end at the first of them.
        std::string data;
        std::string output;
        int status;
    } cases[] = {
        {"random binary junk", random_junk(), counts(0, 0) + NO_START, 1},
        {"an empty file", "", counts(0, 0) + NO_START, 1},
        {"only Ctrl-Z", "\x1A\x1A\x1A", counts(0, 0) + NO_START, 1},
        {"CR-only line ends make one line", "STARTOFDATA\r1\ra\r1\ri\rx\r", counts(0, 0) + BAD_COUNT, 1},
        {"NUL bytes inside lines", "STARTOFDATA\n1\na\n1\ni\nb\0cd\n\0\na\n"s,
            counts(1, 2) + "increasing alphabetic sort on column 1\n" + SORTED, 0},
        {"a count of 1e400", "STARTOFDATA\n1e400\na\n", counts(32767, 0) + BAD_COUNT, 1},
        {"a count of -1e400", "STARTOFDATA\n-1e400\na\n", counts(-32768, 0) + BAD_COUNT, 1},
        {"a count of 70000", "STARTOFDATA\n70000\na\n", counts(32767, 0) + BAD_COUNT, 1},
        {"a count of -70000", "STARTOFDATA\n-70000\na\n1\ni\nx\n", counts(-32768, 0) + BAD_COUNT, 1},
        {"a count of 0", "STARTOFDATA\n0\na\n1\ni\nx\n", counts(0, 0) + BAD_COUNT, 1},
        {"a count of nan", "STARTOFDATA\nnan\na\n1\ni\nx\n", counts(0, 0) + BAD_COUNT, 1},
        {"a sort column of 32768", "STARTOFDATA\n3\na\na\na\n32768\ni\nx\n",
            counts(3, 1) + "Sort column in data file must be 1 to 3\n", 1},
        {"a sort column of 1e10", "STARTOFDATA\n3\na\na\na\n1e10\ni\nx\n",
            counts(3, 1) + "Sort column in data file must be 1 to 3\n", 1},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", c.data);
        const ProgramRun run = run_program(dir);
        EXPECT_EQ(run.output, c.output) << c.name;
        EXPECT_EQ(run.status, c.status) << c.name;
    }
}

TEST(HostileInput, EveryByteValueInsideFieldsComesBackAsItWas)
{
    // Each byte but the separators, the line feed and Ctrl-Z stands inside a
    // field "x?y", eight fields a line; a Ctrl-Z ends the text at the end.
    std::vector<std::string> fields;
    // Of the 255 values five are left out, so 250 fields make 31 full lines and a last one of two
    // fields.
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        if (byte != '\n' && byte != '\t' && byte != ',' && byte != ';' && byte != 0x1A)
            fields.push_back(std::string("x") + static_cast<char>(byte) + "y");
    }
    std::string data = "STARTOFDATA\n8\na\na\na\na\na\na\na\na\n1\ni\n";
    std::vector<std::string> rows;
    for (std::size_t first = 0; first < fields.size(); first += 8) {
        std::string line;
        std::string row;
        // Runs to eight even on the last line: the data line gets only the fields that exist,
        // while the expected row gets a comma for each of its six empty cells as well.
        for (std::size_t i = first; i < first + 8; ++i) {
            if (i < fields.size())
                line += fields[i] + (i + 1 < first + 8 ? "," : "");
            row += (i < fields.size() ? fields[i] : "") + ",";
        }
        data += line + "\n";
        rows.push_back(row + "\n");
    }
    // The line after the Ctrl-Z must not appear as a 33rd row.
    data += "\x1A"
            "never,read\n";

    // Bytes from 0x80 come first, A to Z fold onto a to z; ties keep order.
    const auto folded = [](char c) {
        // As signed values 0x80 is -128 and 0xFF is -1, so both sort before 0x01.
        const int v = static_cast<signed char>(c);
        return v >= 'A' && v <= 'Z' ? v + 32 : v;
    };
    std::vector<std::string> sorted = rows;
    // Comparing the second character is enough, as the first fields differ only there. The rows
    // that open with F and f both fold to 102, so the sort must be stable to keep the F row, read
    // earlier, in front.
    std::stable_sort(sorted.begin(), sorted.end(),
        [&](const std::string& a, const std::string& b) { return folded(a[1]) < folded(b[1]); });

    std::string report = "Data before sorting:\n\n";
    for (const std::string& row : rows)
        report += row;
    report += "\nData after increasing alphabetic sort on column 1:\n\n";
    for (const std::string& row : sorted)
        report += row;

    const ScratchDir dir;
    dir.write("ZEPHRIN.DAT", data);
    const ProgramRun run = run_program(dir);
    EXPECT_EQ(
        run.output, counts(8, static_cast<int>(rows.size())) + "increasing alphabetic sort on column 1\n" + SORTED);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.read("ZEPHRIN.OUT"), report);
}

TEST(HostileInput, HugeFilesAreStreamed)
{
    // The small file's run gives both the expected output and the memory that the huge files are
    // measured against.
    const std::string data = "STARTOFDATA\n1\na\n1\ni\nb\na\n";
    const std::string output = counts(1, 2) + "increasing alphabetic sort on column 1\n" + SORTED;
    const ScratchDir small;
    small.write("ZEPHRIN.DAT", data);
    const ProgramRun baseline = run_program(small);
    // Stops the test here, because the peak of a failed run would be no measure for the others.
    ASSERT_EQ(baseline.output, output);

    const struct {
        const char* name;
        std::string head;
        std::string chunk;
        long count;
    } cases[] = {
        {"a 50 MB preamble line", "", std::string(1000, 'x'), 50000},
        {"a 50 MB line of blanks after the start marker", "STARTOFDATA\n", std::string(1000, ' '), 50000},
        {"a million comment lines", "STARTOFDATA\n", "; comment\n", 1000000},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        // The line feed before the data ends the long line. Where the head already holds a
        // STARTOFDATA, the data brings a second one, and the output must still show one column and
        // two rows.
        dir.write_repeated("ZEPHRIN.DAT", c.head, c.chunk, c.count, "\n" + data);
        const ProgramRun run = run_program(dir);
        EXPECT_EQ(run.output, output) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
        // Far less than the file: only the table and a piece are held.
        EXPECT_LT(run.peak_kib, baseline.peak_kib + 4096) << c.name;
    }
}
