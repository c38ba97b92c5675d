/*
 * Checks how two fixed-size text cells compare and whether two sort keys stand in the wrong order.
 * Texts are first copied into cells whose unused bytes the test chooses, so that a read past the
 * terminator can change a result. Expected answers come from two sources: a hand-written table
 * that gives only signs, and a plain byte loop whose exact value must be met. The tests share only
 * constant data and build their cells afresh, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "sorting/sort.hpp"

namespace {

// One pair of texts with the expected sign of left against right. `catches` names the mistake the
// row would expose and is printed when the row fails.
struct TextCase {
    const char* left;
    const char* right;
    int sign;
    const char* catches;
};

// Two tests walk this table, so a new row is also tried reversed and with every pair of fillers. A
// text may have at most CELL_SIZE - 1 bytes, as cell_of copies it with its terminator. Rows that
// begin with a matching run put the deciding byte further in: "abcdefgh@" against "ABCDEFGH`" is
// decided at index 8, by 64 against 96.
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
    {"Shelf-Nut-Bolt-Washer-No0002", "SHELF-NUT-BOLT-WASHER-NO0001", +1,
        "a case difference in an earlier word taken for the answer"},
    {"Shelf-Nut-Bolt-Washer-No000", "Shelf-Nut-Bolt-Washer-No0001", -1,
        "an end in the last word, which overlaps the one before it, missed"},
    {"ABCDEFG", "abcdefgh", -1, "an end in the last lane of a word missed"},
    {"abcdefgh", "ABCDEFGH", 0, "a word differing in the case of every lane taken for unequal"},
    {"abcdefgh@", "ABCDEFGH`", -1, "folding '@' and '`', the bytes just outside A to Z, into each other"},
    {"abcdefghZ", "ABCDEFGH[", +1, "folding '[', the byte after Z"},
    {"abcdefgh{", "ABCDEFGHz", +1, "folding '{', the byte after z, in a later word"},
    {"A[", "a{", -1, "folding '[' to '{' after a case difference, 0x20 apart as a letter's two cases are"},
    {"A_", "a\x7F", -1, "folding '_' to DEL after a case difference"},
    {"abcdefghijklmnop\xE9", "ABCDEFGHIJKLMNOPa", -1, "a byte from 0x80 up in a later word taken as unsigned"},
    {"abcdefgh\x80", "abcdefgh\x7F", -1, "0x80 and 0x7F, the two ends of the signed range, ordered as unsigned"},
    {"abcdefghijklmnopqrstuvwxyz01\xC1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01\xE1", -1,
        "folding a byte from 0x80 up whose low seven bits are a letter, in the cell's last lane"},
};

// A cell holding `text`, every byte after its terminator `filler`.
struct Cell {
    char text[CELL_SIZE];
};

// Precondition: text.size() < CELL_SIZE, which is not checked here; a longer text would be copied
// past the end of the cell.
Cell cell_of(const std::string& text, char filler = '\0')
{
    Cell cell{};
    // The filler goes in first, so that the copy then lays the text and its terminator over it and
    // only the bytes behind them keep it.
    std::memset(cell.text, filler, CELL_SIZE);
    std::memcpy(cell.text, text.c_str(), text.size() + 1);
    return cell;
}

// Reduces the result to -1, 0 or 1, since compare_text may return a larger difference: "_x"
// against "ax" gives 95 - 97 = -2, clamped to -1. Both cells are temporaries that live until the
// whole expression ends, so the pointers stay valid during the call.
int sign_of(const std::string& a, const std::string& b, char filler_a = '\0', char filler_b = '\0')
{
    return std::clamp(compare_text(cell_of(a, filler_a).text, cell_of(b, filler_b).text), -1, 1);
}

// The comparison as a byte-at-a-time loop, the answer to match exactly.
int folded(char c)
{
    // Plain char is unsigned on some platforms; the cast makes 0xE9 count as -23 everywhere, and
    // so below every ASCII byte.
    const int value = static_cast<signed char>(c);
    return value >= 'A' && value <= 'Z' ? value + ('a' - 'A') : value;
}

// Two differing bytes give their folded difference, but a text that ends first gives just -1 or 1.
// "caf" against "caf\xE9" is therefore -1, although 0xE9 as a signed value lies below a
// terminator's 0.
int byte_loop(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    for (; i < a.size() && i < b.size(); ++i) {
        if (folded(a[i]) != folded(b[i]))
            return folded(a[i]) - folded(b[i]);
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

TEST(CompareText, IgnoresCaseOfAToZOnly)
{
    for (const TextCase& c : TEXT_CASES) {
        EXPECT_EQ(sign_of(c.left, c.right), c.sign) << c.catches;
        // Swapping the sides must flip the sign, which catches an answer that depends on which
        // argument comes first; a 0 stays 0.
        EXPECT_EQ(sign_of(c.right, c.left), -c.sign) << c.catches << ", reversed";
    }
}

// The bytes a cell holds after its text, whatever they are, never count:
// not those of a longer text's cell either, which line up with its text.
TEST(CompareText, IgnoresTheCellAfterTheText)
{
    // Unequal fillers make the unused parts of the two cells differ, which matters most for the
    // rows that expect 0.
    const char fillers[] = {'\0', 'a', 'A', '\x80', '\xFF', '\x01'};
    for (const TextCase& c : TEXT_CASES) {
        for (const char x : fillers) {
            for (const char y : fillers)
                EXPECT_EQ(sign_of(c.left, c.right, x, y), c.sign) << c.catches << ", fillers " << +x << ", " << +y;
        }
    }
}

// Texts of every length that fits a cell, differing at every place or
// ending there, in bytes around every edge of the fold and the sign: the
// result is the byte loop's, value for value, wherever its lane lies in a
// word.
TEST(CompareText, MatchesTheByteLoopAtEveryPlace)
{
    // No 0 byte may be added: it would end the text in the cell, while byte_loop goes by the
    // string's size and would read on.
    const char bytes[]
        = {'\x01', '0', '@', 'A', 'M', 'Z', '[', '`', 'a', 'm', 'z', '{', '\x7F', '\x80', '\xC1', '\xFF'};
    const std::string base = "Shelf-Nut-Bolt-Washer-No00001";
    // Ties the base text to the cell: 29 characters and a terminator make 30 bytes. If CELL_SIZE
    // changes, this stops the build until the base fits again, and the last lengths cannot
    // silently go untested.
    static_assert(sizeof "Shelf-Nut-Bolt-Washer-No00001" == CELL_SIZE);
    for (std::size_t length = 0; length < CELL_SIZE; ++length) {
        const std::string text = base.substr(0, length);
        for (std::size_t place = 0; place < length; ++place) {
            for (const char x : bytes) {
                for (const char y : bytes) {
                    std::string a = text;
                    std::string b = text;
                    a[place] = x;
                    b[place] = y;
                    // The raw values are compared here, not their signs. Only b's cell is filled
                    // with 'q', so the bytes behind the two texts differ.
                    ASSERT_EQ(compare_text(cell_of(a).text, cell_of(b, 'q').text), byte_loop(a, b))
                        << "length " << length << ", place " << place << ", bytes " << +x << ", " << +y;
                    // The same after a case difference in the first byte,
                    // which sends the rest to the folded comparison.
                    if (place > 0) {
                        // The base starts with 'S', so this differs from a's first byte only in
                        // case. At place 0 it would overwrite the byte under test, hence the
                        // condition.
                        b[0] = 's';
                        ASSERT_EQ(compare_text(cell_of(a).text, cell_of(b, 'q').text), byte_loop(a, b))
                            << "length " << length << ", place " << place << ", bytes " << +x << ", " << +y
                            << ", after a case difference";
                    }
                }
                // The shorter text stops where the longer one holds x, so the terminator meets
                // each of the bytes, those from 0x80 up included. At place 0 the shorter text is
                // empty.
                const std::string shorter = text.substr(0, place);
                std::string longer = text;
                longer[place] = x;
                ASSERT_EQ(compare_text(cell_of(shorter, x).text, cell_of(longer).text), -1)
                    << "length " << length << ", end at " << place << ", byte " << +x;
                ASSERT_EQ(compare_text(cell_of(longer).text, cell_of(shorter, x).text), 1)
                    << "length " << length << ", end at " << place << ", byte " << +x;
            }
        }
    }
}

// A cell without a terminator is no text the reader makes, but its bytes
// are all the comparison may read.
TEST(CompareText, StaysInsideCellsWithoutATerminator)
{
    Cell a{};
    Cell b{};
    std::memset(a.text, 'x', CELL_SIZE);
    std::memset(b.text, 'X', CELL_SIZE);
    EXPECT_EQ(compare_text(a.text, b.text), 0);
    // Only the last byte now differs, 'x' against 'y', so a comparison that stops short of the
    // cell's end would still answer 0.
    b.text[CELL_SIZE - 1] = 'y';
    EXPECT_LT(compare_text(a.text, b.text), 0);
}

// The check of a sorted table's neighbours, which the fuzz target trusts:
// equal keys are never out of order, or a stable sort would fail it.
TEST(KeysOutOfOrder, FollowKindAndDirection)
{
    // x stands before y in the table, and the flag says whether that breaks the order. Numeric
    // rows use keys that text order would judge differently: "9" then "10" is wrong when
    // decreasing by number, yet right by text, as '9' is above '1'. Equal keys appear in both
    // directions because deriving decreasing by negating the increasing answer would report them
    // as out of order.
    const struct {
        ColumnKind kind;
        SortDirection direction;
        const char* x;
        const char* y;
        bool out_of_order;
        const char* catches;
    } cases[] = {
        {ColumnKind::alphabetic, SortDirection::increasing, "b", "A", true,
            "an increasing sort's keys taken as ordered"},
        {ColumnKind::alphabetic, SortDirection::increasing, "a", "b", false, "ordered keys taken as out of order"},
        {ColumnKind::alphabetic, SortDirection::increasing, "a", "A", false, "equal keys out of order, increasing"},
        {ColumnKind::alphabetic, SortDirection::decreasing, "A", "b", true, "the direction ignored"},
        {ColumnKind::alphabetic, SortDirection::decreasing, "a", "A", false, "equal keys out of order, decreasing"},
        {ColumnKind::alphabetic, SortDirection::increasing, "10", "9", false, "text keys compared as numbers"},
        {ColumnKind::numeric, SortDirection::increasing, "10", "9", true, "numeric keys compared as text"},
        {ColumnKind::numeric, SortDirection::decreasing, "9", "10", true, "numeric keys compared as text, decreasing"},
        {ColumnKind::numeric, SortDirection::increasing, "1.0", "1", false, "equal numbers out of order, increasing"},
        {ColumnKind::numeric, SortDirection::decreasing, "1.0", "1", false, "equal numbers out of order, decreasing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys_out_of_order(c.kind, c.direction, cell_of(c.x).text, cell_of(c.y).text), c.out_of_order)
            << c.x << " then " << c.y << ": " << c.catches;
}
