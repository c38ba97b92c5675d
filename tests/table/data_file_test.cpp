/*
 * Gives the table reader small texts and looks at what it stored, why it stopped and at which
 * line. `ReadText` does the reading when it is constructed, so a test only builds the text, often
 * with `header(n)` in front, and then examines the table, the outcome and the cells. Columns count
 * from 1 and rows from 0 throughout. The tests go from a whole example through header values,
 * field splitting, markers and line ends to the limits on pieces, cells and rows; the last one
 * calls `trim_line` directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "table/data_file.hpp"
#include "tests/table/table_fixture.hpp"

namespace {

// A raw string, so every blank and line break in it is input. The blank before "apple" is there to
// be trimmed and must survive any reindenting.
const char* const EXAMPLE = R"(Shelf list, March
STARTOFDATA
; columns: item, shelf, count
3
a  item
a  shelf
n  count
1
d
bolt,B2,120
Nut;A1;75
washer,B2
; a comment between data lines
nut,C3,7.5
 apple , D4 ,3
ENDOFDATA
)";

}  // namespace

TEST(DataFile, ReadsTheExample)
{
    const ReadText read(EXAMPLE);
    EXPECT_EQ(read.outcome.stop, ReadStop::end_of_data);
    const ColumnTable& t = *read.table;
    EXPECT_TRUE(t.saw_start_marker);
    EXPECT_TRUE(t.header_complete);
    EXPECT_EQ(t.column_count, 3);
    EXPECT_EQ(t.kinds[0], ColumnKind::alphabetic);
    EXPECT_EQ(t.kinds[1], ColumnKind::alphabetic);
    EXPECT_EQ(t.kinds[2], ColumnKind::numeric);
    EXPECT_EQ(t.sort_column, 1);
    EXPECT_EQ(t.direction, SortDirection::decreasing);
    // ASSERT, because the loop below reads cells up to row 4. The comment line between the data
    // lines is not a row, and neither is the end marker.
    ASSERT_EQ(read.rows(), 5);
    // "washer" has two fields and so an empty third cell. The blanks around "apple" and "D4" show
    // that only the ends of the line are trimmed: "apple" loses the one before it but keeps the
    // one after it.
    const char* const expected[5][3] = {
        {"bolt", "B2", "120"},
        {"Nut", "A1", "75"},
        {"washer", "B2", ""},
        {"nut", "C3", "7.5"},
        {"apple ", " D4 ", "3"},
    };
    for (int row = 0; row < 5; ++row) {
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(read.cell(column, row), expected[row][column - 1]) << "row " << row << " column " << column;
    }
}

TEST(DataFile, HeaderValuesTakeTheFirstFieldTruncated)
{
    // Values are cut towards zero and then held within -32768 to 32767. The order shows at the
    // edge: -32768.9 is cut to -32768 and is no overflow, while 32768 becomes 32767 with the flag
    // set. A number too large even for a double ends at the same limits, and "nan" gives 0 without
    // the flag.
    const struct {
        std::string line;
        int value;
        bool overflow;
    } cases[] = {
        {"3.9", 3, false},
        {"3 columns", 3, false},
        {"3;4", 3, false},
        {"x3", 0, false},
        {",;\t", 0, false},  // no field: 0, not whatever was converted before
        {"-2.7", -2, false},
        {"32767", 32767, false},
        {"-32768.9", -32768, false},
        {"32768", 32767, true},
        {"70000", 32767, true},
        {"-70000", -32768, true},
        {"1e400", 32767, true},
        {"-1e400", -32768, true},
        {"1e10", 32767, true},
        {"nan", 0, false},
        // Fields that fill a piece all but one character, or all of it: the
        // copy made to convert them must still hold their terminator.
        {std::string(78, '0') + "3", 3, false},
        {std::string(79, '0') + "3", 3, false},
    };
    for (const auto& c : cases) {
        // The text ends right after the line under test, so the header is never completed; the
        // value has to be in the table as soon as its line is read.
        const ReadText count("STARTOFDATA\n" + c.line + "\n");
        EXPECT_EQ(count.table->column_count, c.value) << c.line;
        EXPECT_EQ(count.table->column_count_overflow, c.overflow) << c.line;
        // The same line again, now in the place of the sort column. A valid count and one kind
        // come first to get the reader there.
        const ReadText sort("STARTOFDATA\n1\na\n" + c.line + "\n");
        EXPECT_EQ(sort.table->sort_column, c.value) << c.line;
        EXPECT_EQ(sort.table->sort_column_overflow, c.overflow) << c.line;
    }
}

TEST(DataFile, KindAndDirectionLookAtTheFirstCharacterOnly)
{
    const ReadText read("STARTOFDATA\n4\nalpha\nA\nnumeric\n  a\n1\nI\n");
    // Only a lower-case a means alphabetic, so "A" is numeric. "  a" is alphabetic because the
    // line is trimmed before its first character is looked at.
    const ColumnKind expected[4]
        = {ColumnKind::alphabetic, ColumnKind::numeric, ColumnKind::numeric, ColumnKind::alphabetic};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read.table->kinds[i], expected[i]) << "kind line " << i + 1;
    EXPECT_EQ(read.table->direction, SortDirection::decreasing) << "upper-case I taken as increasing";
    // The reading is a temporary that is gone at the end of this statement, so its table is
    // compared on the spot.
    EXPECT_TRUE(ReadText("STARTOFDATA\n1\na\n1\nincr\n").table->direction == SortDirection::increasing);
}

TEST(DataFile, SplitsDataLinesIntoFields)
{
    // Each line is read alone under a header of three columns. A run of separators counts as one,
    // so "a,,b" puts b in column 2 and leaves column 3 empty.
    const struct {
        const char* line;
        const char* cells[3];
    } cases[] = {
        {"a,,b", {"a", "b", ""}},  // a run of separators is one
        {"a, b ,c", {"a", " b ", "c"}},  // spaces stay inside a field
        {",a;b;c;d", {"a", "b", "c"}},  // leading separators skipped, a fourth field dropped
        {"a", {"a", "", ""}},  // missing fields leave empty cells
        {"a\tb\tc", {"a", "b", "c"}},  // the tab separates
        {"  a , b\t ", {"a ", " b", ""}},  // only the line's two ends are trimmed
    };
    for (const auto& c : cases) {
        const ReadText read(header(3) + c.line + "\n");
        // Without a row there would be no cell to compare. A failure here leaves the whole test,
        // so the cases after it do not run.
        ASSERT_EQ(read.rows(), 1) << c.line;
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(read.cell(column, 0), c.cells[column - 1]) << c.line << " column " << column;
    }
}

TEST(DataFile, MarkersCommentsAndBlankLines)
{
    // A marker takes its whole line with it: "y STARTOFDATA z" among the data gives no row, so x
    // and w make 2. An end marker counts anywhere in a line, even in a comment, but only after the
    // start marker has been seen. In other letter case both words are plain data.
    const struct {
        const char* text;
        int rows;
        const char* catches;
    } cases[] = {
        {"no marker\n1\na\n1\ni\nx\n", 0, "reading before the start marker"},
        {"STARTOFDATA\n1\na\n1\ni\nx\ny STARTOFDATA z\nw\n", 2, "a start marker among the data taken as data"},
        {"STARTOFDATA\n1\na\n1\ni\nx\n; ENDOFDATA\nw\n", 1, "an end marker in a comment line ignored"},
        {"ENDOFDATA\nSTARTOFDATA\n1\na\n1\ni\nx\n", 1, "an end marker before the start marker obeyed"},
        {"STARTOFDATA\n\n;c\n 1\n \t \n;c\na\n\n1\n;\ni\n \t\nx\n\n;y\nz\n", 2,
            "comments or blanks taken as header or data"},
        {"preamble\n \t\nSTARTOFDATA\n1\na\n1\ni\nx\nyENDOFDATAy\nw\n", 1, "an end marker inside a line ignored"},
        {"STARTOFDATA\n1\na\n1\ni\nstartofdata\nendofdata\n", 2, "markers matched without regard to case"},
    };
    for (const auto& c : cases) {
        const ReadText read(c.text);
        EXPECT_EQ(read.outcome.stop, ReadStop::end_of_data) << c.catches;
        EXPECT_EQ(read.rows(), c.rows) << c.catches;
    }
    // Without a start marker the reading still ends normally, so the flag is what tells such a
    // file from a table without rows.
    const ReadText none("just text\n");
    EXPECT_FALSE(none.table->saw_start_marker);
    EXPECT_EQ(none.table->column_count, 0);
    EXPECT_EQ(none.table->sort_column, 0);
}

TEST(DataFile, LineEndsAndEndOfText)
{
    // A hex escape takes in every hex digit that follows it, so the text after \x1A has to begin
    // with some other character, as y and z do here.
    const struct {
        const char* text;
        // 0 means that the length is taken with strlen. The text with a NUL needs its real one: 20
        // bytes of header, 6 for "ab\0cd\n" and 2 for "e\n" make 28.
        std::size_t size;
        int rows;
        const char* last;
        const char* catches;
    } cases[] = {
        {"STARTOFDATA\r\n1\r\na\r\n1\r\ni\r\nx\r\ny\r\n", 0, 2, "y", "CR LF not one line end"},
        {"STARTOFDATA\n1\na\n1\ni\nx\ry\n", 0, 1, "x\ry", "a lone CR taken as a line end"},
        {"STARTOFDATA\n1\na\n1\ni\nx\r\ry\n", 0, 1, "x\r\ry", "two CRs in a row taken as a line end"},
        {"STARTOFDATA\n1\na\n1\ni\nx\ny", 0, 2, "y", "a last line without a line end lost"},
        {"STARTOFDATA\n1\na\n1\ni\nx\n\x1Ay\nz\n", 0, 1, "x", "text after a Ctrl-Z read"},
        {"STARTOFDATA\n1\na\n1\ni\nxy\x1Az\n", 0, 1, "xy", "a Ctrl-Z inside a line not ending the text"},
        {"STARTOFDATA\n1\na\n1\ni\nab\0cd\ne\n", 28, 2, "e", "a NUL byte ending the reading"},
    };
    for (const auto& c : cases) {
        const std::size_t size = c.size != 0 ? c.size : std::strlen(c.text);
        const ReadText read(std::string(c.text, size));
        EXPECT_EQ(read.outcome.stop, ReadStop::end_of_data) << c.catches;
        // The next line reads the cell of the last expected row, which has to exist.
        ASSERT_EQ(read.rows(), c.rows) << c.catches;
        EXPECT_EQ(read.cell(1, c.rows - 1), c.last) << c.catches;
    }
    // The 20 bytes of header and the 6 of the data line. The NUL ends the text of that line but
    // not the reading: the case above still finds the row after it.
    EXPECT_EQ(ReadText(std::string("STARTOFDATA\n1\na\n1\ni\nab\0cd\n", 26)).cell(1, 0), "ab")
        << "a NUL byte not ending the line's text";
}

TEST(DataFile, ReadsTheSameWhateverLengthOfTextComesFirst)
{
    // The reader takes the file in blocks of a few kilobytes: a preamble of
    // every length around one puts each byte of the table, CR LF pairs, a
    // lone CR, a Ctrl-Z and the end of the file among them, at the end of a
    // block in turn.
    const std::string rows = "STARTOFDATA\r\n2\r\na\r\nn\r\n1\r\ni\r\n" + std::string(29, 'k') + ",12\r\nb\rc,3\r\n"
        + std::string(25, 'm') + "," + std::string(25, '7') + "\r\n" + std::string(20, 'l') + ",1";
    // Both forms must give the same four rows: in one a Ctrl-Z ends the last row and hides the
    // text after it, in the other the file simply ends there without a line end.
    for (const std::string& table : {rows + "\x1Anot read\r\n", rows}) {
        // The table with nothing before it is the yardstick, so it is checked by itself first;
        // otherwise a fault common to all readings would go unseen.
        const ReadText plain(table);
        ASSERT_EQ(plain.rows(), 4);
        EXPECT_EQ(plain.cell(1, 1), "b\rc");
        EXPECT_EQ(plain.cell(2, 3), "1");
        // The table without the Ctrl-Z is 144 bytes long. With 3952 bytes in front it ends at byte
        // 4096, and with 4096 in front it begins there, so the range covers every position between
        // and some to spare.
        for (std::size_t before = 3950; before < 4200; ++before) {
            // One character fewer than `before`, as the line end makes up the count.
            const ReadText read(std::string(before - 1, 'p') + "\n" + table);
            ASSERT_EQ(read.rows(), plain.rows()) << before << " bytes before the table";
            for (int row = 0; row < plain.rows(); ++row) {
                for (int column = 1; column <= 2; ++column)
                    EXPECT_EQ(read.cell(column, row), plain.cell(column, row)) << before << " bytes before the table";
            }
        }
    }
}

TEST(DataFile, LongLinesComeInPiecesOfEighty)
{
    // A 29-character field padded to the piece's length: what follows is
    // a second piece, trimmed and tested on its own.
    const std::string eighty = std::string(29, 'y') + std::string(51, ' ');
    // Three fields that fill the piece to its last character, which no
    // trimming can absorb.
    const std::string full = std::string(29, 'x') + "," + std::string(29, 'y') + "," + std::string(20, 'z');
    // The cases below mean something only at exactly 80: 29 + 1 + 29 + 1 + 20.
    ASSERT_EQ(full.size(), 80u);
    // `full` pins the length from both sides. With pieces of 79 its last z would become a second
    // row, and with pieces of 81 the added z would join the third field and leave one row.
    // `eighty` ends in blanks, so it shows instead what becomes of the text that follows.
    const struct {
        std::string line;
        int rows;
        const char* catches;
    } cases[] = {
        {eighty + "\n", 1, "the line end of an 80-character line taken as a row"},
        {eighty + "z\n", 2, "the 81st character not starting a piece"},
        {eighty + ";tail\n", 1, "a second piece beginning with ; taken as data"},
        {full + "\n", 1, "a piece shorter than 80 characters"},
        {full + "z\n", 2, "a piece longer than 80 characters"},
    };
    for (const auto& c : cases) {
        const ReadText read(header(3) + c.line);
        EXPECT_EQ(read.outcome.stop, ReadStop::end_of_data) << c.catches;
        EXPECT_EQ(read.rows(), c.rows) << c.catches;
    }

    // 100 characters: pieces of 80 and 20, each split into fields alone.
    const std::string first = std::string(25, 'a') + "," + std::string(25, 'b') + "," + std::string(27, 'c') + " ";
    ASSERT_EQ(first.size(), 80u);
    // The second piece is made up to 20 characters with blanks. It starts again at column 1, and
    // its leading blanks go because each piece is trimmed like a line of its own.
    const ReadText two(header(3) + first + "  ddd,e" + std::string(13, ' ') + "\n");
    ASSERT_EQ(two.outcome.stop, ReadStop::end_of_data);
    ASSERT_EQ(two.rows(), 2);
    EXPECT_EQ(two.cell(3, 0), std::string(27, 'c'));
    EXPECT_EQ(two.cell(1, 1), "ddd");
    EXPECT_EQ(two.cell(2, 1), "e");
}

TEST(DataFile, FieldsLongerThanACellStopWithTheirLineNumber)
{
    // One byte more than a cell takes; 29 is the longest field that fits.
    const std::string thirty(30, 'x');
    const ReadText at_line(header(2) + "a,b\n\nok," + thirty + "\n");
    EXPECT_EQ(at_line.outcome.stop, ReadStop::long_field);
    EXPECT_EQ(at_line.outcome.line, 9);

    // Every piece of a long line carries that line's number.
    const ReadText second_piece(header(1) + std::string(79, ' ') + "x" + thirty + "\n");
    EXPECT_EQ(second_piece.outcome.stop, ReadStop::long_field);
    EXPECT_EQ(second_piece.outcome.line, 6);
    const ReadText crlf_lines("STARTOFDATA\r\n1\r\na\r\n1\r\ni\r\n" + thirty + "\r\n");
    EXPECT_EQ(crlf_lines.outcome.line, 6);
    const ReadText cr_cr_lf(header(1) + "a\r\r\nb\r\r\n" + thirty + "\n");
    EXPECT_EQ(cr_cr_lf.outcome.line, 8) << "a CR CR LF counted as more or less than one line end";

    const ReadText fits(header(1) + std::string(29, 'x') + "\n");
    EXPECT_EQ(fits.outcome.stop, ReadStop::end_of_data);
    EXPECT_EQ(fits.cell(1, 0), std::string(29, 'x'));

    // The one column takes "a"; the long second field has no cell to go into and so must not stop
    // the reading.
    const ReadText past_count(header(1) + "a," + thirty + "\n");
    EXPECT_EQ(past_count.outcome.stop, ReadStop::end_of_data) << "a field past the column count checked";
}

TEST(DataFile, HoldsTwoHundredRowsAndStopsAtTheNext)
{
    std::string text = header(1);
    // Each row has its own text, so the last cell shows that the rows were stored in order and
    // none was overwritten.
    for (int i = 0; i < MAX_ROWS; ++i)
        text.append("r").append(std::to_string(i)).append("\n");
    const ReadText full(text);
    EXPECT_EQ(full.outcome.stop, ReadStop::end_of_data);
    EXPECT_EQ(full.rows(), MAX_ROWS);
    EXPECT_EQ(full.cell(1, MAX_ROWS - 1), "r199");

    // A table that is exactly full is no reason to stop, as the reading above shows. Only a
    // further data line is, and it must leave the stored rows as they are.
    const ReadText over(text + "one more\n");
    EXPECT_EQ(over.outcome.stop, ReadStop::table_full);
    EXPECT_EQ(over.rows(), MAX_ROWS);
}

TEST(DataFile, StoresNothingOutsideTheTableWhateverTheHeader)
{
    // Nine columns: the ninth kind and field have no place in the table.
    const ReadText nine("STARTOFDATA\n9\na\na\na\na\na\na\na\na\na\n1\ni\n1,2,3,4,5,6,7,8,9\n");
    EXPECT_EQ(nine.outcome.stop, ReadStop::end_of_data);
    // The count is kept as written, although the table has room for only eight columns. Code that
    // loops up to `column_count` therefore has to limit itself.
    EXPECT_EQ(nine.table->column_count, 9);
    EXPECT_EQ(nine.rows(), 1);
    EXPECT_EQ(nine.cell(8, 0), "8");

    // A count below 1 never ends the kinds, so no line becomes a row.
    const ReadText zero("STARTOFDATA\n0\na\n1\ni\nx\ny\n");
    // With a count of 0 the lines for the sort column, the direction and the data are all taken as
    // kinds.
    EXPECT_FALSE(zero.table->header_complete);
    EXPECT_EQ(zero.rows(), 0);
}

TEST(DataFile, TellsTheFormOfItsStart)
{
    const struct {
        // A std::string, because the UTF-16 texts hold NUL bytes that a plain literal would be cut
        // at; those are given their length explicitly.
        std::string text;
        DataForm form;
    } cases[] = {
        {"", DataForm::empty},
        {"S", DataForm::text},
        {"\x1A", DataForm::text},
        {std::string("\xfe\xff\0S", 4), DataForm::utf16},
        {std::string("S\0T\0", 4), DataForm::utf16},
        {std::string("STAR", 4), DataForm::text},
        // One NUL is no UTF-16: a character of it is two bytes, and text is several.
        {std::string("S\0", 2), DataForm::text},
        {std::string("x\0\nSTARTOFDATA\n", 15), DataForm::text},
        {"STARTOFDATA", DataForm::text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadText(c.text).table->form, c.form) << c.text;
}

TEST(TrimLine, RemovesTheSixWhiteSpaceCharactersAtBothEnds)
{
    // The byte 0xA0, a no-break space in Latin-1, is not among the six and has to stay at both
    // ends. White space between other characters stays as well.
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {" \t\v\f\r\na b \t\n", "a b"},
        {" \t \n", ""},
        {"", ""},
        {"x", "x"},
        {"\xA0x\xA0", "\xA0x\xA0"},
    };
    for (const auto& c : cases) {
        // `trim_line` works in place and so needs an array it can write to. strcpy checks no
        // length: a case may have at most LINE_PIECE characters.
        char text[LINE_PIECE + 1];
        std::strcpy(text, c.text);
        trim_line(text);
        EXPECT_STREQ(text, c.trimmed) << '"' << c.text << '"';
    }
}
