/*
 * Turns small data files into tables through ReadText, writes them to a scratch stream and reads
 * that back to compare the exact text. The rows are tested alone through write_rows, the headings
 * through a whole report whose table has no rows.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "driver/report_file.hpp"
#include "tests/scratch_file.hpp"
#include "tests/table/table_fixture.hpp"

namespace {

// What write_sorted_report puts in a file for the data file `text`.
std::string report_of(const std::string& text, bool* written = nullptr)
{
    ReadText read(text);
    const ScratchFile scratch;
    std::FILE* file = scratch.stream;
    testing::internal::CaptureStdout();
    const bool ok = write_sorted_report(file, *read.table);
    testing::internal::GetCapturedStdout();
    if (written != nullptr)
        *written = ok;
    // The position after the last write is the report's length, so it must be taken before the
    // rewind sets it to 0.
    std::string report(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    report.resize(std::fread(report.data(), 1, report.size(), file));
    return report;
}

}  // namespace

TEST(WriteRows, EveryCellFollowedByAComma)
{
    // Each column ends in a comma, filled or not: "a" in three columns gives "a,,,". Neighbouring
    // commas in the data separate only once, so "a,,b" fills columns 1 and 2 and leaves the third
    // empty.
    const struct {
        const char* header;
        const char* line;
        const char* row;
    } cases[] = {
        {"STARTOFDATA\n3\na\na\na\n1\ni\n", "a,,b", "a,b,,\n"},
        {"STARTOFDATA\n3\na\na\na\n1\ni\n", "a", "a,,,\n"},
        {"STARTOFDATA\n2\na\na\n1\ni\n", "a, b", "a, b,\n"},
        {"STARTOFDATA\n1\na\n1\ni\n", "a;b", "a,\n"},
    };
    for (const auto& c : cases) {
        const ReadText read(std::string(c.header) + c.line + "\n");
        const ScratchFile scratch;
        write_rows(scratch.stream, *read.table);
        char row[64] = {};
        std::rewind(scratch.stream);
        // One byte is held back so that the zeroed array still ends the string for the comparison
        // below.
        const std::size_t read_bytes = std::fread(row, 1, sizeof row - 1, scratch.stream);
        EXPECT_EQ(read_bytes, std::string(c.row).size()) << c.line;
        EXPECT_STREQ(row, c.row) << c.line;
    }
}

TEST(Report, HeadingsNameTheSort)
{
    const struct {
        const char* header;
        const char* heading;
    } cases[] = {
        {"STARTOFDATA\n2\na\nn\n1\ni\n", "\nData after increasing alphabetic sort on column 1:\n\n"},
        {"STARTOFDATA\n2\na\nn\n2\nd\n", "\nData after decreasing numerical sort on column 2:\n\n"},
        // An alphabetic last column named numerical: a bound off by one.
        {"STARTOFDATA\n8\nn\nn\nn\nn\nn\nn\nn\na\n8\ni\n", "\nData after increasing alphabetic sort on column 8:\n\n"},
    };
    for (const auto& c : cases) {
        // Starts as false, so a true below can only come from write_sorted_report.
        bool written = false;
        EXPECT_EQ(report_of(c.header, &written), std::string("Data before sorting:\n\n") + c.heading)
            << "a table with no rows gives only the headings";
        EXPECT_TRUE(written);
    }
}
