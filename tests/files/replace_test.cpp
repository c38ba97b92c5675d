// The old report survives every failure of the new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <regex>
#include <sched.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/program_run.hpp"

namespace {

const std::string DATA = "STARTOFDATA\n1\na\n1\nd\nbolt\nnut\n";
const std::string NEW_REPORT
    = "Data before sorting:\n\nbolt,\nnut,\n\nData after decreasing alphabetic sort on column 1:\n\nnut,\nbolt,\n";
const std::string OLD_REPORT = "last week's report\n";
const std::string COUNTS = BANNER + "Number of columns in a data line = 1\nNumber of data lines read = 2\n";
const std::string SUCCESS = COUNTS + "decreasing alphabetic sort on column 1\n\nYour sorted data is on ZEPHRIN.OUT\n";
// What a run stopped while writing leaves.
const std::string STALE_REPORT = "Data before sorting:\n\nbo";
// The names of the new file that a run tries, one after the other, while
// running copies hold those before.
constexpr int TRIES = 100;
std::string new_file_name(int attempt)
{
    return attempt == 0 ? "ZEPHRIN.$$$" : "ZEPHRIN.$" + std::to_string(100 + attempt).substr(1);
}
// A user who is not the one the tests run as, where they run as the
// superuser.
constexpr uid_t SOMEONE = 65534;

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
    const struct {
        const char* catches;
        const char* refused;  // the shim's setting that refuses every such call, or nullptr
        int refusal;  // the error it refuses them with
        bool stale;  // a new file left by a stopped run lies beside the report
    } cases[] = {
        {"a report that is neither the old one nor the new", nullptr, 0, false},
        {"a report refused where it may only be written in place", "ZEPHRIN_FAULT_RENAME", EXDEV, false},
        {"a failure of a report written in place untold", "ZEPHRIN_FAULT_CREATE", EACCES, false},
        {"a stale new file passed by, or a failure in taking it over", nullptr, 0, true},
    };
    const std::set<std::string> only_ours = {"ZEPHRIN.DAT", "ZEPHRIN.OUT"};
    // What failed, in the system's words.
    const std::regex reason_line("zephrin: cannot (create|write|replace) ZEPHRIN\\.OUT: [^\n]+\n");
    const ScratchDir log;
    const Setting preload("LD_PRELOAD", ZEPHRIN_FAULT_SHIM);
    // The sanitizers' runtime would otherwise insist on coming first.
    const Setting sanitizer("ASAN_OPTIONS", "verify_asan_link_order=0");
    const Setting where("ZEPHRIN_FAULT_LOG", (log.path / "calls").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        std::optional<Setting> refused;
        if (c.refused != nullptr)
            refused.emplace(c.refused, std::to_string(c.refusal));
        bool ran_clean = false;
        int counted = 0;
        for (int at = 1; at < 200 && !ran_clean; ++at) {
            const Setting fault("ZEPHRIN_FAULT_AT", std::to_string(at));
            const ScratchDir dir;
            dir.write("ZEPHRIN.DAT", DATA);
            dir.write("ZEPHRIN.OUT", OLD_REPORT);
            if (c.stale)
                dir.write("ZEPHRIN.$$$", STALE_REPORT);
            const ProgramRun run = run_program(dir);
            const std::string calls = log.read("calls");
            counted = std::max(counted, std::atoi(calls.c_str()));
            ran_clean = std::atoi(calls.c_str()) < at;
            const std::string failed = calls.substr(calls.find(' ') + 1);
            SCOPED_TRACE("call " + std::to_string(at) + " failed: " + failed);
            std::set<std::string> left = names_in(dir.path);
            // A stale file is passed by only when taking it over failed,
            // and one that could not be removed is the next run's to take.
            if ((c.stale && !ran_clean) || failed == "unlink\n")
                left.erase("ZEPHRIN.$$$");
            EXPECT_EQ(left, only_ours) << "a file left beside the report";
            // A report that can be written in place is better than none.
            if (failed == "open new\n") {
                EXPECT_EQ(run.status, 0) << "no report where none could be made beside it";
            }
            const std::string report = dir.read("ZEPHRIN.OUT");
            if (run.status == 0) {
                EXPECT_TRUE(failed != "fsync\n" && failed.find("unsynced") == std::string::npos)
                    << "a report not known to be on disk taken for written";
                EXPECT_EQ(run.output, SUCCESS);
                EXPECT_EQ(report, NEW_REPORT);
                continue;
            }
            EXPECT_FALSE(ran_clean) << "a run with nothing failed did not succeed";
            EXPECT_TRUE(std::regex_match(run.errors, reason_line)) << run.errors;
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.output == COUNTS + "FAILED TO OPEN OUTPUT FILE: ZEPHRIN.OUT\n"
                || run.output
                    == COUNTS + "decreasing alphabetic sort on column 1\nFAILED TO WRITE OUTPUT FILE: ZEPHRIN.OUT\n")
                << run.output;
            // Written in place, the report is the new one less what the
            // failure lost: its end, or what a failed write held.
            if (c.refused != nullptr && report != OLD_REPORT) {
                std::size_t kept = 0;
                while (kept < report.size() && kept < NEW_REPORT.size() && report[kept] == NEW_REPORT[kept])
                    ++kept;
                EXPECT_TRUE(NEW_REPORT.ends_with(report.substr(kept))) << report;
                continue;
            }
            EXPECT_EQ(report, OLD_REPORT) << "the old report lost";
        }
        EXPECT_TRUE(ran_clean) << "the runs never got past the last call";
        // A program that cannot take the shim would pass the loop untouched.
        EXPECT_GT(counted, 1) << "no call of the report's path was counted";
    }
}
#endif

TEST(Replacing, KeepsWhatTheOldReportWas)
{
    // A dangling link leads to a file that is not there yet; where there
    // is none, there is no report yet either.
    enum class Link { none, symbolic, dangling, hard, no_report };
    const struct {
        const char* catches;
        Link link;
        mode_t mode;  // where no file was there, the one it is made with
        bool others;  // the folder and the report are another user's
    } cases[] = {
        {"a link replaced by a plain file", Link::symbolic, 0644, false},
        {"permission bits reset to the default ones", Link::none, 0604, false},
        {"a linked file's permission bits reset", Link::symbolic, 0640, false},
        {"a hard link split from the report", Link::hard, 0644, false},
        {"a link to a report not yet made refused", Link::dangling, 0666, false},
        {"a first report given bits other than a new file's", Link::no_report, 0666, false},
        {"the report given to the superuser who ran in another user's folder", Link::none, 0644, true},
    };
    const mode_t mask = umask(0);
    umask(mask);
    for (const auto& c : cases) {
        if (c.others && geteuid() != 0)
            GTEST_SKIP() << "only the superuser may give the report to another user";
        const ScratchDir dir;
        const ScratchDir elsewhere;
        dir.write("ZEPHRIN.DAT", DATA);
        const bool made = c.link == Link::dangling || c.link == Link::no_report;
        const bool beside = c.link == Link::none || c.link == Link::no_report;
        const std::filesystem::path old = beside ? dir.path / "ZEPHRIN.OUT" : elsewhere.path / "kept.txt";
        if (c.link != Link::dangling)
            elsewhere.write("kept.txt", OLD_REPORT);
        if (c.link == Link::symbolic || c.link == Link::dangling)
            std::filesystem::create_symlink(old, dir.path / "ZEPHRIN.OUT");
        else if (c.link == Link::hard)
            std::filesystem::create_hard_link(old, dir.path / "ZEPHRIN.OUT");
        else if (c.link == Link::none)
            dir.write("ZEPHRIN.OUT", OLD_REPORT);
        if (!made)
            chmod(old.c_str(), c.mode);
        if (c.others) {
            ASSERT_EQ(chown(dir.path.c_str(), SOMEONE, SOMEONE), 0) << c.catches;
            ASSERT_EQ(chown(old.c_str(), SOMEONE, SOMEONE), 0) << c.catches;
        }
        const ProgramRun run = run_program(dir);
        EXPECT_EQ(run.status, 0) << c.catches;
        const bool linked = c.link == Link::symbolic || c.link == Link::dangling;
        EXPECT_EQ(std::filesystem::is_symlink(dir.path / "ZEPHRIN.OUT"), linked) << c.catches;
        EXPECT_EQ(dir.read("ZEPHRIN.OUT"), NEW_REPORT) << c.catches;
        EXPECT_EQ(elsewhere.read("kept.txt"), beside ? OLD_REPORT : NEW_REPORT) << c.catches;
        struct stat status { };
        stat(old.c_str(), &status);
        EXPECT_EQ(status.st_mode & 07777, made ? c.mode & ~mask : c.mode) << c.catches;
        EXPECT_EQ(status.st_uid, c.others ? SOMEONE : geteuid()) << c.catches;
        EXPECT_EQ(status.st_gid, c.others ? SOMEONE : getegid()) << c.catches;
        EXPECT_EQ(names_in(elsewhere.path).size(), 1U) << c.catches << ": a file left beside the linked one";
        EXPECT_EQ(names_in(dir.path).size(), 2U) << c.catches << ": a file left beside the report";
    }
}

TEST(Replacing, FollowsWhatThePermissionsAllow)
{
    if (!can_run_unprivileged(ScratchDir()))
        GTEST_SKIP() << "no user but the superuser, who may write any file, may run the program";
    const struct {
        const char* catches;
        mode_t report_mode;  // 0: there is no report yet
        mode_t folder_mode;
        bool owns;  // the runner owns the folder and the report
        const char* ending;
        const std::string& report;
        const char* errors;
    } cases[] = {
        {"the rename bypassing a read-only report", 0444, 0755, true, "FAILED TO OPEN OUTPUT FILE: ZEPHRIN.OUT\n",
            OLD_REPORT, "zephrin: cannot create ZEPHRIN.OUT: Permission denied\n"},
        {"no report where none can be made beside it", 0644, 0555, true,
            "decreasing alphabetic sort on column 1\n\nYour sorted data is on ZEPHRIN.OUT\n", NEW_REPORT, ""},
        {"no reason where no first report can be made", 0, 0555, true, "FAILED TO OPEN OUTPUT FILE: ZEPHRIN.OUT\n", "",
            "zephrin: cannot create ZEPHRIN.OUT: Permission denied\n"},
        // Anyone may write the report, but only its owner rename over it.
        {"no report in a sticky folder shared with the report's owner", 0666, 01777, false,
            "decreasing alphabetic sort on column 1\n\nYour sorted data is on ZEPHRIN.OUT\n", NEW_REPORT, ""},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", DATA);
        if (c.report_mode != 0) {
            dir.write("ZEPHRIN.OUT", OLD_REPORT);
            chmod((dir.path / "ZEPHRIN.OUT").c_str(), c.report_mode);
        }
        chmod(dir.path.c_str(), c.folder_mode);
        const ProgramRun run = run_program_unprivileged(dir, c.owns);
        chmod(dir.path.c_str(), 0755);
        EXPECT_EQ(run.output, COUNTS + c.ending) << c.catches;
        EXPECT_EQ(run.errors, c.errors) << c.catches;
        EXPECT_EQ(dir.read("ZEPHRIN.OUT"), c.report) << c.catches;
        EXPECT_EQ(names_in(dir.path).size(), c.report_mode != 0 ? 2U : 1U)
            << c.catches << ": a file left beside the report";
    }
}

// A report mounted over its name, as a container is given one, may be
// written but not renamed over.
TEST(Replacing, WritesAMountedReportInPlace)
{
    const ScratchDir dir;
    const ScratchDir host;
    dir.write("ZEPHRIN.DAT", DATA);
    dir.write("ZEPHRIN.OUT", "");
    host.write("ZEPHRIN.OUT", OLD_REPORT);
    const pid_t child = fork();
    if (child == 0) {
        // In a mount namespace of its own, the mount ends with the child.
        constexpr int CANNOT_MOUNT = 77;
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount((host.path / "ZEPHRIN.OUT").c_str(), (dir.path / "ZEPHRIN.OUT").c_str(), nullptr, MS_BIND, nullptr)
                != 0)
            _exit(CANNOT_MOUNT);
        const ProgramRun run = run_program(dir);
        _exit(run.output == SUCCESS ? run.status : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount can be made here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run failed";
    EXPECT_EQ(host.read("ZEPHRIN.OUT"), NEW_REPORT);
    EXPECT_EQ(names_in(dir.path).size(), 2U) << "a file left beside the report";
}

TEST(Replacing, TakesOverOnlyStaleNewFiles)
{
    const struct {
        const char* catches;
        int held;  // how many of the new file's names, from the first, running copies hold
    } cases[] = {
        {"a stale new file passed by and left", 0},
        {"a running copy's new file taken from it", 1},
        {"the last name not tried", TRIES - 1},
        {"a name tried twice, or one past the last, where all are held", TRIES},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", DATA);
        dir.write("ZEPHRIN.OUT", OLD_REPORT);
        dir.write("ZEPHRIN.$$$", STALE_REPORT);
        std::set<std::string> expected = {"ZEPHRIN.DAT", "ZEPHRIN.OUT"};
        std::vector<int> locks;
        for (int attempt = 0; attempt < c.held; ++attempt) {
            const std::string name = new_file_name(attempt);
            dir.write(name, STALE_REPORT);
            expected.insert(name);
            locks.push_back(open((dir.path / name).c_str(), O_RDONLY));
            ASSERT_EQ(flock(locks.back(), LOCK_EX), 0) << name;
        }
        struct stat before { };
        stat((dir.path / "ZEPHRIN.OUT").c_str(), &before);
        const ProgramRun run = run_program(dir);
        for (const int lock : locks)
            close(lock);
        struct stat after { };
        stat((dir.path / "ZEPHRIN.OUT").c_str(), &after);
        // Only with every name held is the report written in place.
        EXPECT_EQ(after.st_ino == before.st_ino, c.held == TRIES) << c.catches;
        EXPECT_EQ(run.output, SUCCESS) << c.catches;
        EXPECT_EQ(dir.read("ZEPHRIN.OUT"), NEW_REPORT) << c.catches;
        for (int attempt = 0; attempt < c.held; ++attempt)
            EXPECT_EQ(dir.read(new_file_name(attempt)), STALE_REPORT) << c.catches;
        EXPECT_EQ(names_in(dir.path), expected) << c.catches;
    }
}
