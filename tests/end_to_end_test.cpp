#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/console.hpp"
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

namespace {

std::string file_text(const std::filesystem::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

}  // namespace

// The cases every platform must give alike, one folder each (see the README
// beside them).
TEST(Program, GivesTheSharedCases)
{
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZEPHRIN_CASES)) {
        if (!entry.is_directory())
            continue;
        ++cases;
        const std::filesystem::path& source = entry.path();
        const std::string name = source.filename().string();
        const ScratchDir dir;
        if (std::filesystem::exists(source / "ZEPHRIN.DAT"))
            dir.write("ZEPHRIN.DAT", file_text(source / "ZEPHRIN.DAT"));
        if (std::filesystem::exists(source / "BEFORE.OUT"))
            dir.write("ZEPHRIN.OUT", file_text(source / "BEFORE.OUT"));
        if (std::filesystem::exists(source / "BEFORE.$$$"))
            dir.write("ZEPHRIN.$$$", file_text(source / "BEFORE.$$$"));
        const ProgramRun run = run_program(dir);
        EXPECT_EQ(run.output, file_text(source / "STDOUT")) << name;
        EXPECT_EQ(std::to_string(run.status) + "\n", file_text(source / "STATUS")) << name;
        if (std::filesystem::exists(source / "ZEPHRIN.OUT"))
            EXPECT_EQ(dir.read("ZEPHRIN.OUT"), file_text(source / "ZEPHRIN.OUT")) << name;
        else
            EXPECT_FALSE(std::filesystem::exists(dir.path / "ZEPHRIN.OUT")) << name;
        for (const auto& left : std::filesystem::directory_iterator(dir.path))
            EXPECT_FALSE(left.path().filename().string().starts_with("ZEPHRIN.$"))
                << name << ": " << left.path().filename() << " left beside the report";
    }
    EXPECT_GT(cases, 0) << "no cases found in " << ZEPHRIN_CASES;
}

// DOS's runtime has room for one file: the data file must be closed before
// the report is opened, which a host with files to spare never shows. A job
// started without standard input gives descriptor 0 to the data file and
// then to the report, where a failed opening must not be told by it.
TEST(Program, RunsWithTheDescriptorsItIsGiven)
{
    if (!runs_natively())
        GTEST_SKIP() << "an emulator needs files of its own";
    const struct {
        const char* catches;
        Start start;
        bool replaces;
    } cases[] = {
        {"the data file held open while the report is made", Start::one_file, false},
        {"the new report on descriptor 0 taken for one that failed to open", Start::input_closed, false},
        {"the old report on descriptor 0 taken for one that failed to open", Start::input_closed, true},
    };
    const std::filesystem::path example = std::filesystem::path(ZEPHRIN_CASES) / "example";
    for (const auto& c : cases) {
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", file_text(example / "ZEPHRIN.DAT"));
        if (c.replaces)
            dir.write("ZEPHRIN.OUT", "an old report\n");
        const ProgramRun run = run_program(dir, false, {}, c.start);
        EXPECT_EQ(run.output, file_text(example / "STDOUT")) << c.catches;
        EXPECT_EQ(run.errors, "") << c.catches;
        EXPECT_EQ(run.status, 0) << c.catches;
        EXPECT_EQ(dir.read("ZEPHRIN.OUT"), file_text(example / "ZEPHRIN.OUT")) << c.catches;
    }
}

TEST(Program, StopsInTheDataFileWithoutAReport)
{
    const struct {
        const char* catches;
        void (*make_data_file)(const ScratchDir&);
        const char* message;
    } cases[] = {
        {"a full table not stopping the run", [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", rows(201)); },
            "More than maximum (200) data items in data file\n"},
        // Reading a process's memory from offset 0 fails with EIO at once.
        {"a read error taken as the end of the file",
            [](const ScratchDir& dir) { std::filesystem::create_symlink("/proc/self/mem", dir.path / "ZEPHRIN.DAT"); },
            "FAILED TO READ DATA FILE: ZEPHRIN.DAT\n"},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        c.make_data_file(dir);
        const ProgramRun run = run_program(dir);
        EXPECT_EQ(run.output, BANNER + c.message) << c.catches;
        EXPECT_EQ(run.status, 1) << c.catches;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "ZEPHRIN.OUT")) << c.catches;
    }
}

TEST(Program, AFailureIsShownBeforeItsToneAndTheToneLasts)
{
    const ScratchDir dir;
    const ProgramRun run = run_program(dir);
    ASSERT_EQ(run.output, BANNER + "FAILED TO OPEN DATA FILE: ZEPHRIN.DAT\n");
    // The wait ends on a whole-millisecond clock, so it may fall short of
    // ALARM_MS by less than a millisecond.
    EXPECT_GE(run.ended_ms, ALARM_MS - 1) << "the run did not wait for the tone";
    // A message held back until the program ends arrives with its end; half
    // the tone leaves room for a test machine slow to pass the message on.
    EXPECT_GE(run.ended_ms - run.last_output_ms, ALARM_MS / 2) << "the message reached the pipe after the tone";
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

TEST(Program, AReportThatCannotBeCreatedOrWrittenIsAFailure)
{
    const std::string not_opened = EXAMPLE_COUNTS + "FAILED TO OPEN OUTPUT FILE: ZEPHRIN.OUT\n";
    const struct {
        const char* catches;
        void (*make)(const std::filesystem::path& report);
        std::string output;
        const char* errors;
    } cases[] = {
        {"a directory taken for a report, or a sort shown before the failure",
            [](const std::filesystem::path& report) { std::filesystem::create_directory(report); }, not_opened,
            "zephrin: cannot create ZEPHRIN.OUT: Is a directory\n"},
        {"a link that leads only to itself without its reason",
            [](const std::filesystem::path& report) { std::filesystem::create_symlink(report.filename(), report); },
            not_opened, "zephrin: cannot create ZEPHRIN.OUT: Too many levels of symbolic links\n"},
        {"a full disk taken for a report written",
            [](const std::filesystem::path& report) { std::filesystem::create_symlink("/dev/full", report); },
            EXAMPLE_COUNTS + "decreasing alphabetic sort on column 1\nFAILED TO WRITE OUTPUT FILE: ZEPHRIN.OUT\n",
            "zephrin: cannot write ZEPHRIN.OUT: No space left on device\n"},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", EXAMPLE);
        c.make(dir.path / "ZEPHRIN.OUT");
        const ProgramRun run = run_program(dir);
        EXPECT_EQ(run.output, c.output) << c.catches;
        EXPECT_EQ(run.errors, c.errors) << c.catches;
        EXPECT_EQ(run.status, 1) << c.catches;
    }
}

TEST(Program, OnATerminalPaintsTheScreenAndRingsForAFailure)
{
    const ScratchDir dir;
    const ProgramRun run = run_program(dir, true);
    // The terminal turns each line end into CR LF.
    const std::string screen = "\x1b[0m\x1b[42m\x1b[93m\x1b[2J\x1b[H";
    EXPECT_EQ(run.output, screen + "MULTI-COLUMN SORTING\r\n\r\nFAILED TO OPEN DATA FILE: ZEPHRIN.DAT\r\n\a");
    EXPECT_EQ(run.status, 1);
    // The bell rings as the tone starts; one held back until the program
    // ends would ring after the tone's wait.
    EXPECT_GE(run.ended_ms - run.last_output_ms, ALARM_MS / 2) << "the bell reached the terminal after the tone";
}
