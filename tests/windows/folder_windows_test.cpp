#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <windows.h>

#include "files/folder.hpp"

TEST(WindowsFiles, AnOpenFileIsNoDirectory)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(is_directory(file)) << "every data file refused";
    std::fclose(file);
}

TEST(WindowsFiles, CopyCommandQuotesWhatCmdWouldReadOtherwise)
{
    const struct {
        const char* from;
        const char* command;  // nullptr: none can be given
    } cases[] = {
        {"scores.dat", "copy scores.dat ZEPHRIN.DAT"},
        {"my scores.dat", "copy \"my scores.dat\" ZEPHRIN.DAT"},
        {"a&b.dat", "copy \"a&b.dat\" ZEPHRIN.DAT"},
        {"\x1b[2J.dat", nullptr},
    };
    for (const auto& c : cases) {
        char command[64];
        const bool given = copy_command(c.from, "ZEPHRIN.DAT", command, sizeof command);
        EXPECT_EQ(given, c.command != nullptr) << c.from;
        if (given && c.command != nullptr) {
            EXPECT_STREQ(command, c.command) << c.from;
        }
    }
}

TEST(WindowsFiles, ListsTheNamesOfTheCurrentFolder)
{
    char before[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(sizeof before, before), 0u);
    char folder[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof folder, folder), 0u);
    std::strcat(folder, "zephrin-folder-test");
    CreateDirectoryA(folder, nullptr);
    ASSERT_NE(SetCurrentDirectoryA(folder), 0);
    std::FILE* file = std::fopen("ZEPHRIN.DAT.txt", "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    bool seen = false;
    EXPECT_TRUE(visit_folder_names(
        [](const char* name, void* context) {
            if (std::strcmp(name, "ZEPHRIN.DAT.txt") == 0)
                *static_cast<bool*>(context) = true;
            return true;
        },
        &seen));
    EXPECT_TRUE(seen) << "the name Notepad gives went unseen";
    char here[MAX_PATH];
    EXPECT_TRUE(current_folder(here, sizeof here));
    EXPECT_STREQ(here, folder);

    std::remove("ZEPHRIN.DAT.txt");
    SetCurrentDirectoryA(before);
    RemoveDirectoryA(folder);
}
