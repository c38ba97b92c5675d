// What the program says to its user beyond a run's own messages: the
// options, the reasons on standard error and the hint after a doubtful run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/program_run.hpp"

using namespace std::string_literals;

namespace {

// A table that --check must pass without a finding and a run must sort, though it holds much that
// could be misread: a title before the marker, comment lines before and between the rows,
// semicolons as well as commas, a row one field short, blanks around fields and a number with a
// point. The comment between the rows makes no row, so five are counted. A change here also
// changes the counts in EXAMPLE_SCREEN and in the --check answer of the options test.
const std::string EXAMPLE = "Shelf list, March\nSTARTOFDATA\n; columns: item, shelf, count\n3\na  item\na  shelf\n"
                            "n  count\n1\nd\nbolt,B2,120\nNut;A1;75\nwasher,B2\n; a comment between data lines\n"
                            "nut,C3,7.5\n apple , D4 ,3\nENDOFDATA\n";
// The whole standard output of a plain run on EXAMPLE. Its figures follow from the header there: 3
// columns, sort column 1, and a direction line d, which gives a decreasing alphabetic sort.
const std::string EXAMPLE_SCREEN = BANNER
    + "Number of columns in a data line = 3\nNumber of data lines read = 5\ndecreasing alphabetic sort on column 1\n"
      "\nYour sorted data is on ZEPHRIN.OUT\n";
// Put in place as ZEPHRIN.OUT before the program starts. No run would write this text, so finding
// it unchanged afterwards shows that the report was not replaced.
const std::string KEPT = "a report edited by hand\n";
// Whole, so that an answer followed by anything else, a check or a run, shows.
const std::string HELP = "Usage: zephrin [--check | --help | --version]\n"
                         "\n"
                         "Sorts the table in ZEPHRIN.DAT, in the current directory, on the column and in\n"
                         "the direction that its header names, and writes ZEPHRIN.OUT there with the\n"
                         "table as read and as sorted. It takes no file name: the names are fixed.\n"
                         "\n"
                         "  --check         read ZEPHRIN.DAT as a run would and list, one a line, what\n"
                         "                  may not read as meant; write nothing, sort nothing\n"
                         "  -h, --help, /?  show this text\n"
                         "  --version       show the version and the licence\n"
                         "\n"
                         "Exit status: 0 when the run succeeded (or --check found nothing), 1 when it\n"
                         "failed (or --check found something), 2 when the command line was wrong.\n"
                         "\n"
                         "The manual: man zephrin, or README.TXT where the program was unzipped.\n";

// Joins copies end to end; a count of zero or less gives an empty text. It builds tables past
// their 200 rows and fields of a known size in bytes: ten euro signs make 30 bytes, since UTF-8
// takes three for each, which is one more than a cell holds.
std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// One command line and the full answer expected to it. The arguments must not be empty, because
// the test names a case by the first of them. The output is given with plain newlines: the test
// takes out what the terminal adds before it compares.
struct OptionCase {
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
};

// Each case runs in a fresh folder where a plain run would succeed: the data file is good and an
// older report is there. An option that fell through to a run would therefore give itself away by
// its output and by replacing the report, and could not hide behind a missing file.
TEST(Options, AnswerWithoutSortingOrWriting)
{
    // Answers go to standard output with status 0, refusals to standard error with status 2, and
    // no case fills both. A file name is refused even when it is the right one, ZEPHRIN.DAT. The
    // refusals that need a second line fold it under nine blanks, the width of the leading program
    // name, colon and blank.
    const OptionCase cases[] = {
        {{"--help"}, 0, HELP, ""},
        {{"-h"}, 0, HELP, ""},
        {{"/?"}, 0, HELP, ""},
        {{"--version"}, 0, "zephrin " ZEPHRIN_VERSION "\nMIT licence: Copyright the zephrin developers\n", ""},
        {{"--check"}, 0, "ZEPHRIN.DAT: no findings; a run sorts the table (rows: 5, columns: 3)\n", ""},
        {{"ZEPHRIN.DAT"}, 2, "", "zephrin: the program reads ZEPHRIN.DAT by itself: run zephrin alone\n"},
        {{"my scores.dat"}, 2, "",
            "zephrin: the program takes no file name and reads only ZEPHRIN.DAT: copy my\n"
            "         scores.dat there (cp 'my scores.dat' ZEPHRIN.DAT) and run zephrin alone\n"},
        {{"scores.dat"}, 2, "",
            "zephrin: scores.dat is no option, and the program takes no file name:\n"
            "         zephrin --help lists what it takes\n"},
        {{"--Help"}, 2, "",
            "zephrin: --Help is no option, and the program takes no file name: zephrin --help\n"
            "         lists what it takes\n"},
        {{"--help", "--version"}, 2, "", "zephrin: one option at a time: zephrin --help lists them\n"},
    };
    for (const OptionCase& c : cases) {
        const std::string name = c.arguments[0];
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", EXAMPLE);
        dir.write("ZEPHRIN.OUT", KEPT);
        // One case passes this name as its argument, so the file has to be there, while
        // scores.dat, passed by another case, is not; the two get different messages. The blank in
        // the name is why the expected cp command puts it in quotes.
        dir.write("my scores.dat", EXAMPLE);
        // On a terminal, where a run would paint the screen.
        const ProgramRun run = run_program(dir, true, c.arguments);
        EXPECT_EQ(run.status, c.status) << name;
        // Works on a copy, as a terminal normally turns each newline written to it into a carriage
        // return and a newline, and the expected texts hold newlines alone.
        std::string output = run.output;
        // Erases the carriage return and goes on from the newline that has moved into its place.
        // Only the one directly before a newline goes; any other stays in the text and fails the
        // comparison below.
        for (std::size_t at = output.find("\r\n"); at != std::string::npos; at = output.find("\r\n", at))
            output.erase(at, 1);
        EXPECT_EQ(output, c.output) << name;
        // The comparison above would fail on these bytes too. This check and the next say which
        // kind of screen output slipped in, as an escape or a bell is hard to see in a printed
        // difference.
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << name << ": the screen was set up";
        EXPECT_EQ(output.find('\a'), std::string::npos) << name << ": the bell rang";
        EXPECT_EQ(run.errors, c.errors) << name;
        EXPECT_EQ(dir.read("ZEPHRIN.OUT"), KEPT) << name << ": the report was replaced";
    }
}

// What a club exports from its spreadsheet, and a price list written with
// decimal commas, each with the header put before its rows.
const std::string CLUB = "Club results, autumn 2026\r\nSTARTOFDATA\r\n5\r\na\r\na\r\nn\r\nn\r\nn\r\n5\r\nd\r\n"
                         "Name,Club,Date,Fee,Points\r\n\"Müller, Jürgen\",TV Köln,2026-11-03,€15.00,42\r\n"
                         "Ben Okafor,SC Nord,2026-11-03,€15.00,38\r\n\"Şahin, Ayşe\",TV Köln,2026-11-10,€15.00,45\r\n"
                         "Lea Brandt,SC Nord,2026-11-10,€15.00,40\r\nENDOFDATA\r\n";
const std::string PRICES = "Preisliste Eisenwaren\nSTARTOFDATA\n3\na\nn\na\n2\ni\nSchraube M4;0,12;Stück\n"
                           "Mutter M4;0,08;Stück\nKabel 2 m;3,50;Meter\nDübel 6 mm;1,20;Packung\nENDOFDATA\n";

std::string rows(int count)
{
    std::string text = "STARTOFDATA\n; one number a row\n1\nn\n1\ni\n";
    for (int row = 1; row <= count; ++row)
        text += std::to_string(row) + "\n";
    return text;
}

// Compares the complete answer of --check for files that each have something to report. Findings
// come in line order, and a summary says how many there are and whether a run would still sort the
// table. A file that cannot be opened gets its one line and no summary.
TEST(Options, CheckSaysWhereARunFails)
{
    // The tail of a finding on the club's dates. It starts after the quoted cell, because the rows
    // differ in their dates as well as their line numbers. A number read from 2026-11-03 ends at
    // the first hyphen, which leaves 2026.
    const std::string club_date = " in numeric column 3 is worth 2026: a run's number ends before the cell's digits "
                                  "do; mark the column alphabetic with a\n";
    // Starts at the colon after the line number, as the fee is the same in the two rows reported.
    // The euro sign stands before the digits, so no number begins the cell and it counts as 0.
    const std::string club_fee
        = ": \"€15.00\" in numeric column 4 does not begin with a number: a run takes it as 0; write it as 15.00\n";
    // The comma inside the quoted name makes six fields out of five and moves the later ones
    // right: the date falls in column 4, the fee in column 5, and the points go past the count.
    // The expected text has this one finding for such a line and none for what the shift causes,
    // so the club's file comes to 7 findings on 5 lines: one each on 11, 12 and 14, two each on 13
    // and 15.
    const std::string club_quote = ": field 1 begins with a double quote, which does not quote: a comma inside ends "
                                   "the field; remove the quotes and the comma inside them\n";
    const std::string NO_START = "ZEPHRIN.DAT: a run fails: no line holds STARTOFDATA, which must stand before the "
                                 "header; put it on a line of its own there\n";
    const auto price = [](int line, const char* number, const char* taken, const char* point) {
        return "ZEPHRIN.DAT:" + std::to_string(line) + ": \"" + number
            + "\" in numeric column 2 is split at its comma: a run takes " + taken
            + " there, and what follows the comma as the next field; write it with a point: " + point + "\n";
    };
    const struct {
        // Names the mistake that the case would expose, not the behaviour it expects, and is
        // printed when a check fails. A new case should be worded the same way.
        const char* catches;
        // Without a value no file is written at all, so the program finds none. The texts that
        // hold NUL bytes need the s suffix or a length given with them; a bare literal would be
        // cut at its first NUL and the case would test something else.
        std::optional<std::string> data;
        // The whole of standard output, summary included. A single finding is summed up without a
        // count of lines, while two or more are followed by the number of different lines they
        // stand on: $1,n/a gives 2 findings on 1 line.
        std::string output;
    } cases[] = {
        {"a missing file taken as clean", std::nullopt, "ZEPHRIN.DAT: a run fails: the file cannot be opened\n"},
        {"an empty file's finding unsaid, or the failure after it without its words", "",
            "ZEPHRIN.DAT:1: the file is empty: a run finds no STARTOFDATA line in it; write the table in it\n"
                + NO_START + "ZEPHRIN.DAT: 2 findings on 1 line; a run fails\n"},
        {"UTF-16's finding unsaid", "\xff\xfeS\0T\0"s,
            "ZEPHRIN.DAT:1: the file is saved as UTF-16 (\"Unicode\"): a run finds no STARTOFDATA line in it; save "
            "it as plain text (ANSI, ASCII or UTF-8)\n"
                + NO_START + "ZEPHRIN.DAT: 2 findings on 1 line; a run fails\n"},
        {"a header cut short by the file's end said as one cut short at its count", "STARTOFDATA\n1\na\n",
            "ZEPHRIN.DAT: a run fails: the data ends before the header's direction line; complete the header\n"
            "ZEPHRIN.DAT: 1 finding; a run fails\n"},
        {"a column count of 0 told to be cut down", "STARTOFDATA\n0\n",
            "ZEPHRIN.DAT:2: a run fails: the column count is 0, and must be 1 to 8; write the number of columns\n"
            "ZEPHRIN.DAT: 1 finding; a run fails\n"},
        {"a column count too long to keep said as the value kept", "STARTOFDATA\n99999999999999999999\n",
            "ZEPHRIN.DAT:2: a run fails: the column count must be 1 to 8; leave out columns\n"
            "ZEPHRIN.DAT: 1 finding; a run fails\n"},
        {"kept quotes, an empty sort cell, a plain end word or a field past the count without its words",
            "STARTOFDATA\n2\na\nn\n2\ni\n\"bolt\",1\nnut\nEND\nx,2,z\n",
            "ZEPHRIN.DAT:7: field 1 is in double quotes, which a run keeps; remove them\n"
            "ZEPHRIN.DAT:8: the cell of column 2, the numeric sort column, is empty: a run takes it as 0; write a "
            "number in it\n"
            "ZEPHRIN.DAT:9: \"END\" is not the end marker ENDOFDATA: a run sorts it in as a row, and reads on as "
            "data what follows; write ENDOFDATA\n"
            "ZEPHRIN.DAT:10: the line has 1 field past its 2 columns: a run ignores it; raise the column count, or "
            "remove it\n"
            "ZEPHRIN.DAT: 4 findings on 4 lines; a run sorts the table (rows: 4, columns: 2)\n"},
        {"fields past 8 columns told to raise the count, or a UTF-8 field's letters unsaid",
            "STARTOFDATA\n8\na\na\na\na\na\na\na\na\n1\ni\n1,2,3,4,5,6,7,8,9,10\n" + repeated("€", 10) + "\n",
            "ZEPHRIN.DAT:13: the line has 2 fields past its 8 columns: a run ignores them; remove them\n"
            "ZEPHRIN.DAT:14: field 1 is 10 letters of UTF-8 in 30 bytes, and a cell holds 29 bytes: a run stops here "
            "with its message; shorten it to 29 bytes\n"
            "ZEPHRIN.DAT: 2 findings on 2 lines; a run fails\n"},
        {"the sign or the point before a number left out of what to write", "STARTOFDATA\n2\nn\nn\n1\ni\n$-12.50,~.5\n",
            "ZEPHRIN.DAT:7: \"$-12.50\" in numeric column 1 does not begin with a number: a run takes it as 0; write "
            "it as -12.50\n"
            "ZEPHRIN.DAT:7: \"~.5\" in numeric column 2 does not begin with a number: a run takes it as 0; write it "
            "as .5\n"
            "ZEPHRIN.DAT: 2 findings on 1 line; a run sorts the table (rows: 1, columns: 2)\n"},
        {"a run of two separators said to move a field into a column the table lacks",
            "STARTOFDATA\n2\na\nn\n2\nd\nfile;\t7\nbolt,$3\n",
            "ZEPHRIN.DAT:8: \"$3\" in numeric column 2 does not begin with a number: a run takes it as 0; write it "
            "as 3\n"
            "ZEPHRIN.DAT: 1 finding; a run sorts the table (rows: 2, columns: 2)\n"},
        {"a comma that may group thousands told only as a decimal comma", "STARTOFDATA\n2\na\nn\n2\ni\nbolt;1,234\n",
            "ZEPHRIN.DAT:7: \"1,234\" in numeric column 2 is split at its comma: a run takes 1 there, and what follows "
            "the comma as the next field; write it with a point, 1.234, or without the comma where it groups "
            "thousands: 1234\n"
            "ZEPHRIN.DAT: 1 finding; a run sorts the table (rows: 1, columns: 2)\n"},
        {"a header failure without its line, or left out of the summary", "STARTOFDATA\n3\na\na\nn\n7\ni\nx,y,$1\n",
            "ZEPHRIN.DAT:6: a run fails: the sort column must be 1 to the column count, 3; write the number of the "
            "column to sort on\n"
            "ZEPHRIN.DAT: 1 finding; a run fails\n"},
        {"findings not summed up", "STARTOFDATA\n1\nn\n1\nascending\n$12.99\n",
            "ZEPHRIN.DAT:5: \"ascending\" sorts decreasing: only a direction line that begins with a lower-case i "
            "sorts increasing; write i or d\n"
            "ZEPHRIN.DAT:6: \"$12.99\" in numeric column 1 does not begin with a number: a run takes it as 0; write "
            "it as 12.99\n"
            "ZEPHRIN.DAT: 2 findings on 2 lines; a run sorts the table (rows: 1, columns: 1)\n"},
        {"two findings on one line counted as on lines", "STARTOFDATA\n2\nn\nn\n1\ni\n$1,n/a\n",
            "ZEPHRIN.DAT:7: \"$1\" in numeric column 1 does not begin with a number: a run takes it as 0; write it as "
            "1\n"
            "ZEPHRIN.DAT:7: \"n/a\" in numeric column 2 does not begin with a number: a run takes it as 0; write a "
            "number, or mark the column alphabetic with a\n"
            "ZEPHRIN.DAT: 2 findings on 1 line; a run sorts the table (rows: 1, columns: 2)\n"},
        {"line 0 for a header that ends before its count", "STARTOFDATA\nENDOFDATA\n",
            "ZEPHRIN.DAT:2: a run fails: the data ends before the header's column count; complete the header\n"
            "ZEPHRIN.DAT: 1 finding; a run fails\n"},
        {"line 0 for a file of lone CR line ends", "STARTOFDATA\r1\ra\r1\ri\rx\r",
            "ZEPHRIN.DAT: a run fails: the data ends before the header's column count; complete the header\n"
            "ZEPHRIN.DAT: 1 finding; a run fails\n"},
        {"a one-row table left unchecked", "STARTOFDATA\n1\na\n1\ni\n" + std::string(35, 'a') + "\nENDOFDATA\n",
            "ZEPHRIN.DAT:6: field 1 is 35 bytes long, and a cell holds 29: a run stops here with its message; shorten "
            "it\n"
            "ZEPHRIN.DAT: 1 finding; a run fails\n"},
        {"findings out of line order, and their lines miscounted", "STARTOFDATA\n1\nn\n1\ni\n$1\nx\0y\n"s,
            "ZEPHRIN.DAT:6: \"$1\" in numeric column 1 does not begin with a number: a run takes it as 0; write it as "
            "1\n"
            "ZEPHRIN.DAT:7: the line holds a NUL byte: a run ignores what follows it on its line; save the file as "
            "plain text\n"
            "ZEPHRIN.DAT:7: \"x\" in numeric column 1 does not begin with a number: a run takes it as 0; write a "
            "number, or mark the column alphabetic with a\n"
            "ZEPHRIN.DAT: 3 findings on 2 lines; a run sorts the table (rows: 2, columns: 1)\n"},
        {"data lines lost to the markers they hold, unsaid",
            "STARTOFDATA\n2\na\nn\n1\ni\nbolt,3\nnut STARTOFDATA,4\nwasher ENDOFDATA,1\nscrew,2\n",
            "ZEPHRIN.DAT:8: \"nut STARTOFDATA,4\" holds STARTOFDATA: a run skips every line that holds it, and makes "
            "no row of this one; reword it without STARTOFDATA\n"
            "ZEPHRIN.DAT:9: \"washer ENDOFDATA,1\" holds ENDOFDATA: a run ends the data here, and reads neither this "
            "line nor those after it; reword it without ENDOFDATA\n"
            "ZEPHRIN.DAT: 2 findings on 2 lines; a run sorts the table (rows: 1, columns: 2)\n"},
        {"an end word said to be sorted in where a run stops at it",
            "STARTOFDATA\n1\na\n1\ni\nbolt\n-------------------- END --------------------\nnut\n",
            "ZEPHRIN.DAT:7: \"-------------------- END --------------------\" is not the end marker ENDOFDATA: a run "
            "reads it as a row and stops here with its message, field 1 being 45 bytes long; write ENDOFDATA\n"
            "ZEPHRIN.DAT: 1 finding; a run fails\n"},
        {"control bytes of the file sent to the terminal", "STARTOFDATA\n1\nText\x1b]0;pwned\x07\x1b[2J\x7f\n1\ni\n",
            "ZEPHRIN.DAT:3: \"Text\\x1b]0;pwned\\x07\\x1b[2J\\x7f\" makes column 1 numeric: only a kind line that "
            "begins with a lower-case a makes its column alphabetic; write a or n\n"
            "ZEPHRIN.DAT: 1 finding; a run sorts the table (rows: 0, columns: 1)\n"},
        {"a line of control bytes written past the room for its copy, or a tab written as a control byte",
            "STARTOFDATA\n2\ntext\tkind\na\n1\ni\n\x01  " + repeated("\x01", 77) + "\n",
            "ZEPHRIN.DAT:3: \"text\tkind\" makes column 1 numeric: only a kind line that begins with a lower-case a "
            "makes its column alphabetic; write a or n\n"
            "ZEPHRIN.DAT:7: \"\\x01  "
                + repeated("\\x01", 77)
                + "\" lines its values up with blanks: a run puts them all in column 1; put commas between them\n"
                  "ZEPHRIN.DAT:7: field 1 is 80 bytes long, and a cell holds 29: a run stops here with its message; "
                  "shorten it\n"
                  "ZEPHRIN.DAT: 3 findings on 2 lines; a run fails\n"},
        {"a NUL byte said to end a long line", "STARTOFDATA\n1\na\n1\ni\nab\0"s + std::string(98, 'c') + "\n",
            "ZEPHRIN.DAT:6: the line holds a NUL byte: a run ignores what follows it within the 80 characters that "
            "hold it; save the file as plain text\n"
            "ZEPHRIN.DAT:6: the line is longer than 80 characters: a run reads what follows the 80th as a line of its "
            "own; shorten it\n"
            "ZEPHRIN.DAT: 2 findings on 1 line; a run sorts the table (rows: 2, columns: 1)\n"},
        {"a club's export: no remedies, or a quote's knock-on findings told apart from it", CLUB,
            "ZEPHRIN.DAT:11: \"Name,Club,Date,Fee,Points\" looks like column names (column 4 is numeric, and the lines "
            "after it have numbers there): a run sorts it in as a row; put ; before it to make it a comment\n"
            "ZEPHRIN.DAT:12"
                + club_quote + "ZEPHRIN.DAT:13: \"2026-11-03\"" + club_date + "ZEPHRIN.DAT:13" + club_fee
                + "ZEPHRIN.DAT:14" + club_quote + "ZEPHRIN.DAT:15: \"2026-11-10\"" + club_date + "ZEPHRIN.DAT:15"
                + club_fee + "ZEPHRIN.DAT: 7 findings on 5 lines; a run sorts the table (rows: 5, columns: 5)\n"},
        {"a price list: no remedy, or the field a decimal comma makes told apart from it", PRICES,
            price(9, "0,12", "0", "0.12") + price(10, "0,08", "0", "0.08") + price(11, "3,50", "3", "3.50")
                + price(12, "1,20", "1", "1.20")
                + "ZEPHRIN.DAT: 4 findings on 4 lines; a run sorts the table (rows: 4, columns: 3)\n"},
        {"a summary of no findings after a failure at line 207", rows(201),
            "ZEPHRIN.DAT:207: a run fails here: a table holds 200 data lines, and this is one more; split the file\n"
            "ZEPHRIN.DAT: 1 finding; a run fails\n"},
        {"9 columns said as 8, with findings past the count, out of line order",
            "STARTOFDATA\n9\na\na\na\na\na\na\na\na\na\n1\ni\na,b,c,d,e,f,g,h,i\n",
            "ZEPHRIN.DAT:2: a run fails: the column count is 9, and must be 1 to 8; leave out columns\n"
            "ZEPHRIN.DAT: 1 finding; a run fails\n"},
        {"an empty field said to empty the sort cell, and values lined up by blanks",
            "STARTOFDATA\n3\na\na\nn\n3\ni\nBen,,30\nbolt   B2   120\n",
            "ZEPHRIN.DAT:8: a run puts \"30\" in column 2, not 3: it skips the empty field; write 0 or - in it\n"
            "ZEPHRIN.DAT:9: \"bolt   B2   120\" lines its values up with blanks: a run puts them all in column 1; put "
            "commas between them\n"
            "ZEPHRIN.DAT: 2 findings on 2 lines; a run sorts the table (rows: 2, columns: 3)\n"},
        {"control bytes and tabs shown as others, or four digits after a comma taken for thousands",
            "STARTOFDATA\n2\na\nText\x19\x1f\tx\n2\ni\nbolt;1,2345\n",
            "ZEPHRIN.DAT:4: \"Text\\x19\\x1f\tx\" makes column 2 numeric: only a kind line that begins with a "
            "lower-case a makes its column alphabetic; write a or n\n"
            "ZEPHRIN.DAT:7: \"1,2345\" in numeric column 2 is split at its comma: a run takes 1 there, and what "
            "follows the comma as the next field; write it with a point: 1.2345\n"
            "ZEPHRIN.DAT: 2 findings on 2 lines; a run sorts the table (rows: 1, columns: 2)\n"},
        {"a header cut short at its direction line said as cut at its count", "STARTOFDATA\n1\na\nENDOFDATA\n",
            "ZEPHRIN.DAT:4: a run fails: the data ends before the header's direction line; complete the header\n"
            "ZEPHRIN.DAT: 1 finding; a run fails\n"},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        if (c.data)
            dir.write("ZEPHRIN.DAT", *c.data);
        // The output is not a terminal here, so it is compared just as it comes, with no carriage
        // returns to take out.
        const ProgramRun run = run_program(dir, false, {"--check"});
        EXPECT_EQ(run.output, c.output) << c.catches;
        // Status 1 means that something was found, not that a run would fail: it is expected as
        // well where the summary says that a run sorts the table.
        EXPECT_EQ(run.status, 1) << c.catches;
        // The folder is new for each case and starts without a report, so a report found here can
        // only come from this call.
        EXPECT_FALSE(std::filesystem::exists(dir.path / "ZEPHRIN.OUT")) << c.catches;
    }
}

// The screen of a run that got no column count: both figures are 0. It stops before the sentence
// that names the failure, which each case adds, because a missing marker and a header that ends
// too soon differ only there.
const std::string NO_HEADER = BANNER + "Number of columns in a data line = 0\nNumber of data lines read = 0\n";
// Follows the first reason where the header is cut short, whether by the end marker or by the end
// of the file. A header that is complete but holds a bad value, such as a column count of 9, is
// expected without it.
const std::string HEADER_ITEMS = "zephrin: the header is the column count, a kind line for each column, the sort\n"
                                 "         column and the direction, one a line\n";

// Undoes the folding of long messages: each newline followed by nine blanks becomes one blank, so
// "No such file or" and "directory" stand on one line again. The newline that ends a message
// stays, as the next message begins with the program's name and not with blanks. A text without
// folds comes back unchanged.
std::string unfolded(const std::string& text)
{
    const std::string fold = "\n         ";
    std::string whole;
    std::size_t from = 0;
    // `from` is the start of the part not yet copied, and the search resumes there, just past the
    // last fold. What follows the final fold is added by the return.
    for (std::size_t at = text.find(fold); at != std::string::npos; at = text.find(fold, from)) {
        whole += text.substr(from, at - from) + " ";
        from = at + fold.size();
    }
    return whole + text.substr(from);
}

// Checks both streams of a run that fails: the short message on standard output, and the reason on
// standard error with the line where the trouble lies, if there is one. The last line of some
// reasons points to --check; it is expected only where the file has a finding besides the failure
// itself.
TEST(Reasons, FollowEachDataFileFailure)
{
    // Shared by the cases of a missing file, a near miss in its name and a directory under that
    // name. The screen is the same for them, so only standard error can tell them apart.
    const std::string not_opened = BANNER + "FAILED TO OPEN DATA FILE: ZEPHRIN.DAT\n";
    // The mark @DIR@ is replaced in the loop below by the folder of the case, which is not known
    // until that folder has been made. The near-miss cases add their advice after this text.
    const std::string not_found = "zephrin: cannot open ZEPHRIN.DAT in @DIR@: No such file or\n         directory\n";
    const struct {
        const char* catches;
        // Prepares the folder. A function rather than a text, since some cases need a directory or
        // a symbolic link in place of a file. The lambdas must capture nothing, or they would not
        // convert to this pointer. The link to /proc/self/mem opens normally, but reading it from
        // its start fails, which gives a read error without a faulty disk.
        void (*make)(const ScratchDir&);
        std::string output;
        std::string errors;
    } cases[] = {
        {"a missing file without its reason or its folder", [](const ScratchDir&) {}, not_opened, not_found},
        {"a file saved in lower case not named",
            [](const ScratchDir& dir) { dir.write("zephrin.dat", "STARTOFDATA\n"); }, not_opened,
            not_found
                + "zephrin: there is a zephrin.dat here: rename it ZEPHRIN.DAT, in capitals, for\n"
                  "         the program to find it\n"},
        {"the extension a save dialogue adds not named",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT.txt", "STARTOFDATA\n"); }, not_opened,
            not_found
                + "zephrin: there is a ZEPHRIN.DAT.txt here: rename it ZEPHRIN.DAT, without the\n"
                  "         .txt, for the program to find it\n"},
        {"blanks around the name not shown", [](const ScratchDir& dir) { dir.write(" zephrin.dat ", "STARTOFDATA\n"); },
            not_opened,
            not_found
                + "zephrin: there is a \" zephrin.dat \" here: rename it ZEPHRIN.DAT, in capitals and\n"
                  "         without the blanks, for the program to find it\n"},
        {"the program's name with another extension not named",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.TXT", "STARTOFDATA\n"); }, not_opened,
            not_found
                + "zephrin: there is a ZEPHRIN.TXT here: if it holds the table, rename it\n"
                  "         ZEPHRIN.DAT\n"},
        {"a name that merely begins like the data file's taken for a near miss",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DATA.backup", "STARTOFDATA\n"); }, not_opened, not_found},
        {"a directory taken for a missing file",
            [](const ScratchDir& dir) { std::filesystem::create_directory(dir.path / "ZEPHRIN.DAT"); }, not_opened,
            "zephrin: cannot open ZEPHRIN.DAT: Is a directory\n"},
        {"a read error without its reason",
            [](const ScratchDir& dir) { std::filesystem::create_symlink("/proc/self/mem", dir.path / "ZEPHRIN.DAT"); },
            BANNER + "FAILED TO READ DATA FILE: ZEPHRIN.DAT\n",
            "zephrin: cannot read ZEPHRIN.DAT: Input/output error\n"},
        {"an empty file taken for one without a start marker",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", ""); },
            NO_HEADER + "Data file has no STARTOFDATA line\n", "zephrin: ZEPHRIN.DAT is empty\n"},
        {"UTF-16 taken for a file without a start marker",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", std::string("\xff\xfeS\0T\0", 6)); },
            NO_HEADER + "Data file has no STARTOFDATA line\n",
            "zephrin: ZEPHRIN.DAT is saved as UTF-16 (\"Unicode\"): save it as plain text\n"
            "         (ANSI, ASCII or UTF-8) for the program to read it\n"},
        {"a missing start marker unexplained", [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "3\na\n"); },
            NO_HEADER + "Data file has no STARTOFDATA line\n",
            "zephrin: no line of ZEPHRIN.DAT holds STARTOFDATA, which must stand before the\n         header\n"},
        {"a column count without its line",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\n; none\n9\n"); },
            BANNER
                + "Number of columns in a data line = 9\nNumber of data lines read = 0\n"
                  "Column count in data file must be 1 to 8\n",
            "zephrin: ZEPHRIN.DAT:3: the column count is read here\n"},
        {"line 0 for a header that ends before its count",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\nENDOFDATA\n"); },
            NO_HEADER + "Column count in data file must be 1 to 8\n",
            "zephrin: ZEPHRIN.DAT:2: the data ends here, before the header's column count\n" + HEADER_ITEMS},
        {"line 0 for a file of lone CR line ends",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\r1\ra\r1\ri\rx\r"); },
            NO_HEADER + "Column count in data file must be 1 to 8\n",
            "zephrin: ZEPHRIN.DAT ends before the header's column count\n" + HEADER_ITEMS},
        {"a header cut short by the end marker without its line",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\n1\na\nENDOFDATA\n"); },
            BANNER
                + "Number of columns in a data line = 1\nNumber of data lines read = 0\n"
                  "Data file header is incomplete\n",
            "zephrin: ZEPHRIN.DAT:4: the data ends here, before the header's direction line\n" + HEADER_ITEMS},
        {"a header cut short by the file's end given a line, or said as cut short at its count",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\n1\na\n"); },
            BANNER
                + "Number of columns in a data line = 1\nNumber of data lines read = 0\n"
                  "Data file header is incomplete\n",
            "zephrin: ZEPHRIN.DAT ends before the header's direction line\n" + HEADER_ITEMS},
        {"a sort column without its line",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\n1\na\n2\ni\n"); },
            BANNER
                + "Number of columns in a data line = 1\nNumber of data lines read = 0\n"
                  "Sort column in data file must be 1 to 1\n",
            "zephrin: ZEPHRIN.DAT:4: the sort column is read here\n"},
        {"a sort column of 0 taken as a column",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\n1\na\n0\ni\nx\n"); },
            BANNER
                + "Number of columns in a data line = 1\nNumber of data lines read = 1\n"
                  "Sort column in data file must be 1 to 1\n",
            "zephrin: ZEPHRIN.DAT:4: the sort column is read here\n"},
        {"a long field without its bytes",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\n1\na\n1\ni\n" + std::string(35, 'x')); },
            BANNER + "Line 6 of data file has a field longer than 29 characters\n",
            "zephrin: ZEPHRIN.DAT:6: field 1 is 35 bytes long, and a cell holds 29\n"},
        {"a UTF-8 name's letters unsaid, or its line past 80 columns",
            [](const ScratchDir& dir) {
                // The second field has 18 Cyrillic letters of two bytes each and a blank: 19
                // characters but 37 bytes. Counted in characters it would fit a cell of 29, so the
                // reason has to give both numbers.
                dir.write("ZEPHRIN.DAT", "STARTOFDATA\n2\nn\na\n1\ni\n7,Анастасия Кузнецова\n");
            },
            BANNER + "Line 7 of data file has a field longer than 29 characters\n",
            "zephrin: ZEPHRIN.DAT:7: field 2 is 19 letters of UTF-8 in 37 bytes, and a cell\n"
            "         holds 29 bytes\n"},
        {"a full table without the line that overfills it",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\n1\nn\n1\ni\n" + repeated("7\n", 201)); },
            BANNER + "More than maximum (200) data items in data file\n",
            "zephrin: ZEPHRIN.DAT:206: a table holds 200 data lines, and this is one more\n"},
        {"a field too long told for a plain end word where the table overfills",
            [](const ScratchDir& dir) {
                dir.write("ZEPHRIN.DAT", "STARTOFDATA\n1\nn\n1\ni\n7\nend\n" + repeated("7\n", 199));
            },
            BANNER + "More than maximum (200) data items in data file\n",
            "zephrin: ZEPHRIN.DAT:206: a table holds 200 data lines, and this is one more\n"
            "zephrin: zephrin --check lists what else may not read as meant\n"},
        {"a failure silent on what else the check finds",
            [](const ScratchDir& dir) { dir.write("ZEPHRIN.DAT", "STARTOFDATA\n1\nAlpha\n2\ni\n"); },
            BANNER
                + "Number of columns in a data line = 1\nNumber of data lines read = 0\n"
                  "Sort column in data file must be 1 to 1\n",
            "zephrin: ZEPHRIN.DAT:4: the sort column is read here\n"
            "zephrin: zephrin --check lists what else may not read as meant\n"},
        {"a long field's finding taken for something else",
            [](const ScratchDir& dir) {
                dir.write("ZEPHRIN.DAT", "STARTOFDATA\n1\nn\n1\ni\n$5\n" + std::string(30, '9') + "\n");
            },
            BANNER + "Line 7 of data file has a field longer than 29 characters\n",
            "zephrin: ZEPHRIN.DAT:7: field 1 is 30 bytes long, and a cell holds 29\n"
            "zephrin: zephrin --check lists what else may not read as meant\n"},
        {"a misspelt end marker too long for its cell without its bytes",
            [](const ScratchDir& dir) {
                // Twenty dashes, five characters and twenty dashes are 45 bytes, so the run stops
                // at this line for its length. That reason does not say that the line looks like
                // an end marker, which --check does, and so the pointer is expected although there
                // is only this one line at fault.
                dir.write("ZEPHRIN.DAT",
                    "STARTOFDATA\n1\na\n1\ni\nbolt\n" + std::string(20, '-') + " END " + std::string(20, '-') + "\n");
            },
            BANNER + "Line 7 of data file has a field longer than 29 characters\n",
            "zephrin: ZEPHRIN.DAT:7: field 1 is 45 bytes long, and a cell holds 29\n"
            "zephrin: zephrin --check lists what else may not read as meant\n"},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        c.make(dir);
        const ProgramRun run = run_program(dir);
        std::string errors = c.errors;
        // The path with its symbolic links resolved, so that a temporary folder reached through a
        // link is compared under its real name.
        const std::string folder = std::filesystem::canonical(dir.path).string();
        std::string got = run.errors;
        // Only the cases that name the folder are compared unfolded. For the others the place of
        // each fold is part of what is checked.
        if (errors.find("@DIR@") != std::string::npos) {
            // Where a line naming the folder folds depends on the folder's
            // length, which the tests' temporary folder decides.
            errors = unfolded(errors);
            // Both sides must be unfolded, or the blank that replaces a fold on one side would
            // meet a newline on the other.
            got = unfolded(got);
            for (std::size_t at = errors.find("@DIR@"); at != std::string::npos; at = errors.find("@DIR@", at))
                errors.replace(at, 5, folder);
        }
        EXPECT_EQ(run.output, c.output) << c.catches;
        EXPECT_EQ(got, errors) << c.catches;
        EXPECT_EQ(run.status, 1) << c.catches;
    }
}

// Writes `text` to the FIFO `path` for the program, then, until `done`,
// lets any opening of it after the first see the end of the file at once
// rather than wait for a writer that never comes.
void feed_fifo(const std::filesystem::path& path, const std::string& text, const std::atomic<bool>& done)
{
    // Stays negative if `done` is set before the program ever opens the FIFO; the writing below is
    // then skipped and the thread can still end. Opening a FIFO for writing without waiting fails
    // as long as nobody has it open for reading, which is why the loop tries again.
    int fifo = -1;
    // Opened without waiting, once the program holds it open for reading.
    while (!done && (fifo = open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (fifo >= 0) {
        // A failed check here must not leave the function: the close that follows is what lets the
        // program see the end of its data. An ASSERT would return first, with the FIFO still open,
        // and the program could wait for ever.
        EXPECT_EQ(write(fifo, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fifo);
    }
    // For two seconds the program is left alone with what it was given. A program that opens the
    // FIFO a second time would hang in that call, as no writer is left; after this time the loop
    // keeps opening and closing the FIFO, so such a program reads nothing and fails the comparison
    // instead of stopping the whole test run.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done) {
        if (std::chrono::steady_clock::now() > patience) {
            // Fails at once when nobody is reading, which is no error here: the loop just tries
            // again after its short sleep.
            fifo = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fifo >= 0)
                close(fifo);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// What is read from a pipe is gone, so a second reading would find no data. The program must
// therefore take its table, its findings and its reasons from one pass, both in a check and in a
// run that fails.
TEST(Reasons, ComeFromTheOneReadingOfAPipe)
{
    const struct {
        const char* catches;
        std::vector<std::string> arguments;
        const char* data;
        std::string output;
        std::string errors;
        int status;
    } cases[] = {
        {"a check that reads the file twice", {"--check"}, "STARTOFDATA\n1\na\n1\ni\nb\na\n",
            "ZEPHRIN.DAT: no findings; a run sorts the table (rows: 2, columns: 1)\n", "", 0},
        {"a missing start marker looked for again", {}, "no marker here\n",
            NO_HEADER + "Data file has no STARTOFDATA line\n",
            "zephrin: no line of ZEPHRIN.DAT holds STARTOFDATA, which must stand before the\n         header\n", 1},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        const std::filesystem::path fifo = dir.path / "ZEPHRIN.DAT";
        // Has to stop the test on failure, and does so before the thread exists: leaving the scope
        // with a thread not yet joined would end the whole test program.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::atomic<bool> done{false};
        // The thread gets its own copy of the path, but the flag must be passed by reference: an
        // atomic cannot be copied, and the thread has to see the change made below. `data` points
        // to a literal, so it is still there when the thread turns it into a string.
        std::thread writer(feed_fifo, fifo, c.data, std::cref(done));
        const ProgramRun run = run_program(dir, false, c.arguments);
        // Must come before the join, as feed_fifo loops until it sees the flag; the other way
        // round the two would wait for each other. The join in turn must come before the end of
        // the scope, where the flag that the thread reads is destroyed.
        done = true;
        writer.join();
        EXPECT_EQ(run.output, c.output) << c.catches;
        EXPECT_EQ(run.errors, c.errors) << c.catches;
        EXPECT_EQ(run.status, c.status) << c.catches;
    }
}

// A file that exists but may not be opened gets the system's reason and, unlike a missing one,
// neither its folder nor advice on its name.
TEST(Reasons, NameAFileThatCannotBeRead)
{
    const ScratchDir dir;
    // Permission bits do not hold back the superuser, so under that account the file would open
    // and the test would fail for no fault of the program. It is skipped where the program cannot
    // be started as another user.
    if (!can_run_unprivileged(dir))
        GTEST_SKIP() << "no user but the superuser, who reads every file, may run the program";
    dir.write("ZEPHRIN.DAT", EXAMPLE);
    // Takes away the rights of the owner too, so it does not matter whether the program runs as
    // the owner of the file or as someone else.
    std::filesystem::permissions(dir.path / "ZEPHRIN.DAT", std::filesystem::perms::none);
    const ProgramRun run = run_program_unprivileged(dir);
    EXPECT_EQ(run.output, BANNER + "FAILED TO OPEN DATA FILE: ZEPHRIN.DAT\n");
    EXPECT_EQ(run.errors, "zephrin: cannot open ZEPHRIN.DAT: Permission denied\n");
}

// These runs succeed, so the hint is the only sign that a row may not mean what its writer
// thought. It counts lines, not findings: foo,x12 has two bad numbers and counts once, while a
// direction line up and a price $12.99 stand on two lines and count as two.
TEST(Hint, FollowsOnlyADoubtfulRun)
{
    const struct {
        const char* catches;
        std::string data;
        // The whole of standard error. The hint with 2 lines is 79 characters long and stays on
        // one line; with 150 it would be 81, so its last word is folded onto a second.
        std::string errors;
    } cases[] = {
        {"a hint after a clean run", EXAMPLE, ""},
        {"no hint after a doubtful run", "STARTOFDATA\n1\nn\n1\ni\n$12.99\n3\n",
            "zephrin: 1 line of ZEPHRIN.DAT may not read as meant: zephrin --check says why\n"},
        {"lines miscounted", "STARTOFDATA\n1\nn\n1\nup\n$12.99\n3\n",
            "zephrin: 2 lines of ZEPHRIN.DAT may not read as meant: zephrin --check says why\n"},
        {"no hint for the only row", "STARTOFDATA\n2\nn\nn\n1\ni\nfoo,x12\nENDOFDATA\n",
            "zephrin: 1 line of ZEPHRIN.DAT may not read as meant: zephrin --check says why\n"},
        {"no hint for the only row where the file ends without its end marker", "STARTOFDATA\n1\nn\n1\ni\n$1\n",
            "zephrin: 1 line of ZEPHRIN.DAT may not read as meant: zephrin --check says why\n"},
        {"lines miscounted where findings came out of order", "STARTOFDATA\n1\nn\n1\ni\n$1\nx\0y\n"s,
            "zephrin: 2 lines of ZEPHRIN.DAT may not read as meant: zephrin --check says why\n"},
        {"a hint past 80 columns", "STARTOFDATA\n1\nn\n1\ni\n" + repeated("$1\n", 150),
            "zephrin: 150 lines of ZEPHRIN.DAT may not read as meant: zephrin --check says\n"
            "         why\n"},
    };
    for (const auto& c : cases) {
        const ScratchDir dir;
        dir.write("ZEPHRIN.DAT", c.data);
        const ProgramRun run = run_program(dir);
        // A doubtful table is still sorted and the run still reports success. Only --check turns
        // findings into status 1.
        EXPECT_EQ(run.status, 0) << c.catches;
        EXPECT_EQ(run.errors, c.errors) << c.catches;
    }
    const ScratchDir dir;
    dir.write("ZEPHRIN.DAT", EXAMPLE);
    // The loop above looks at standard error alone. This makes sure that the messages on standard
    // output are still exactly those of a plain run.
    EXPECT_EQ(run_program(dir).output, EXAMPLE_SCREEN) << "a run's messages changed";
}

}  // namespace
