// The old report survives every failure of the new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

#include "tests/program_run.hpp"

namespace {

const std::string DATA = "STARTOFDATA\n1\na\n1\nd\nbolt\nnut\n";
const std::string NEW_REPORT
    = "Data before sorting:\n\nbolt,\nnut,\n\nData after decreasing alphabetic sort on column 1:\n\nnut,\nbolt,\n";
const std::string OLD_REPORT = "last week's report\n";
const std::string COUNTS = BANNER + "Number of columns in a data line = 1\nNumber of data lines read = 2\n";

std::set<std::string> names_in(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The environment of the next run, undone when it is over.
struct Setting {
    const char* name;
    Setting(const char* variable, const std::string& value)
        : name(variable)
    {
        setenv(name, value.c_str(), 1);
    }
    ~Setting() { unsetenv(name); }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;
};

}  // namespace

#ifdef ZEPHRIN_FAULT_SHIM
TEST(Replacing, EveryFailedCallKeepsTheOldReportOrGivesTheNew)
{
    const std::set<std::string> only_ours = {"ZEPHRIN.DAT", "ZEPHRIN.OUT"};
    const ScratchDir log;
    const Setting preload("LD_PRELOAD", ZEPHRIN_FAULT_SHIM);
    // The sanitizers' runtime would otherwise insist on coming first.
    const Setting sanitizer("ASAN_OPTIONS", "verify_asan_link_order=0");
    const Setting where("ZEPHRIN_FAULT_LOG", (log.path / "calls").string());
    bool ran_clean = false;
    int counted = 0;
    for (int at = 1; at < 200 && !ran_clean; ++at) {
        const Setting fault("ZEPHRIN_FAULT_AT", std::to_string(at));
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", DATA);
        dir.write("ZEPHRIN.OUT", OLD_REPORT);
        const ProgramRun run = run_program(dir);
        const std::string calls = log.read("calls");
        counted = std::max(counted, std::atoi(calls.c_str()));
        ran_clean = std::atoi(calls.c_str()) < at;
        const std::string failed = calls.substr(calls.find(' ') + 1);
        SCOPED_TRACE("call " + std::to_string(at) + " failed: " + failed);
        EXPECT_EQ(names_in(dir.path), only_ours) << "a file left beside the report";
        // A report that can be written in place is better than none.
        if (failed == "open new\n") {
            EXPECT_EQ(run.status, 0) << "no report where none could be made beside it";
        }
        if (run.status == 0) {
            EXPECT_EQ(
                run.output, COUNTS + "decreasing alphabetic sort on column 1\n\nYour sorted data is on ZEPHRIN.OUT\n");
            EXPECT_EQ(dir.read("ZEPHRIN.OUT"), NEW_REPORT);
            continue;
        }
        EXPECT_FALSE(ran_clean) << "a run with nothing failed did not succeed";
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.output == COUNTS + "FAILED TO OPEN OUTPUT FILE: ZEPHRIN.OUT\n"
            || run.output
                == COUNTS + "decreasing alphabetic sort on column 1\nFAILED TO WRITE OUTPUT FILE: ZEPHRIN.OUT\n")
            << run.output;
        EXPECT_EQ(dir.read("ZEPHRIN.OUT"), OLD_REPORT) << "the old report lost";
    }
    EXPECT_TRUE(ran_clean) << "the runs never got past the last call";
    // A program that cannot take the shim would pass the loop untouched.
    EXPECT_GT(counted, 1) << "no call of the report's path was counted";
}
#endif

TEST(Replacing, KeepsWhatTheOldReportWas)
{
    const struct {
        const char* catches;
        bool linked;
        mode_t mode;
    } cases[] = {
        {"a link replaced by a plain file", true, 0644},
        {"permission bits reset to the default ones", false, 0604},
        {"a linked file's permission bits reset", true, 0640},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        const ScratchDir elsewhere;
        dir.write("ZEPHRIN.DAT", DATA);
        const std::filesystem::path old = c.linked ? elsewhere.path / "kept.txt" : dir.path / "ZEPHRIN.OUT";
        elsewhere.write("kept.txt", OLD_REPORT);
        if (c.linked)
            std::filesystem::create_symlink(old, dir.path / "ZEPHRIN.OUT");
        else
            dir.write("ZEPHRIN.OUT", OLD_REPORT);
        chmod(old.c_str(), c.mode);
        const ProgramRun run = run_program(dir);
        EXPECT_EQ(run.status, 0) << c.catches;
        EXPECT_EQ(std::filesystem::is_symlink(dir.path / "ZEPHRIN.OUT"), c.linked) << c.catches;
        EXPECT_EQ(dir.read("ZEPHRIN.OUT"), NEW_REPORT) << c.catches;
        struct stat status { };
        stat(old.c_str(), &status);
        EXPECT_EQ(status.st_mode & 07777, c.mode) << c.catches;
        EXPECT_EQ(names_in(elsewhere.path).size(), 1U) << c.catches << ": a file left beside the linked one";
    }
}

TEST(Replacing, FollowsWhatThePermissionsAllow)
{
    if (!can_run_unprivileged(ScratchDir()))
        GTEST_SKIP() << "no user but the superuser, who may write any file, may run the program";
    const struct {
        const char* catches;
        mode_t report_mode;
        mode_t folder_mode;
        const char* ending;
        const std::string& report;
    } cases[] = {
        {"the rename bypassing a read-only report", 0444, 0755, "FAILED TO OPEN OUTPUT FILE: ZEPHRIN.OUT\n",
            OLD_REPORT},
        {"no report where none can be made beside it", 0644, 0555,
            "decreasing alphabetic sort on column 1\n\nYour sorted data is on ZEPHRIN.OUT\n", NEW_REPORT},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", DATA);
        dir.write("ZEPHRIN.OUT", OLD_REPORT);
        chmod((dir.path / "ZEPHRIN.OUT").c_str(), c.report_mode);
        chmod(dir.path.c_str(), c.folder_mode);
        const ProgramRun run = run_program_unprivileged(dir);
        chmod(dir.path.c_str(), 0755);
        EXPECT_EQ(run.output, COUNTS + c.ending) << c.catches;
        EXPECT_EQ(dir.read("ZEPHRIN.OUT"), c.report) << c.catches;
    }
}
