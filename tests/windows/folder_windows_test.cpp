#include <gtest/gtest.h>

#include <cstdio>

#include "files/folder.hpp"

TEST(WindowsFiles, AnOpenFileIsNoDirectory)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(is_directory(file)) << "every data file refused";
    std::fclose(file);
}
