// Reading through a stream that fails, which only POSIX's fopencookie makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/types.h>

#include "table/data_file.hpp"
#include "tests/table/table_fixture.hpp"

namespace {

// A stream that delivers the first `good` bytes of a text, at most all of
// them, and then fails: for good, or once, the rest coming after that.
struct FailingSource {
    std::string text;
    std::size_t good;
    bool fails_once = false;
    std::size_t at = 0;
};

ssize_t failing_read(void* cookie, char* buffer, std::size_t size)
{
    auto* source = static_cast<FailingSource*>(cookie);
    if (source->at >= source->good) {
        if (!source->fails_once || source->good == source->text.size())
            return -1;
        source->good = source->text.size();
        return -1;
    }
    const std::size_t n = std::min(size, source->good - source->at);
    std::memcpy(buffer, source->text.data() + source->at, n);
    source->at += n;
    return static_cast<ssize_t>(n);
}

}  // namespace

TEST(DataFile, AReadErrorIsNotTheEndOfTheFile)
{
    const std::string lines = header(1) + "a\nb\nc\n";
    // A line's first 79 characters, which end in the end marker: a read
    // error before the 80th leaves the piece unfinished.
    const std::string marker = "ENDOFDATA";
    const std::string marked = header(1) + std::string(LINE_PIECE - 1 - marker.size(), 'x') + marker;
    // The read after a lone CR, which looks for its LF, fails; the next one
    // finds the rest and the end marker.
    const std::string lone_cr = header(1) + "a\r";
    const struct {
        FailingSource source;
        const char* catches;
    } cases[] = {
        {{lines, lines.size()}, "a read error taken as the end of the file"},
        {{marked + "\n", marked.size()}, "a read error within a piece that holds the end marker taken as the end"},
        {{lone_cr + "b\nENDOFDATA\n", lone_cr.size(), true}, "a read error after a lone CR forgotten"},
    };
    for (const auto& c : cases) {
        FailingSource source = c.source;
        cookie_io_functions_t functions{failing_read, nullptr, nullptr, nullptr};
        std::FILE* stream = fopencookie(&source, "r", functions);
        ASSERT_NE(stream, nullptr);
        ColumnTable table{};
        EXPECT_EQ(read_table(stream, table).stop, ReadStop::read_error) << c.catches;
        std::fclose(stream);
    }
}
