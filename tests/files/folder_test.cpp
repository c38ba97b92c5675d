// The copy command a user is told to type must do what it says in their
// shell, whatever the file's name holds.
#include <gtest/gtest.h>

#include <string>

#include "files/folder.hpp"

TEST(CopyCommand, QuotesWhatTheShellWouldReadOtherwise)
{
    const struct {
        const char* from;
        const char* command;  // nullptr: none can be given
    } cases[] = {
        {"scores.dat", "cp scores.dat ZEPHRIN.DAT"},
        {"my scores.dat", "cp 'my scores.dat' ZEPHRIN.DAT"},
        {"it's.dat", "cp 'it'\\''s.dat' ZEPHRIN.DAT"},
        {"$(rm -rf ~).dat", "cp '$(rm -rf ~).dat' ZEPHRIN.DAT"},
        {"-r.dat", "cp ./-r.dat ZEPHRIN.DAT"},
        {"\x1b]0;title\a.dat", nullptr},
        {"\x1f.dat", nullptr},
    };
    for (const auto& c : cases) {
        char command[64];
        const bool given = copy_command(c.from, "ZEPHRIN.DAT", command, sizeof command);
        EXPECT_EQ(given, c.command != nullptr) << c.from;
        if (given && c.command != nullptr) {
            EXPECT_EQ(std::string(command), c.command) << c.from;
        }
    }
    char small[16];
    EXPECT_FALSE(copy_command("a-rather-long-name.dat", "ZEPHRIN.DAT", small, sizeof small)) << "cut short";
    // "cp a.dat ZEPHRIN.DAT" and its end take 21 bytes.
    char exact[21];
    EXPECT_TRUE(copy_command("a.dat", "ZEPHRIN.DAT", exact, sizeof exact)) << "refused where it just fits";
    EXPECT_FALSE(copy_command("a.dat", "ZEPHRIN.DAT", exact, sizeof exact - 1)) << "one byte past the end";
}
