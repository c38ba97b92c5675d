#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/program_run.hpp"

namespace {

const std::string BANNER = "MULTI-COLUMN SORTING\n\n";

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

TEST(Program, ShowsTheCounts)
{
    const ScratchDir dir;
    dir.write("ZEPHRIN.DAT", EXAMPLE);
    const ProgramRun run = run_program(dir);
    EXPECT_EQ(run.output, BANNER + "Number of columns in a data line = 3\nNumber of data lines read = 5\n");
    EXPECT_EQ(run.status, 0);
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
