#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/program_run.hpp"

namespace {

const std::string EXAMPLE = "Shelf list, March\nSTARTOFDATA\n; columns: item, shelf, count\n3\na  item\na  shelf\n"
                            "n  count\n1\nd\nbolt,B2,120\nNut;A1;75\nwasher,B2\n; a comment between data lines\n"
                            "nut,C3,7.5\n apple , D4 ,3\nENDOFDATA\n";

std::string rows(int count)
{
    std::string text = "STARTOFDATA\n1\na\n1\ni\n";
    for (int i = 0; i < count; ++i)
        text += "row " + std::to_string(i) + "\n";
    return text;
}

}  // namespace

TEST(Program, ReportsFailuresWithTheirStatus)
{
    const struct {
        const char* name;
        std::string data;  // empty: no data file
        std::string output;
        int status;
    } cases[] = {
        {"no data file", "", BANNER + "FAILED TO OPEN DATA FILE: ZEPHRIN.DAT\n", 1},
        {"a full table", rows(201), BANNER + "More than maximum (200) data items in data file\n", 1},
        {"a long field", "STARTOFDATA\n1\na\n1\ni\nok\n" + std::string(30, 'x') + "\n",
            BANNER + "Line 7 of data file has a field longer than 29 characters\n", 1},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        if (!c.data.empty())
            dir.write("ZEPHRIN.DAT", c.data);
        const ProgramRun run = run_program(dir);
        EXPECT_EQ(run.output, c.output) << c.name;
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "ZEPHRIN.OUT")) << c.name;
    }
}

TEST(Program, ADirectoryIsNoDataFile)
{
    const ScratchDir dir;
    std::filesystem::create_directory(dir.path / "ZEPHRIN.DAT");
    const ProgramRun run = run_program(dir);
    EXPECT_EQ(run.output, BANNER + "FAILED TO OPEN DATA FILE: ZEPHRIN.DAT\n");
    EXPECT_EQ(run.status, 1);
}

const std::string EXAMPLE_COUNTS = BANNER + "Number of columns in a data line = 3\nNumber of data lines read = 5\n";

TEST(Program, SortsTheExampleAndWritesTheReport)
{
    const ScratchDir dir;
    dir.write("ZEPHRIN.DAT", EXAMPLE);
    // An older, longer report must be replaced, not appended to or overlaid.
    dir.write("ZEPHRIN.OUT", std::string(2000, '#'));
    const ProgramRun run = run_program(dir);
    EXPECT_EQ(
        run.output, EXAMPLE_COUNTS + "decreasing alphabetic sort on column 1\n\nYour sorted data is on ZEPHRIN.OUT\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.read("ZEPHRIN.OUT"),
        "Data before sorting:\n\n"
        "bolt,B2,120,\nNut,A1,75,\nwasher,B2,,\nnut,C3,7.5,\napple , D4 ,3,\n"
        "\nData after decreasing alphabetic sort on column 1:\n\n"
        "washer,B2,,\nNut,A1,75,\nnut,C3,7.5,\nbolt,B2,120,\napple , D4 ,3,\n");
}

TEST(Program, RejectsAnUnusableHeaderAndKeepsTheOldReport)
{
    const struct {
        std::string data;
        std::string output;
    } cases[] = {
        {"3\na\na\na\n1\ni\nx\n", "0\n0\nData file has no STARTOFDATA line\n"},
        {"STARTOFDATA\n9\na\na\na\na\na\na\na\na\na\n1\ni\n1,2,3,4,5,6,7,8,9\n",
            "9\n1\nColumn count in data file must be 1 to 8\n"},
        {"STARTOFDATA\n-2\n", "-2\n0\nColumn count in data file must be 1 to 8\n"},
        {"STARTOFDATA\n3\na\na\nENDOFDATA\n", "3\n0\nData file header is incomplete\n"},
        {"STARTOFDATA\n3\na\na\na\n4\ni\nx\n", "3\n1\nSort column in data file must be 1 to 3\n"},
        {"STARTOFDATA\n3\na\na\na\n1e10\ni\nx\n", "3\n1\nSort column in data file must be 1 to 3\n"},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", c.data);
        dir.write("ZEPHRIN.OUT", "old report\n");
        const ProgramRun run = run_program(dir);
        const std::size_t counts = c.output.find('\n');
        const std::size_t rows = c.output.find('\n', counts + 1);
        EXPECT_EQ(run.output,
            BANNER + "Number of columns in a data line = " + c.output.substr(0, counts + 1)
                + "Number of data lines read = " + c.output.substr(counts + 1, rows - counts)
                + c.output.substr(rows + 1));
        EXPECT_EQ(run.status, 1) << c.output;
        EXPECT_EQ(dir.read("ZEPHRIN.OUT"), "old report\n") << c.output;
    }
}

TEST(Program, AReportThatCannotBeCreatedOrWrittenIsAFailure)
{
    const ScratchDir dir;
    dir.write("ZEPHRIN.DAT", EXAMPLE);
    std::filesystem::create_directory(dir.path / "ZEPHRIN.OUT");
    ProgramRun run = run_program(dir);
    EXPECT_EQ(run.output, EXAMPLE_COUNTS + "FAILED TO OPEN OUTPUT FILE: ZEPHRIN.OUT\n")
        << "a sort shown before the failure";
    EXPECT_EQ(run.status, 1);

    std::filesystem::remove(dir.path / "ZEPHRIN.OUT");
    std::filesystem::create_symlink("/dev/full", dir.path / "ZEPHRIN.OUT");
    run = run_program(dir);
    EXPECT_EQ(run.output,
        EXAMPLE_COUNTS + "decreasing alphabetic sort on column 1\nFAILED TO WRITE OUTPUT FILE: ZEPHRIN.OUT\n");
    EXPECT_EQ(run.status, 1);
}

TEST(Program, OnATerminalPaintsTheScreenAndRingsForAFailure)
{
    const ScratchDir dir;
    const ProgramRun run = run_program(dir, true);
    // The terminal turns each line end into CR LF.
    const std::string screen = "\x1b[0m\x1b[42m\x1b[93m\x1b[2J\x1b[H";
    EXPECT_EQ(run.output, screen + "MULTI-COLUMN SORTING\r\n\r\nFAILED TO OPEN DATA FILE: ZEPHRIN.DAT\r\n\a");
    EXPECT_EQ(run.status, 1);
}
