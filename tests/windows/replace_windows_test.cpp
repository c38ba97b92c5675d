// The report replaced where other programs hold files open, as only
// Windows' sharing modes make them, and through a hard link.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

#include "files/replace.hpp"

namespace {

const std::string OLD_REPORT = "last week's report\r\n";
// What a run stopped while writing leaves.
const std::string STALE_REPORT = "Data before sorting:\r\n\r\nbo";
// The names of the new file that a run tries, one after the other, while
// running copies hold those before.
constexpr int TRIES = 100;
std::string new_file_name(int attempt)
{
    return attempt == 0 ? "ZEPHRIN.$$$" : "ZEPHRIN.$" + std::to_string(100 + attempt).substr(1);
}

// What tells one file from another on its volume.
std::uint64_t file_index(const char* name)
{
    HANDLE handle = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION status{};
    GetFileInformationByHandle(handle, &status);
    CloseHandle(handle);
    return (std::uint64_t{status.nFileIndexHigh} << 32) | status.nFileIndexLow;
}

std::string text_of(const std::filesystem::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

void write_text(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> names_in(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A folder of the test's own, the current one while it lasts.
struct Folder {
    std::filesystem::path path;
    std::filesystem::path was = std::filesystem::current_path();
    Folder()
        : path(std::filesystem::temp_directory_path() / ("zephrin-" + std::to_string(GetCurrentProcessId())))
    {
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
    }
    ~Folder()
    {
        std::filesystem::current_path(was);
        std::filesystem::remove_all(path);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

}  // namespace

TEST(WindowsReplacing, WritesWhereOtherProgramsHoldFiles)
{
    enum class Beside { nothing, viewer, stale, hard_link };
    const struct {
        const char* catches;
        Beside beside;
        int held;  // how many of the new file's names, from the first, running copies hold
    } cases[] = {
        // A viewer that shares reading and writing, but not deletion.
        {"a report refused where a viewer holds the old one", Beside::viewer, 0},
        {"a stale new file passed by and left", Beside::stale, 0},
        {"a running copy's new file taken from it", Beside::nothing, 1},
        {"the last name not tried", Beside::nothing, TRIES - 1},
        {"a name tried twice, or one past the last, where all are held", Beside::nothing, TRIES},
        {"a hard link split from the report", Beside::hard_link, 0},
    };
    for (const auto& c : cases) {
        const Folder folder;
        write_text("KEPT.TXT", OLD_REPORT);
        if (c.beside == Beside::hard_link)
            ASSERT_NE(CreateHardLinkA("ZEPHRIN.OUT", "KEPT.TXT", nullptr), 0) << GetLastError();
        else
            write_text("ZEPHRIN.OUT", OLD_REPORT);
        if (c.beside == Beside::stale)
            write_text("ZEPHRIN.$$$", STALE_REPORT);
        std::set<std::string> expected = {"KEPT.TXT", "ZEPHRIN.OUT"};
        std::vector<HANDLE> holders;
        if (c.beside == Beside::viewer)
            holders.push_back(CreateFileA("ZEPHRIN.OUT", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        for (int attempt = 0; attempt < c.held; ++attempt) {
            const std::string name = new_file_name(attempt);
            write_text(name, STALE_REPORT);
            expected.insert(name);
            holders.push_back(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        }
        const std::uint64_t before = file_index("ZEPHRIN.OUT");
        std::FILE* file = start_replacing("ZEPHRIN.OUT");
        ASSERT_NE(file, nullptr) << c.catches << ": " << replace_failure();
        std::fputs("new report\n", file);
        EXPECT_TRUE(finish_replacing(file, "ZEPHRIN.OUT", true)) << c.catches << ": " << replace_failure();
        for (const HANDLE holder : holders)
            CloseHandle(holder);
        // Only with every name held is the report written in place.
        if (c.held > 0) {
            EXPECT_EQ(file_index("ZEPHRIN.OUT") == before, c.held == TRIES) << c.catches;
        }
        EXPECT_EQ(text_of("ZEPHRIN.OUT"), "new report\r\n") << c.catches;
        EXPECT_EQ(text_of("KEPT.TXT"), c.beside == Beside::hard_link ? "new report\r\n" : OLD_REPORT) << c.catches;
        for (int attempt = 0; attempt < c.held; ++attempt)
            EXPECT_EQ(text_of(new_file_name(attempt)), STALE_REPORT) << c.catches;
        EXPECT_EQ(names_in(folder.path), expected) << c.catches;
    }
}

// Alone in its run, so that no reason an earlier failure left is read as
// this one's.
TEST(WindowsReplacing, SaysWhyADirectoryCannotBeTheReport)
{
    const Folder folder;
    std::filesystem::create_directory("ZEPHRIN.OUT");
    EXPECT_EQ(start_replacing("ZEPHRIN.OUT"), nullptr);
    // "Access is denied" on Windows, "Access denied" under Wine, without
    // the full stop and line end the system gives it.
    const std::string reason = replace_failure();
    EXPECT_TRUE(reason.starts_with("cannot create ZEPHRIN.OUT: Access")) << reason;
    EXPECT_EQ(std::string(".\r\n").find(reason.back()), std::string::npos) << reason;
}
