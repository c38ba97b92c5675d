/*
 * Runs short data files through the table reader with the data check attached, and compares the
 * findings, in order and member by member, with the expected lists. `findings` writes a text to a
 * scratch file; `read_table` hands each piece to `check_run_piece`, the check answers through
 * `record`, and `record` appends to a vector of `Seen`. The check has to be started before the
 * first piece and finished after the last. One test skips the reader and passes pieces by hand to
 * reach high line numbers, and the last one shifts its texts along the reader's blocks and
 * compares the rows as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "table/data_check.hpp"
#include "tests/table/table_fixture.hpp"

namespace {

// A copy of a finding that the tests can compare and print. The expected lists fill it by
// position, and three neighbouring members are plain ints, so a change of their order would
// compile and quietly change what the cases mean.
struct Seen {
    FindingKind kind;
    // Counted from 1 over the whole file, header and preamble included: under `head("an", 2)` the
    // first data line is 7. It needs 64 bits, as one test goes past INT32_MAX.
    std::int64_t line;
    // Counted from 1. It is 0 where the finding is about the line as a whole, such as a long line
    // or a misspelt end marker. For a kind line it is the place among the kinds: "text" as the
    // second kind gives 2.
    int column;
    // Its meaning depends on the kind. A long field gives its bytes, extra fields their number
    // (`a,b;c` in one column gives 2), and a quote the separators inside it (`"a;b,c"` gives 2).
    // An empty field gives the column reached when every separator counts: 3 for the 30 in
    // `Ben,,30`.
    int count;
    // Used by long fields that hold UTF-8 letters of several bytes: one of two bytes and 28 of one
    // byte make 30 bytes but 29 letters. A field of 30 plain x's expects 0, just as one that is
    // not valid UTF-8 does.
    int letters;
    // The field as the reader split it, so a quoted name stops at its first comma: `"Smith, John"`
    // leaves `"Smith`. Findings about a row of column names or a marker inside a line carry the
    // whole line instead, and some kinds carry nothing.
    std::string text;
    // Compares every member, which is what lets EXPECT_EQ compare whole vectors of findings.
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as `Seen`.
// Without it a failed comparison would print the raw bytes of the struct. The kind appears as its
// number.
void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(seen.kind) << ", line " << seen.line << ", column " << seen.column
         << ", count " << seen.count << ", letters " << seen.letters << ", \"" << seen.text << "\"}";
}

// The callback given to `start_check`; `context` must be the vector passed along with it, as the
// cast cannot check that. Findings are appended in the order they are told, and the tests rely on
// that order.
void record(void* context, const Finding& finding)
{
    // The text is copied by pointer and length, so the record no longer depends on the memory the
    // finding points to. A null pointer becomes an empty string, but the length is still used, so
    // a finding without text must come with length 0.
    static_cast<std::vector<Seen>*>(context)->push_back(
        {finding.kind, finding.line, finding.column, finding.count, finding.letters,
            std::string(finding.text == nullptr ? "" : finding.text, static_cast<std::size_t>(finding.length))});
}

// Turns the reader's untyped context back into the check, so that `read_table` can drive
// `check_piece`.
void check_run_piece(void* context, const PieceSeen& piece) { check_piece(*static_cast<DataCheck*>(context), piece); }

// The findings for `text`, the check taking the pieces of the reader's one
// reading.
std::vector<Seen> findings(const std::string& text)
{
    const ScratchFile file;
    std::fwrite(text.data(), 1, text.size(), file.stream);
    // The stream was just written to, and C requires a repositioning before it is read. This also
    // takes the reader back to the first byte.
    std::rewind(file.stream);
    const auto table = std::make_unique<ColumnTable>();
    std::vector<Seen> seen;
    DataCheck check{};
    // The check and the reader get the same table. The outcome of `read_table` is not looked at
    // here: a text that stops the reading, such as one with a field of 30 bytes, must still give
    // its findings.
    start_check(check, *table, record, &seen);
    read_table(file.stream, *table, check_run_piece, &check);
    // Has to run before `seen` is returned: a table whose only data line is followed by nothing
    // must have had its findings told by then.
    finish_check(check);
    return seen;
}

// A header of the kind letters `kinds` (a or n), sorted on `sort_column`,
// increasing; its data lines start at line 5 + the number of kinds.
std::string head(const std::string& kinds, int sort_column)
{
    // The number of kinds doubles as the column count, so the two cannot disagree. The sort column
    // is free: `head("an", 3)` makes a header that sorts on a column the table does not have.
    std::string text = "STARTOFDATA\n" + std::to_string(kinds.size()) + "\n";
    for (const char kind : kinds)
        text += std::string(1, kind) + "\n";
    return text + std::to_string(sort_column) + "\ni\n";
}

// Repeats a string rather than a char, which a letter of several bytes needs: ten times a letter
// of three bytes gives 30 bytes.
std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

using K = FindingKind;

struct CheckCase {
    // Names the mistake that a failure of the case would reveal, not the behaviour wanted. It is
    // printed beside the two lists.
    const char* catches;
    // A text with a NUL inside is built with an explicit length, since a plain literal would end
    // at the NUL. The length must follow any edit: "$1\nx\0y\n" is 7 bytes.
    std::string text;
    // All findings, in the order told. An empty list is a demand too: the text looks doubtful but
    // nothing may be said about it.
    std::vector<Seen> found;
};

TEST(DataCheck, FindsWhatMayNotReadAsMeant)
{
    // Eight fields of nine letters, each with its comma.
    std::string EIGHTY;
    // Ten characters a turn make exactly 80, the length of a piece. The eight fields match the
    // eight columns of the cases that use them, so no extra field is reported; one more character
    // makes the line a long one.
    for (int i = 0; i < 8; ++i)
        EIGHTY += "abcdefghi,";
    // Nine kind lines, one more than the table has room for. Dropping the first two characters
    // leaves eight, to which a case adds a kind line of its own.
    const std::string NINE_A = "a\na\na\na\na\na\na\na\na\n";
    // A field too long for its cell, the only line of a table, with its
    // UTF-8 letters (0: not UTF-8).
    const auto utf8_case = [](const char* catches, const std::string& field, int letters) {
        return CheckCase{catches, head("a", 1) + field + "\n",
            {{K::long_field, 6, 1, static_cast<int>(field.size()), letters, field}}};
    };
    // Each data line is numbered 5 plus the number of kinds, then onwards. Take `Ben,,30` under
    // `head("aan", 3)`: its line is 8, and the two commas separate only once, so 30 lands in
    // column 2 although it was written as the third value. That gives {empty_field, 8, 2, 3, 0,
    // "30"}. A change to `head` would move the line numbers of nearly all cases. Many cases come
    // in pairs on both sides of a limit, such as 80 and 81 characters or 29 and 30 bytes, and
    // should be changed together.
    const CheckCase cases[] = {
        {"a finding in the shipped example, whose empty cell is outside the sort column",
            "Shelf list\nSTARTOFDATA\n3\na\na\nn\n1\nd\nbolt,B2,120\nNut;A1;75\nwasher,B2\n; c\nnut,C3,7.5\n"
            " apple , D4 ,3\nENDOFDATA\n",
            {}},
        {"a line past 80 characters read as one", head("aaaaaaaa", 1) + EIGHTY + "z\n",
            {{K::long_line, 13, 0, 0, 0, ""}}},
        {"a line of exactly 80 characters taken for a long one", head("aaaaaaaa", 1) + EIGHTY + "\n", {}},
        {"fields past the column count passed over", head("a", 1) + "a,b;c\n", {{K::extra_fields, 6, 1, 2, 0, ""}}},
        {"a quoted field taken as quoting, or the fields it moves told apart from it",
            head("an", 2) + "\"Smith, John\",42\n", {{K::quote, 7, 1, 1, 0, "\"Smith"}}},
        {"a lone double quote taken for a quoted field", head("aa", 1) + "\",b\"\n", {{K::quote, 7, 1, 1, 0, "\""}}},
        {"a quoted field without a separator taken as split", head("an", 2) + "\"Smith\",42\n",
            {{K::quote, 7, 1, 0, 0, "\"Smith\""}}},
        {"the fields a quote spans miscounted", head("ann", 2) + "\"a;b,c\",1,2\n", {{K::quote, 8, 1, 2, 0, "\"a"}}},
        {"a field too long left untold beside the quote that moved it",
            head("aa", 1) + "\"a," + std::string(30, 'b') + "\",c\n",
            {{K::quote, 7, 1, 1, 0, "\"a"}, {K::long_field, 7, 2, 31, 0, std::string(30, 'b') + "\""}}},
        {"a word in a numeric column worth 0 unsaid", head("an", 2) + "a,$12.99\nb,n/a\n",
            {{K::not_a_number, 7, 2, 0, 0, "$12.99"}, {K::not_a_number, 8, 2, 0, 0, "n/a"}}},
        {"an empty sort cell unsaid, or one outside the sort column said", head("ann", 2) + "a,1\nb\n",
            {{K::empty_sort_cell, 9, 2, 0, 0, ""}}},
        {"a number that ends before its digits do", head("n", 1) + "2026-11-03\n 7.5 kg\n1e5x\n",
            {{K::number_cut, 6, 1, 0, 0, "2026-11-03"}}},
        {"a decimal comma taken for part of the number, or the field it makes told", head("an", 2) + "nut;12,99\n",
            {{K::comma_in_number, 7, 2, 0, 0, "12,99"}}},
        {"a decimal comma before a single digit unsaid", head("an", 2) + "cable;0,5\n",
            {{K::comma_in_number, 7, 2, 0, 0, "0,5"}}},
        {"a comma after a number in a file of commas unsaid", head("an", 2) + "nut,12,99\n",
            {{K::comma_in_number, 7, 2, 0, 0, "12,99"}}},
        {"an empty field taken for an empty sort cell", head("aan", 3) + "Ben,,30\nAnn,;TV;,12\n",
            {{K::empty_field, 8, 2, 3, 0, "30"}, {K::empty_field, 9, 2, 3, 0, "TV"}}},
        {"separators before the first field taken as none", head("aan", 3) + ",Bob,7\n",
            {{K::empty_field, 8, 1, 2, 0, "Bob"}}},
        {"tabs that line up a whole row taken for empty fields", head("aan", 3) + "bolt\t\tB2\t\t120\nnut\t\t5\n",
            {{K::empty_field, 9, 2, 3, 0, "5"}}},
        {"values lined up by blanks taken for one field that leaves the sort cell empty",
            head("aan", 3) + "bolt   B2   120\nnut   ,C3\n",
            {{K::blank_separated, 8, 1, 0, 0, "bolt   B2   120"}, {K::empty_sort_cell, 9, 3, 0, 0, ""}}},
        {"neighbouring numeric columns taken for a decimal comma", head("ann", 2) + "bolt,12,3\n", {}},
        {"a kind line meant alphabetic", "STARTOFDATA\n3\nAlpha\ntext\nnumber\n1\ni\n",
            {{K::kind_word, 3, 1, 0, 0, "Alpha"}, {K::kind_word, 4, 2, 0, 0, "text"}}},
        {"a direction meant increasing", "STARTOFDATA\n1\na\n1\nascending\n",
            {{K::direction_word, 5, 0, 0, 0, "ascending"}}},
        {"a capital I taken as increasing", "STARTOFDATA\n1\na\n1\nIncreasing\n",
            {{K::direction_word, 5, 0, 0, 0, "Increasing"}}},
        {"a direction in capitals meant increasing", "STARTOFDATA\n1\na\n1\nA-Z\n",
            {{K::direction_word, 5, 0, 0, 0, "A-Z"}}},
        {"a plain decreasing line taken as meant otherwise", "STARTOFDATA\n1\na\n1\ndown\n", {}},
        {"numbers a run reads whole taken for words or cut short: 0, 9, signs and exponents",
            head("n", 1) + "0\n5\n9\n+5\n-.5\n1e+5\n1E-5\n1d5\n1D+5\n", {}},
        {"a row of column names read as data", head("an", 2) + "item,count\nbolt,3\nnut,4\n",
            {{K::column_names, 7, 2, 0, 0, "item,count"}}},
        {"a misspelt end marker", head("a", 1) + "a\nEND OF DATA\nEndOfData\nendive\n",
            {{K::end_word, 7, 0, 0, 0, "END OF DATA"}, {K::end_word, 8, 0, 0, 0, "EndOfData"}}},
        {"the letters of a long line that begins like an end word kept past their room",
            head("a", 1) + "a\nEnd of the data file\n", {}},
        {"a second start marker of its own in the data taken for a lost line", head("a", 1) + "a\nSTARTOFDATA\nb\n",
            {}},
        {"data lines lost to the markers they hold",
            head("an", 2) + "bolt,3\nnut STARTOFDATA,4\nwasher ENDOFDATA,1\nscrew,2\n",
            {{K::start_marker_inside, 8, 0, 0, 0, "nut STARTOFDATA,4"},
                {K::end_marker_inside, 9, 0, 0, 0, "washer ENDOFDATA,1"}}},
        {"an end word too long for its cell taken as a row that fits",
            head("a", 1) + "bolt\n-------------------- END --------------------\nnut\n",
            {{K::end_word, 7, 1, 45, 0, "-------------------- END --------------------"}}},
        {"a field too long, counted in letters", head("a", 1) + std::string(30, 'x') + "\nnot read\n",
            {{K::long_field, 6, 1, 30, 0, std::string(30, 'x')}}},
        {"UTF-8 letters counted as bytes", head("a", 1) + "\xc3\xa9" + std::string(28, 'e') + "\n",
            {{K::long_field, 6, 1, 30, 29, "\xc3\xa9" + std::string(28, 'e')}}},
        {"UTF-8 letters of three bytes counted as bytes", head("a", 1) + repeated("\xe2\x82\xac", 10) + "\n",
            {{K::long_field, 6, 1, 30, 10, repeated("\xe2\x82\xac", 10)}}},
        {"a Latin-1 letter taken for UTF-8", head("a", 1) + "M\xfcller" + std::string(24, 'x') + "\n",
            {{K::long_field, 6, 1, 30, 0, "M\xfcller" + std::string(24, 'x')}}},
        {"the only data line left unchecked at the end marker", head("a", 1) + std::string(35, 'a') + "\nENDOFDATA\n",
            {{K::long_field, 6, 1, 35, 0, std::string(35, 'a')}}},
        {"the only data line of a numeric table left unchecked", head("nn", 1) + "foo,x12\nENDOFDATA\n",
            {{K::not_a_number, 7, 1, 0, 0, "foo"}, {K::not_a_number, 7, 2, 0, 0, "x12"}}},
        {"the first data line's findings told after the next line's NUL", head("n", 1) + std::string("$1\nx\0y\n", 7),
            {{K::not_a_number, 6, 1, 0, 0, "$1"}, {K::nul_byte, 7, 0, 0, 0, ""}, {K::not_a_number, 7, 1, 0, 0, "x"}}},
        {"the first data line's findings told after a comment's NUL", head("n", 1) + std::string("$1\n;c\0d\n", 8),
            {{K::not_a_number, 6, 1, 0, 0, "$1"}, {K::nul_byte, 7, 0, 0, 0, ""}}},
        {"a NUL byte told again in the rest of its long line",
            head("a", 1) + std::string("a\0", 2) + std::string(100, 'b') + std::string("\0c\n", 3),
            {{K::nul_byte, 6, 0, 1, 0, ""}, {K::long_line, 6, 0, 0, 0, ""}}},
        {"a NUL byte taken to end a line longer than 80 characters",
            head("a", 1) + std::string("ab\0", 3) + std::string(98, 'c') + "\n",
            {{K::nul_byte, 6, 0, 1, 0, ""}, {K::long_line, 6, 0, 0, 0, ""}}},
        {"findings past a column count that fails a run",
            "STARTOFDATA\n9\ntext\n" + NINE_A.substr(2) + "1\ni\n$1,,b,c,d,e,f,g,h,i\nbolt  B2\n", {}},
        {"a field too long untold where the column count fails a run",
            "STARTOFDATA\n9\n" + NINE_A + "1\ni\nbolt\n" + std::string(30, 'x') + "\n",
            {{K::long_field, 15, 1, 30, 0, std::string(30, 'x')}}},
        {"findings past a column count of 0, which fails a run", "STARTOFDATA\n0\nText\n1\ni\n$1\n", {}},
        {"findings past a sort column that fails a run", head("an", 3) + "x,$1\nEnd\n", {}},
        {"a field of 29 bytes taken as too long", head("a", 1) + std::string(29, 'x') + "\n", {}},
        {"an empty file", "", {{K::empty_file, 1, 0, 0, 0, ""}}},
        {"UTF-16 with a byte-order mark", std::string("\xff\xfeS\0T\0", 6), {{K::utf16, 1, 0, 0, 0, ""}}},
        {"UTF-16 without one", std::string("\0S\0T", 4), {{K::utf16, 1, 0, 0, 0, ""}}},
        {"a NUL byte in the first line taken for UTF-16, or a line before the data for a doubtful one",
            std::string("x\0\n", 3) + head("a", 1) + "b\na\n", {}},
        {"a NUL byte", "STARTOFDATA\n1\na\n1\ni\nab" + std::string(1, '\0') + "c\n", {{K::nul_byte, 6, 0, 0, 0, ""}}},
        {"a number with a sign, an exponent or no digit before its point taken for a word, or cut",
            head("n", 1) + "+5\n-5\n1e+5\n1e-5\n1d5\n1e25\n.5\n5e\n", {}},
        {"an increasing direction written A-Z taken as meant", "STARTOFDATA\n1\na\n1\nA-Z\n",
            {{K::direction_word, 5, 0, 0, 0, "A-Z"}}},
        {"an end marker written as its initials taken as data", head("a", 1) + "a\nE.O.D.\n",
            {{K::end_word, 7, 0, 0, 0, "E.O.D."}}},
        {"a decimal comma in a file of tabs taken for a separator", head("ann", 2) + "nut\t12,99\n",
            {{K::comma_in_number, 8, 2, 0, 0, "12,99"}}},
        {"a blank inside a value taken for values lined up, or two blanks for one",
            head("aan", 3) + "red bolt,B2\nbolt  B2  120\n",
            {{K::empty_sort_cell, 8, 3, 0, 0, ""}, {K::blank_separated, 9, 1, 0, 0, "bolt  B2  120"}}},
        {"an end word that fits its cell taken as too long",
            head("a", 1) + "a\n" + std::string(13, '-') + "END" + std::string(13, '-') + "\n",
            {{K::end_word, 7, 0, 0, 0, std::string(13, '-') + "END" + std::string(13, '-')}}},
        utf8_case("letters of two bytes from the first lead counted as bytes", repeated("\xc2\xa9", 15), 15),
        utf8_case("letters of two bytes to the last lead counted as bytes", repeated("\xdf\xbf", 15), 15),
        utf8_case("letters of three bytes from the first lead counted as bytes", repeated("\xe0\xa0\x80", 10), 10),
        utf8_case("letters of three bytes to the last lead counted as bytes", repeated("\xef\xbc\xa1", 10), 10),
        utf8_case("letters of four bytes from the first lead counted as bytes", repeated("\xf0\x9f\x98\x80", 8), 8),
        utf8_case("letters of four bytes to the last lead counted as bytes", repeated("\xf4\x80\x80\x80", 8), 8),
        utf8_case(
            "a lead that only ever writes a letter overlong taken as UTF-8", "\xc1\xa9" + std::string(28, 'x'), 0),
        utf8_case("a lone continuation byte taken as UTF-8", "\xc3\xa9\xa9" + std::string(27, 'x'), 0),
        utf8_case("a lead followed by a lead taken as UTF-8", "\xc3\xc3" + std::string(28, 'x'), 0),
    };
    // EXPECT rather than ASSERT, so one wrong case does not hide the ones after it.
    for (const CheckCase& c : cases)
        EXPECT_EQ(findings(c.text), c.found) << c.catches;
}

TEST(DataCheck, StopsWhereARunStops)
{
    std::string text = head("n", 1);
    // Every line is a word in a numeric column and so worth one finding. With one line more than
    // the table holds, a check that went on after the reader stopped would give MAX_ROWS + 1
    // findings.
    for (int i = 0; i < MAX_ROWS + 1; ++i)
        text += "x\n";
    EXPECT_EQ(findings(text).size(), static_cast<std::size_t>(MAX_ROWS)) << "a line past the table's end checked";
}

TEST(DataCheck, CountsLinesPastThirtyTwoBits)
{
    // A file of 2^31 lines takes minutes to read: the lines start near the
    // top of 32 bits instead.
    const ReadText read(head("n", 1));
    std::vector<Seen> seen;
    DataCheck check{};
    // No reader runs alongside the check here, so it is given a table whose header has already
    // been read from the same lines that are passed by hand below.
    start_check(check, *read.table, record, &seen);
    // Five lines come before the data: the marker gets INT32_MAX - 4, the direction line
    // INT32_MAX, and "$1" the first number that 32 bits cannot hold. The counter itself is 64 bits
    // wide, so the increment does not overflow.
    std::int64_t line = INT32_MAX - 4;
    bool started = false;
    for (const char* piece : {"STARTOFDATA", "1", "n", "1", "i", "$1"}) {
        check_piece(check,
            {piece, static_cast<int>(std::strlen(piece)) + 1, false, PieceEnd::line_end, line++,
                role_of(piece, started)});
        // Set after the piece has been passed, so that `role_of` sees the marker as coming before
        // the start and the other pieces as coming after it.
        started = true;
    }
    finish_check(check);
    // The braces widen INT32_MAX before 1 is added; the same sum in int would overflow.
    EXPECT_EQ(seen, (std::vector<Seen>{{K::not_a_number, std::int64_t{INT32_MAX} + 1, 1, 0, 0, "$1"}}));
}

// Lines that a run passes over whole, and lines like them that it must
// read: each case is read after a first line of every length that puts
// each of its bytes at the end of the reader's block in turn, and gives the
// rows, the stop and the findings of its pieces wherever the block ends.
TEST(DataCheck, ReadsTheLinesItPassesOverAsItsPiecesWould)
{
    // 20 bytes, of which the first 12 are the start marker and its line end. Cases that write
    // their own marker line append `head_a.substr(12)`, the rest of the header.
    const std::string head_a = head("a", 1);
    // The data lines start at line 7, after the first line and the header.
    const struct {
        const char* catches;
        // Where the marker sits among the pieces of 80 decides some cases. After 75 characters it
        // is cut into "START" and "OFDATA", and no table begins. After 5000 characters, 62 pieces
        // take 4960 of them, and the marker lies whole behind the last 40.
        std::string text;
        // The cells of column 1 only, as the header has a single column.
        std::vector<std::string> rows;
        std::vector<Seen> found;
    } cases[] = {
        {"a marker that the block's end cuts missed", "Shelf list\n" + head_a + "x\n;c\ny\nENDOFDATA\nz\n", {"x", "y"},
            {}},
        {"a start marker after a NUL in its piece obeyed",
            std::string("ab\0STARTOFDATA\n", 15) + head_a.substr(12) + "x\n", {}, {}},
        {"a start marker after control bytes missed", "\x01\x7f\x1b[2J STARTOFDATA\n" + head_a.substr(12) + "x\n",
            {"x"}, {}},
        {"a start marker in a piece past a block's length missed",
            std::string(5000, 'p') + "STARTOFDATA\n" + head_a.substr(12) + "x\n", {"x"}, {}},
        {"a start marker that two pieces share obeyed",
            std::string(75, 'p') + "STARTOFDATA\n" + head_a.substr(12) + "x\n", {}, {}},
        {"comments with CR LF, lone CRs or blanks before them taken as data",
            head_a + "; c\r\n\r\n  \t; d\r\n;\rx\n\r;y\n \n" + std::string(100, ' ') + "\nx\n", {"x"}, {}},
        {"the piece after an 80-character comment taken as a comment", head_a + ";" + std::string(79, 'c') + "y\nx\n",
            {"y", "x"}, {{K::long_line, 7, 0, 0, 0, ""}}},
        {"the line end of an 80-character comment taken as data",
            head_a + ";" + std::string(79, 'c') + "\r\n;" + std::string(78, 'c') + "\r\r\nx\n", {"x"}, {}},
        {"a piece after a lone CR that an 80-character comment ends with taken as a comment",
            head_a + ";" + std::string(78, 'c') + "\rz\r\nx\n", {"z", "x"}, {{K::long_line, 7, 0, 0, 0, ""}}},
        {"a NUL in a comment not found", head_a + std::string("; a\0b\nx\n", 8), {"x"},
            {{K::nul_byte, 7, 0, 0, 0, ""}}},
        {"a Ctrl-Z in a comment not ending the text", head_a + "x\n; a\x1a b\ny\n", {"x"}, {}},
        {"an end marker in a comment missed", head_a + "x\n; no more ENDOFDATA here\ny\n", {"x"},
            {{K::end_marker_inside, 8, 0, 0, 0, "; no more ENDOFDATA here"}}},
        {"a start marker in a comment among the data missed", head_a + "x\n; see STARTOFDATA\ny\n", {"x", "y"},
            {{K::start_marker_inside, 8, 0, 0, 0, "; see STARTOFDATA"}}},
        {"an O that begins no marker taken for one", head_a + "; OK, OFDAT, OF DATA\nx\nOFDATA\n", {"x", "OFDATA"}, {}},
        {"a last comment without a line end lost", head_a + "x\n; last", {"x"}, {}},
        {"a last preamble line without a line end taken for the table", "just a preamble", {}, {}},
    };
    for (const auto& c : cases) {
        // A first line of 4095 - k characters and its line end leave k bytes of the case within
        // the first 4096 bytes, so the loop moves that border through the case byte by byte. The
        // cap of 200 also keeps the unsigned subtraction from wrapping: for the case of more than
        // 5000 bytes the start would be huge and the loop would never run.
        for (std::size_t first = 4095 - std::min<std::size_t>(c.text.size(), 200); first <= 4096; ++first) {
            const std::string text = std::string(first, 'p') + "\n" + c.text;
            const ReadText read(text);
            std::vector<std::string> rows;
            rows.reserve(static_cast<std::size_t>(read.rows()));
            for (int row = 0; row < read.rows(); ++row)
                rows.push_back(read.cell(1, row));
            EXPECT_EQ(rows, c.rows) << c.catches << ", after " << first << " bytes";
            // Every case ends this way, including those with a Ctrl-Z, an end marker or no start
            // marker at all.
            EXPECT_EQ(read.outcome.stop, ReadStop::end_of_data) << c.catches << ", after " << first << " bytes";
            // Reads the text a second time, now with the check attached, so rows and findings come
            // from separate readings of the same bytes.
            EXPECT_EQ(findings(text), c.found) << c.catches << ", after " << first << " bytes";
        }
    }
}

}  // namespace
