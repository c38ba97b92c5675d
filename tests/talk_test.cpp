// What the program says to its user beyond a run's own messages: the
// options, the reasons on standard error and the hint after a doubtful run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/program_run.hpp"

namespace {

const std::string EXAMPLE = "Shelf list, March\nSTARTOFDATA\n; columns: item, shelf, count\n3\na  item\na  shelf\n"
                            "n  count\n1\nd\nbolt,B2,120\nNut;A1;75\nwasher,B2\n; a comment between data lines\n"
                            "nut,C3,7.5\n apple , D4 ,3\nENDOFDATA\n";
const std::string EXAMPLE_SCREEN = BANNER
    + "Number of columns in a data line = 3\nNumber of data lines read = 5\ndecreasing alphabetic sort on column 1\n"
      "\nYour sorted data is on ZEPHRIN.OUT\n";
const std::string KEPT = "a report edited by hand\n";
// Whole, so that an answer followed by anything else, a check or a run, shows.
const std::string HELP = "Usage: zephrin [--check | --help | --version]\n"
                         "\n"
                         "Sorts the table in ZEPHRIN.DAT, in the current directory, on the column and in\n"
                         "the direction that its header names, and writes ZEPHRIN.OUT there with the\n"
                         "table as read and as sorted. It takes no file name: the names are fixed.\n"
                         "\n"
                         "  --check         read ZEPHRIN.DAT as a run would and list, one a line, what\n"
                         "                  may not read as meant; write nothing, sort nothing\n"
                         "  -h, --help, /?  show this text\n"
                         "  --version       show the version and the licence\n"
                         "\n"
                         "Exit status: 0 when the run succeeded (or --check found nothing), 1 when it\n"
                         "failed (or --check found something), 2 when the command line was wrong.\n"
                         "\n"
                         "The manual: man zephrin, or README.TXT where the program was unzipped.\n";

struct OptionCase {
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
};

TEST(Options, AnswerWithoutSortingOrWriting)
{
    const std::string unknown
        = " is no option, and the program takes no file name: zephrin --help lists what it takes\n";
    const OptionCase cases[] = {
        {{"--help"}, 0, HELP, ""},
        {{"-h"}, 0, HELP, ""},
        {{"/?"}, 0, HELP, ""},
        {{"--version"}, 0, "zephrin " ZEPHRIN_VERSION "\nMIT licence: Copyright the zephrin developers\n", ""},
        {{"--check"}, 0, "ZEPHRIN.DAT: no findings; a run sorts the table (rows: 5, columns: 3)\n", ""},
        {{"ZEPHRIN.DAT"}, 2, "", "zephrin: the program reads ZEPHRIN.DAT by itself: run zephrin alone\n"},
        {{"my scores.dat"}, 2, "",
            "zephrin: the program takes no file name and reads only ZEPHRIN.DAT: copy my scores.dat there "
            "(cp 'my scores.dat' ZEPHRIN.DAT) and run zephrin alone\n"},
        {{"scores.dat"}, 2, "", "zephrin: scores.dat" + unknown},
        {{"--Help"}, 2, "", "zephrin: --Help" + unknown},
        {{"--help", "--version"}, 2, "", "zephrin: one option at a time: zephrin --help lists them\n"},
    };
    for (const OptionCase& c : cases) {
        const std::string name = c.arguments[0];
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", EXAMPLE);
        dir.write("ZEPHRIN.OUT", KEPT);
        dir.write("my scores.dat", EXAMPLE);
        // On a terminal, where a run would paint the screen.
        const ProgramRun run = run_program(dir, true, c.arguments);
        EXPECT_EQ(run.status, c.status) << name;
        std::string output = run.output;
        for (std::size_t at = output.find("\r\n"); at != std::string::npos; at = output.find("\r\n", at))
            output.erase(at, 1);
        EXPECT_EQ(output, c.output) << name;
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << name << ": the screen was set up";
        EXPECT_EQ(output.find('\a'), std::string::npos) << name << ": the bell rang";
        EXPECT_EQ(run.errors, c.errors) << name;
        EXPECT_EQ(dir.read("ZEPHRIN.OUT"), KEPT) << name << ": the report was replaced";
    }
}

TEST(Options, CheckSaysWhereARunFails)
{
    const struct {
        const char* catches;
        const char* data;
        std::string output;
    } cases[] = {
        {"a missing file taken as clean", nullptr, "ZEPHRIN.DAT: a run fails: the file cannot be opened\n"},
        {"a header failure without its line", "STARTOFDATA\n3\na\na\nn\n7\ni\n",
            "ZEPHRIN.DAT:6: a run fails: the sort column must be 1 to the column count, 3\n"
            "ZEPHRIN.DAT: no findings; a run fails\n"},
        {"findings not summed up", "STARTOFDATA\n1\nn\n1\nascending\n$12.99\n",
            "ZEPHRIN.DAT:5: \"ascending\" sorts decreasing: only a direction line that begins with a lower-case i "
            "sorts increasing\n"
            "ZEPHRIN.DAT:6: \"$12.99\" in numeric column 1 does not begin with a number: a run takes it as 0\n"
            "ZEPHRIN.DAT: 2 findings on 2 lines; a run sorts the table (rows: 1, columns: 1)\n"},
        {"two findings on one line counted as on lines", "STARTOFDATA\n2\nn\nn\n1\ni\n$1,n/a\n",
            "ZEPHRIN.DAT:7: \"$1\" in numeric column 1 does not begin with a number: a run takes it as 0\n"
            "ZEPHRIN.DAT:7: \"n/a\" in numeric column 2 does not begin with a number: a run takes it as 0\n"
            "ZEPHRIN.DAT: 2 findings on 1 line; a run sorts the table (rows: 1, columns: 2)\n"},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        if (c.data != nullptr)
            dir.write("ZEPHRIN.DAT", c.data);
        const ProgramRun run = run_program(dir, false, {"--check"});
        EXPECT_EQ(run.output, c.output) << c.catches;
        EXPECT_EQ(run.status, 1) << c.catches;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "ZEPHRIN.OUT")) << c.catches;
    }
}

const std::string NO_HEADER = BANNER + "Number of columns in a data line = 0\nNumber of data lines read = 0\n";

TEST(Reasons, FollowEachDataFileFailure)
{
    const std::string not_opened = BANNER + "FAILED TO OPEN DATA FILE: ZEPHRIN.DAT\n";
    const struct {
        const char* catches;
        void (*make)(const ScratchDir&);
        std::string output;
        std::string errors;
    } cases[] = {
        {"a missing file without its reason or its folder", [](const ScratchDir&) {}, not_opened,
            "zephrin: cannot open ZEPHRIN.DAT in @DIR@: No such file or directory\n"},
        {"a file saved in lower case not named",
            [](const ScratchDir& dir) { dir.write("zephrin.dat", "STARTOFDATA\n"); }, not_opened,
            "zephrin: cannot open ZEPHRIN.DAT in @DIR@: No such file or directory\n"
            "zephrin: there is a zephrin.dat here: rename it ZEPHRIN.DAT, in capitals, for the program to find it\n"},
        {"the extension a save dialogue adds not named",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT.txt", "STARTOFDATA\n"); }, not_opened,
            "zephrin: cannot open ZEPHRIN.DAT in @DIR@: No such file or directory\n"
            "zephrin: there is a ZEPHRIN.DAT.txt here: rename it ZEPHRIN.DAT, without the .txt, for the program to "
            "find it\n"},
        {"blanks around the name not shown", [](const ScratchDir& dir) { dir.write(" zephrin.dat ", "STARTOFDATA\n"); },
            not_opened,
            "zephrin: cannot open ZEPHRIN.DAT in @DIR@: No such file or directory\n"
            "zephrin: there is a \" zephrin.dat \" here: rename it ZEPHRIN.DAT, in capitals and without the blanks, "
            "for the program to find it\n"},
        {"the program's name with another extension not named",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.TXT", "STARTOFDATA\n"); }, not_opened,
            "zephrin: cannot open ZEPHRIN.DAT in @DIR@: No such file or directory\n"
            "zephrin: there is a ZEPHRIN.TXT here: if it holds the table, rename it ZEPHRIN.DAT\n"},
        {"a name that merely begins like the data file's taken for a near miss",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DATA.backup", "STARTOFDATA\n"); }, not_opened,
            "zephrin: cannot open ZEPHRIN.DAT in @DIR@: No such file or directory\n"},
        {"a directory taken for a missing file",
            [](const ScratchDir& dir) { std::filesystem::create_directory(dir.path / "ZEPHRIN.DAT"); }, not_opened,
            "zephrin: cannot open ZEPHRIN.DAT: Is a directory\n"},
        {"a read error without its reason",
            [](const ScratchDir& dir) { std::filesystem::create_symlink("/proc/self/mem", dir.path / "ZEPHRIN.DAT"); },
            BANNER + "FAILED TO READ DATA FILE: ZEPHRIN.DAT\n",
            "zephrin: cannot read ZEPHRIN.DAT: Input/output error\n"},
        {"an empty file taken for one without a start marker",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", ""); },
            NO_HEADER + "Data file has no STARTOFDATA line\n", "zephrin: ZEPHRIN.DAT is empty\n"},
        {"UTF-16 taken for a file without a start marker",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", std::string("\xff\xfeS\0T\0", 6)); },
            NO_HEADER + "Data file has no STARTOFDATA line\n",
            "zephrin: ZEPHRIN.DAT is saved as UTF-16 (\"Unicode\"): save it as plain text (ANSI, ASCII or UTF-8) "
            "for the program to read it\n"},
        {"a missing start marker unexplained", [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "3\na\n"); },
            NO_HEADER + "Data file has no STARTOFDATA line\n",
            "zephrin: no line of ZEPHRIN.DAT holds STARTOFDATA, which must stand before the header\n"},
        {"a column count without its line",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\n; none\n9\n"); },
            BANNER
                + "Number of columns in a data line = 9\nNumber of data lines read = 0\n"
                  "Column count in data file must be 1 to 8\n",
            "zephrin: ZEPHRIN.DAT:3: the column count is read here\n"},
        {"a header cut short by the end marker without its line",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\n1\na\nENDOFDATA\n"); },
            BANNER
                + "Number of columns in a data line = 1\nNumber of data lines read = 0\n"
                  "Data file header is incomplete\n",
            "zephrin: ZEPHRIN.DAT:4: the data ends here, before the header's direction line\n"
            "zephrin: the header is the column count, a kind line for each column, the sort column and the "
            "direction, one a line\n"},
        {"a sort column without its line",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\n1\na\n2\ni\n"); },
            BANNER
                + "Number of columns in a data line = 1\nNumber of data lines read = 0\n"
                  "Sort column in data file must be 1 to 1\n",
            "zephrin: ZEPHRIN.DAT:4: the sort column is read here\n"},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        c.make(dir);
        const ProgramRun run = run_program(dir);
        std::string errors = c.errors;
        const std::string folder = std::filesystem::canonical(dir.path).string();
        for (std::size_t at = errors.find("@DIR@"); at != std::string::npos; at = errors.find("@DIR@", at))
            errors.replace(at, 5, folder);
        EXPECT_EQ(run.output, c.output) << c.catches;
        EXPECT_EQ(run.errors, errors) << c.catches;
        EXPECT_EQ(run.status, 1) << c.catches;
    }
}

TEST(Reasons, NameAFileThatCannotBeRead)
{
    const ScratchDir dir;
    if (!can_run_unprivileged(dir))
        GTEST_SKIP() << "no user but the superuser, who reads every file, may run the program";
    dir.write("ZEPHRIN.DAT", EXAMPLE);
    std::filesystem::permissions(dir.path / "ZEPHRIN.DAT", std::filesystem::perms::none);
    const ProgramRun run = run_program_unprivileged(dir);
    EXPECT_EQ(run.output, BANNER + "FAILED TO OPEN DATA FILE: ZEPHRIN.DAT\n");
    EXPECT_EQ(run.errors, "zephrin: cannot open ZEPHRIN.DAT: Permission denied\n");
}

TEST(Hint, FollowsOnlyADoubtfulRun)
{
    const struct {
        const char* catches;
        std::string data;
        std::string errors;
    } cases[] = {
        {"a hint after a clean run", EXAMPLE, ""},
        {"no hint after a doubtful run", "STARTOFDATA\n1\nn\n1\ni\n$12.99\n3\n",
            "zephrin: 1 line of ZEPHRIN.DAT may not read as meant: zephrin --check shows it\n"},
        {"lines miscounted", "STARTOFDATA\n1\nn\n1\nup\n$12.99\n3\n",
            "zephrin: 2 lines of ZEPHRIN.DAT may not read as meant: zephrin --check shows them\n"},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", c.data);
        const ProgramRun run = run_program(dir);
        EXPECT_EQ(run.status, 0) << c.catches;
        EXPECT_EQ(run.errors, c.errors) << c.catches;
    }
    const ScratchDir dir;
    dir.write("ZEPHRIN.DAT", EXAMPLE);
    EXPECT_EQ(run_program(dir).output, EXAMPLE_SCREEN) << "a run's messages changed";
}

}  // namespace
