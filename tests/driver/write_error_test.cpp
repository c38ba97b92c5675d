// Writing to streams that fail, which only POSIX's devices and fopencookie
// make.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/types.h>
#include <unistd.h>

#include "console/end_run.hpp"
#include "driver/report_file.hpp"
#include "tests/table/table_fixture.hpp"

namespace {

// A device whose first write fails and whose later ones all succeed, so
// that the last flush of a report has nothing left to fail on.
ssize_t fail_first_write(void* cookie, const char*, std::size_t size)
{
    bool& failed = *static_cast<bool*>(cookie);
    if (!failed) {
        failed = true;
        return -1;
    }
    return static_cast<ssize_t>(size);
}

ssize_t take_all(void*, const char*, std::size_t size) { return static_cast<ssize_t>(size); }

// A device that takes every write and whose close gives the result it holds,
// after saying on standard output that it was closed.
int close_with_result(void* cookie)
{
    std::printf("[closed]\n");
    return *static_cast<int*>(cookie);
}

}  // namespace

TEST(Report, AFailedWriteIsReported)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    ReadText read("STARTOFDATA\n1\na\n1\ni\nx\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(write_sorted_report(full, *read.table));
    testing::internal::GetCapturedStdout();
    std::fclose(full);

    bool failed = false;
    std::FILE* once = fopencookie(&failed, "w", {nullptr, fail_first_write, nullptr, nullptr});
    ASSERT_NE(once, nullptr);
    // Unbuffered, so that the first line written meets the failure at once.
    std::setvbuf(once, nullptr, _IONBF, 0);
    testing::internal::CaptureStdout();
    const bool written = write_sorted_report(once, *read.table);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(written) << "a write error forgotten because the last flush succeeded";
    std::fclose(once);
}

TEST(Report, ShownOnlyOnceClosed)
{
    const struct {
        int close_result;
        int status;
        const char* output;
    } cases[] = {
        {0, 0, "^increasing alphabetic sort on column 1\n\\[closed\\]\n\nYour sorted data is on ZEPHRIN.OUT\n$"},
        {-1, 1, "^increasing alphabetic sort on column 1\n\\[closed\\]\nFAILED TO WRITE OUTPUT FILE: ZEPHRIN.OUT\n$"},
    };
    const ReadText read("STARTOFDATA\n1\na\n1\ni\nx\n");
    for (const auto& c : cases) {
        // The run ends in the report phase; its messages reach the death
        // test's check through standard error.
        EXPECT_EXIT(
            {
                std::fflush(stdout);
                dup2(STDERR_FILENO, STDOUT_FILENO);
                int result = c.close_result;
                std::FILE* device = fopencookie(&result, "w", {nullptr, take_all, nullptr, close_with_result});
                finish_report(device, *read.table);
                end_run(0);
            },
            testing::ExitedWithCode(c.status), c.output)
            << (c.status == 0 ? "success shown before the report was closed" : "a failed close shown as success");
    }
}
