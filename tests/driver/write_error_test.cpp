// Writing to streams that fail, which only POSIX's devices and fopencookie
// make.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/types.h>
#include <unistd.h>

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
