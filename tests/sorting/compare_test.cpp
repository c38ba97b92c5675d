#include <gtest/gtest.h>

#include <algorithm>

#include "sorting/sort.hpp"

namespace {

struct TextCase {
    const char* left;
    const char* right;
    int sign;
    const char* catches;
};

const TextCase TEXT_CASES[] = {
    {"Apple", "apple", 0, "a case-sensitive compare"},
    {"apple", "Banana", -1, "raw byte order, where 'B' < 'a'"},
    {"app", "Apple", -1, "calling a prefix equal to the longer text"},
    {"abcd", "abc", +1, "a longer text ordered before its prefix"},
    {"_x", "ax", -1, "folding after comparing: '_' (0x5F) lies between 'Z' and 'a'"},
    {"[", "A", -1, "folding more than A to Z"},
    {"Zoo", "apple", +1, "leaving Z unfolded, which sorts Zoo before apple"},
    {"@", "_", -1, "folding '@', the byte before A"},
    {"{", "z", +1, "bytes after 'z' ordered before the letters"},
    {"", "", 0, "two empty texts unequal"},
    {"", "a", -1, "an empty text after another"},
    {"\xE9t\xE9", "Abc", -1, "bytes from 0x80 taken as unsigned"},
    {"\xFF", "\x01", -1, "bytes from 0x80 taken as unsigned"},
    {"\xC9", "\xE9", -1, "folding accented letters"},
    {"b", "Aa", +1, "ordering by length before letters"},
    {"caf", "caf\xE9", -1, "taking the end of a text as a byte 0, which a byte from 0x80 up orders before"},
};

}  // namespace

TEST(CompareText, IgnoresCaseOfAToZOnly)
{
    for (const TextCase& c : TEXT_CASES) {
        EXPECT_EQ(std::clamp(compare_text(c.left, c.right), -1, 1), c.sign) << c.catches;
        EXPECT_EQ(std::clamp(compare_text(c.right, c.left), -1, 1), -c.sign) << c.catches << ", reversed";
    }
}
