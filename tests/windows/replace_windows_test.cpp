// The report replaced where other programs hold files open, as only
// Windows' sharing modes make them, and through a hard link.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <windows.h>

#include "files/replace.hpp"

namespace {

const std::string OLD_REPORT = "last week's report\r\n";
// What a run stopped while writing leaves.
const std::string STALE_REPORT = "Data before sorting:\r\n\r\nbo";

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
    enum class Beside { viewer, stale, running, hard_link };
    const struct {
        const char* catches;
        Beside beside;
    } cases[] = {
        // A viewer that shares reading and writing, but not deletion.
        {"a report refused where a viewer holds the old one", Beside::viewer},
        {"a stale new file passed by and left", Beside::stale},
        {"a running copy's new file taken from it", Beside::running},
        {"a hard link split from the report", Beside::hard_link},
    };
    for (const auto& c : cases) {
        const Folder folder;
        write_text("KEPT.TXT", OLD_REPORT);
        if (c.beside == Beside::hard_link)
            ASSERT_NE(CreateHardLinkA("ZEPHRIN.OUT", "KEPT.TXT", nullptr), 0) << GetLastError();
        else
            write_text("ZEPHRIN.OUT", OLD_REPORT);
        if (c.beside == Beside::stale || c.beside == Beside::running)
            write_text("ZEPHRIN.$$$", STALE_REPORT);
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (c.beside == Beside::viewer)
            holder = CreateFileA("ZEPHRIN.OUT", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (c.beside == Beside::running)
            holder = CreateFileA("ZEPHRIN.$$$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                FILE_ATTRIBUTE_NORMAL, nullptr);
        std::FILE* file = start_replacing("ZEPHRIN.OUT");
        ASSERT_NE(file, nullptr) << c.catches << ": " << replace_failure();
        std::fputs("new report\n", file);
        EXPECT_TRUE(finish_replacing(file, "ZEPHRIN.OUT", true)) << c.catches << ": " << replace_failure();
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
        EXPECT_EQ(text_of("ZEPHRIN.OUT"), "new report\r\n") << c.catches;
        EXPECT_EQ(text_of("KEPT.TXT"), c.beside == Beside::hard_link ? "new report\r\n" : OLD_REPORT) << c.catches;
        std::set<std::string> expected = {"KEPT.TXT", "ZEPHRIN.OUT"};
        if (c.beside == Beside::running) {
            expected.insert("ZEPHRIN.$$$");
            EXPECT_EQ(text_of("ZEPHRIN.$$$"), STALE_REPORT) << c.catches;
        }
        EXPECT_EQ(names_in(folder.path), expected) << c.catches;
    }
}
