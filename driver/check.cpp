/*
 * Turns what the table check finds in the data file into words for the user, in two ways.
 * check_data_file reads the file for the check alone: show_finding prints each finding as it
 * comes, then show_run_failure adds the failure a run would meet, and a summary ends the output.
 * read_and_watch serves a real run: watch_finding only counts, in statics that outlive the
 * reading, and tell_failed_reading or tell_doubtful_lines speaks afterwards. Either way the reader
 * hands its pieces to check_piece_of while it fills the table, so the file is read once.
 */
#include "driver/check.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "console/code_text.hpp"
#include "console/end_run.hpp"
#include "console/reason.hpp"
#include "driver/run.hpp"
#include "table/data_check.hpp"
#include "table/data_file.hpp"
#include "table/data_reasons.hpp"

namespace {

// A text here that ends without a line feed is only part of a line, and the code that shows it
// must follow it with a text that ends the line. The values are passed in the order of the %
// signs, so rewording a text may mean reordering its call.
CODE_TEXT constexpr char AT_LINE[] = "%s:%lld: ";
CODE_TEXT constexpr char IN_FILE[] = "%s: ";

// The words of each finding, in the order of FindingKind, each with what
// to change after it; %s stands for the finding's text, %d for its column
// where there is one.
CODE_TEXT constexpr char EMPTY_FILE[]
    = "the file is empty: a run finds no STARTOFDATA line in it; write the table in it\n";
CODE_TEXT constexpr char UTF16[] = "the file is saved as UTF-16 (\"Unicode\"): a run finds no STARTOFDATA line in "
                                   "it; save it as plain text (ANSI, ASCII or UTF-8)\n";
CODE_TEXT constexpr char NUL_BYTE[] = "the line holds a NUL byte: a run ignores what follows it on its line";
CODE_TEXT constexpr char NUL_BYTE_IN_PIECE[]
    = "the line holds a NUL byte: a run ignores what follows it within the 80 characters that hold it";
CODE_TEXT constexpr char SAVE_AS_TEXT[] = "; save the file as plain text\n";
CODE_TEXT constexpr char LONG_LINE[] = "the line is longer than 80 characters: a run reads what follows the 80th as a "
                                       "line of its own; shorten it\n";
CODE_TEXT constexpr char KIND_WORD[] = "\"%s\" makes column %d numeric: only a kind line that begins with a "
                                       "lower-case a makes its column alphabetic";
CODE_TEXT constexpr char WRITE_KIND[] = "; write a or n\n";
CODE_TEXT constexpr char DIRECTION_WORD[]
    = "\"%s\" sorts decreasing: only a direction line that begins with a lower-case i sorts increasing";
CODE_TEXT constexpr char WRITE_DIRECTION[] = "; write i or d\n";
CODE_TEXT constexpr char COLUMN_NAMES[] = "\"%s\" looks like column names (column %d is numeric, and the lines "
                                          "after it have numbers there): a run sorts it in as a row";
CODE_TEXT constexpr char MAKE_COMMENT[] = "; put ; before it to make it a comment\n";
CODE_TEXT constexpr char END_WORD[]
    = "\"%s\" is not the end marker ENDOFDATA: a run sorts it in as a row, and reads on as data what follows";
// Its two numbers are the field and that field's length, which show_finding takes from column and
// count.
CODE_TEXT constexpr char END_WORD_TOO_LONG[] = "\"%s\" is not the end marker ENDOFDATA: a run reads it as a row and "
                                               "stops here with its message, field %d being %d bytes long";
CODE_TEXT constexpr char WRITE_END[] = "; write ENDOFDATA\n";
CODE_TEXT constexpr char START_MARKER_INSIDE[]
    = "\"%s\" holds STARTOFDATA: a run skips every line that holds it, and makes no row of this one";
CODE_TEXT constexpr char END_MARKER_INSIDE[]
    = "\"%s\" holds ENDOFDATA: a run ends the data here, and reads neither this line nor those after it";
CODE_TEXT constexpr char REWORD[] = "; reword it without %s\n";
CODE_TEXT constexpr char QUOTE[]
    = "field %d begins with a double quote, which does not quote: a comma inside ends the field";
CODE_TEXT constexpr char UNQUOTE[] = "; remove the quotes and the comma inside them\n";
CODE_TEXT constexpr char QUOTES_KEPT[] = "field %d is in double quotes, which a run keeps; remove them\n";
// Singular and plural are separate texts, with the same values in the same order, so that one call
// can choose between them.
CODE_TEXT constexpr char EXTRA_FIELDS[] = "the line has %d fields past its %d columns: a run ignores them; ";
CODE_TEXT constexpr char EXTRA_FIELD[] = "the line has %d field past its %d columns: a run ignores it; ";
CODE_TEXT constexpr char MORE_COLUMNS[] = "raise the column count, or ";
CODE_TEXT constexpr char REMOVE_FIELDS[] = "remove them\n";
CODE_TEXT constexpr char REMOVE_FIELD[] = "remove it\n";
CODE_TEXT constexpr char NOT_A_NUMBER[]
    = "\"%s\" in numeric column %d does not begin with a number: a run takes it as 0";
CODE_TEXT constexpr char WRITE_AS[] = "; write it as %s\n";
CODE_TEXT constexpr char WRITE_NUMBER[] = "; write a number, or ";
CODE_TEXT constexpr char MARK_ALPHABETIC[] = "mark the column alphabetic with a\n";
CODE_TEXT constexpr char EMPTY_SORT_CELL[]
    = "the cell of column %d, the numeric sort column, is empty: a run takes it as 0; write a number in it\n";
CODE_TEXT constexpr char NUMBER_CUT[]
    = "\"%s\" in numeric column %d is worth %s: a run's number ends before the cell's digits do; ";
CODE_TEXT constexpr char COMMA_IN_NUMBER[] = "\"%s\" in numeric column %d is split at its comma: a run takes %s "
                                             "there, and what follows the comma as the next field";
CODE_TEXT constexpr char WITH_A_POINT[] = "; write it with a point: %s\n";
CODE_TEXT constexpr char POINT_OR_THOUSANDS[] = "; write it with a point, %s, or without the comma where it groups "
                                                "thousands: %s\n";
// The 29 is written into this text, whereas LONG_FIELD_HERE is given LONGEST_FIELD as a value; a
// change of the limit has to be made here by hand.
CODE_TEXT constexpr char LONG_FIELD[] = "field %d is %d bytes long, and a cell holds 29: a run stops here with its "
                                        "message; shorten it\n";
CODE_TEXT constexpr char LONG_UTF8_FIELD[] = "field %d is %d letters of UTF-8 in %d bytes, and a cell holds 29 "
                                             "bytes: a run stops here with its message";
CODE_TEXT constexpr char SHORTEN[] = "; shorten it to 29 bytes\n";
// The first number is the column the value lands in, the second the one it was written for: in
// "a,,5" the 5 goes to column 2, not 3.
CODE_TEXT constexpr char EMPTY_FIELD[]
    = "a run puts \"%s\" in column %d, not %d: it skips the empty field; write 0 or - in it\n";
CODE_TEXT constexpr char BLANK_SEPARATED[]
    = "\"%s\" lines its values up with blanks: a run puts them all in column %d; put commas between them\n";

CODE_TEXT constexpr char CANNOT_OPEN[] = "a run fails: the file cannot be opened\n";
CODE_TEXT constexpr char CANNOT_READ[] = "a run fails here: the file cannot be read\n";
CODE_TEXT constexpr char TABLE_FULL[]
    = "a run fails here: a table holds 200 data lines, and this is one more; split the file\n";
CODE_TEXT constexpr char NO_START[] = "a run fails: no line holds STARTOFDATA, which must stand before the header; "
                                      "put it on a line of its own there\n";
CODE_TEXT constexpr char BAD_COUNT[] = "a run fails: the column count must be 1 to 8";
CODE_TEXT constexpr char COUNT_IS[] = "a run fails: the column count is %d, and must be 1 to 8";
CODE_TEXT constexpr char WRITE_COUNT[] = "; write the number of columns\n";
CODE_TEXT constexpr char FEWER_COLUMNS[] = "; leave out columns\n";
CODE_TEXT constexpr char NO_COUNT[] = "a run fails: the data ends before the header's column count";
CODE_TEXT constexpr char INCOMPLETE[] = "a run fails: the data ends before the header's direction line";
CODE_TEXT constexpr char COMPLETE_HEADER[] = "; complete the header\n";
CODE_TEXT constexpr char BAD_SORT_COLUMN[] = "a run fails: the sort column must be 1 to the column count, %d; write "
                                             "the number of the column to sort on\n";

// The summary is put together from one of the first four texts and one of the last two, as in "1
// finding; a run fails".
CODE_TEXT constexpr char NO_FINDINGS[] = "no findings; ";
CODE_TEXT constexpr char FINDINGS[] = "%lld findings on %lld lines; ";
CODE_TEXT constexpr char FINDINGS_ON_A_LINE[] = "%lld findings on 1 line; ";
CODE_TEXT constexpr char ONE_FINDING[] = "1 finding; ";
CODE_TEXT constexpr char RUN_FAILS[] = "a run fails\n";
CODE_TEXT constexpr char RUN_SORTS[] = "a run sorts the table (rows: %d, columns: %d)\n";

// What a run says of the check, where the check would find something. On
// DOS the check's lines are best read from a file: the screen's first rows
// scroll away.
#if __STDC_HOSTED__
CODE_TEXT constexpr char DOUBTFUL_LINES[] = "%lld lines of %s may not read as meant: zephrin --check says why";
CODE_TEXT constexpr char DOUBTFUL_LINE[] = "1 line of %s may not read as meant: zephrin --check says why";
CODE_TEXT constexpr char WHAT_ELSE[] = "zephrin --check lists what else may not read as meant";
#else
CODE_TEXT constexpr char DOUBTFUL_LINES[] = "%lld lines may not read as meant: ZEPHRIN --check > CHECK.TXT lists them";
CODE_TEXT constexpr char DOUBTFUL_LINE[] = "1 line may not read as meant: ZEPHRIN --check > CHECK.TXT lists it";
CODE_TEXT constexpr char WHAT_ELSE[] = "ZEPHRIN --check > CHECK.TXT lists what else may not read as meant";
#endif
// These go to tell_reason, as the lines just above do, and so carry no line feed, unlike the
// check's own lines.
CODE_TEXT constexpr char LONG_FIELD_HERE[] = "%s:%lld: field %d is %d bytes long, and a cell holds %d";
CODE_TEXT constexpr char LONG_UTF8_FIELD_HERE[]
    = "%s:%lld: field %d is %d letters of UTF-8 in %d bytes, and a cell holds %d bytes";

// A format is copied whole before it is used (console/code_text.hpp).
template <std::size_t N> constexpr const char* format(const char (&text)[N])
{
    // N counts the terminating NUL. The test is made at compile time, so a format that outgrows
    // the limit stops the build; texts given to show_code_text do not pass here and may be longer.
    static_assert(N <= CODE_FORMAT_SIZE, "a format too long to be copied whole");
    return text;
}

// Counted as the lines are: each line may hold findings, but few hold many.
struct Tally {
    LineCount findings;
    LineCount lines;
    LineCount last_line;
};

void count_finding(Tally& tally, const Finding& finding)
{
    ++tally.findings;
    if (finding.line > 0 && finding.line != tally.last_line)
        ++tally.lines;
    tally.last_line = finding.line;
}

// Room for a piece of which every byte is written as \xhh.
constexpr int QUOTED_SIZE = 4 * LINE_PIECE + 1;

// Takes 0 to 15 only: 11 gives 'b'.
char hex_digit(int value) { return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10); }

// `length` bytes of `text` as a terminated string, at most a piece of the
// file long, with each control byte written as \x1b: shown as it is, an
// escape sequence in the file would be obeyed by the terminal, which may
// retitle its window or clear its screen.
const char* text_of(const char* text, int length, char (&copy)[QUOTED_SIZE])
{
    // The cut bounds the output: even if each kept byte becomes four characters, they and the
    // terminator fit in copy.
    const int kept = length < LINE_PIECE ? length : LINE_PIECE;
    int at = 0;
    for (int i = 0; i < kept; ++i) {
        // Unsigned, so that bytes from 0x80 up, such as those of UTF-8 letters, are not negative
        // and taken for control bytes; they pass unchanged, as a tab does. An escape byte, 0x1B,
        // is split into 1 and 11 and written as \x1b.
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            copy[at++] = '\\';
            copy[at++] = 'x';
            copy[at++] = hex_digit(c >> 4);
            copy[at++] = hex_digit(c & 0xF);
        } else {
            copy[at++] = static_cast<char>(c);
        }
    }
    copy[at] = '\0';
    return copy;
}

// The check calls this for each finding, with the Tally that check_data_file gave to start_check
// as its context. It writes one whole line: the place, what a run does there, and what to change.
void show_finding(void* context, const Finding& finding)
{
    count_finding(*static_cast<Tally*>(context), finding);
    // %lld needs a long long, so the line number is cast here as at the other calls.
    show_code_format(format(AT_LINE), DATA_FILE_NAME, static_cast<long long>(finding.line));
    char text[QUOTED_SIZE];
    char number[QUOTED_SIZE];
    text_of(finding.text, finding.length, text);
    // number_at is an offset into the finding's text, so the number is copied from within the same
    // bytes, and cleaned of control bytes likewise.
    text_of(finding.text + finding.number_at, finding.number_length, number);
    // What count means changes with the kind: a choice of wording for a NUL byte, a length in
    // bytes for end_word and long_field, the number of surplus fields for extra_fields, a column
    // for empty_field. A new case has to agree with the check on its meaning.
    switch (finding.kind) {
    case FindingKind::empty_file:
        show_code_text(EMPTY_FILE);
        break;
    case FindingKind::utf16:
        show_code_text(UTF16);
        break;
    case FindingKind::nul_byte:
        show_code_text(finding.count == 1 ? NUL_BYTE_IN_PIECE : NUL_BYTE);
        show_code_text(SAVE_AS_TEXT);
        break;
    case FindingKind::long_line:
        show_code_text(LONG_LINE);
        break;
    case FindingKind::kind_word:
        show_code_format(format(KIND_WORD), text, finding.column);
        show_code_text(WRITE_KIND);
        break;
    case FindingKind::direction_word:
        show_code_format(format(DIRECTION_WORD), text);
        show_code_text(WRITE_DIRECTION);
        break;
    case FindingKind::column_names:
        show_code_format(format(COLUMN_NAMES), text, finding.column);
        show_code_text(MAKE_COMMENT);
        break;
    case FindingKind::end_word:
        // A count above 0 is the length of a field too long for its cell: the run stops at this
        // line instead of sorting it in as a row.
        if (finding.count > 0)
            show_code_format(format(END_WORD_TOO_LONG), text, finding.column, finding.count);
        else
            show_code_format(format(END_WORD), text);
        show_code_text(WRITE_END);
        break;
    case FindingKind::start_marker_inside:
        show_code_format(format(START_MARKER_INSIDE), text);
        show_code_format(format(REWORD), START_MARKER);
        break;
    case FindingKind::end_marker_inside:
        show_code_format(format(END_MARKER_INSIDE), text);
        show_code_format(format(REWORD), END_MARKER);
        break;
    case FindingKind::quote:
        show_code_format(finding.count == 0 ? format(QUOTES_KEPT) : format(QUOTE), finding.column);
        // QUOTES_KEPT gives its own advice and ends its line, so only QUOTE needs a second text.
        if (finding.count > 0)
            show_code_text(UNQUOTE);
        break;
    case FindingKind::extra_fields:
        show_code_format(
            finding.count == 1 ? format(EXTRA_FIELD) : format(EXTRA_FIELDS), finding.count, finding.column);
        // A table already at MAX_COLUMNS cannot take another column, so only removal is advised
        // there. With 3 columns and 1 surplus field the line ends "raise the column count, or
        // remove it".
        if (finding.column < MAX_COLUMNS)
            show_code_text(MORE_COLUMNS);
        show_code_text(finding.count == 1 ? REMOVE_FIELD : REMOVE_FIELDS);
        break;
    case FindingKind::not_a_number:
        show_code_format(format(NOT_A_NUMBER), text, finding.column);
        // With a number at hand the advice is to write that; an empty one leaves the choice
        // between some number and an alphabetic column.
        if (finding.number_length > 0) {
            show_code_format(format(WRITE_AS), number);
        } else {
            show_code_text(WRITE_NUMBER);
            show_code_text(MARK_ALPHABETIC);
        }
        break;
    case FindingKind::empty_sort_cell:
        show_code_format(format(EMPTY_SORT_CELL), finding.column);
        break;
    case FindingKind::number_cut:
        show_code_format(format(NUMBER_CUT), text, finding.column, number);
        // NUMBER_CUT already ends in "; ", so this advice follows it directly, without
        // WRITE_NUMBER between them.
        show_code_text(MARK_ALPHABETIC);
        break;
    case FindingKind::comma_in_number: {
        // This has to be shown before the loop, which reuses both buffers: text becomes the cell
        // with a point for its comma, and number, until now the value a run takes, becomes the
        // cell without the comma.
        show_code_format(format(COMMA_IN_NUMBER), text, finding.column, number);
        // The number as a run would read it whole; three digits after the
        // comma may as well be thousands (1,234), and then it goes.
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        bool thousands = false;
        int kept = 0;
        for (int i = 0; text[i] != '\0'; ++i) {
            if (text[i] == ',') {
                // Exactly three digits must follow. "1,234" passes and gives both 1.234 and 1234;
                // "1,5" fails at the terminator and gives 1.5 alone. The tests stop at the first
                // that fails, so nothing past the terminator is read.
                thousands = digit(text[i + 1]) && digit(text[i + 2]) && digit(text[i + 3]) && !digit(text[i + 4]);
                text[i] = '.';
            } else {
                // number is as large as text and gets no more characters than text holds, so it
                // has room for the terminator too.
                number[kept++] = text[i];
            }
        }
        number[kept] = '\0';
        if (thousands)
            show_code_format(format(POINT_OR_THOUSANDS), text, number);
        else
            show_code_format(format(WITH_A_POINT), text);
        break;
    }
    case FindingKind::long_field:
        // letters is above 0 for a field with UTF-8 in it, where the length in bytes would puzzle
        // a user who counts letters: 15 letters of two bytes each make 30 bytes, one too many.
        if (finding.letters > 0) {
            show_code_format(format(LONG_UTF8_FIELD), finding.column, finding.letters, finding.count);
            show_code_text(SHORTEN);
        } else {
            show_code_format(format(LONG_FIELD), finding.column, finding.count);
        }
        break;
    case FindingKind::empty_field:
        show_code_format(format(EMPTY_FIELD), text, finding.column, finding.count);
        break;
    case FindingKind::blank_separated:
        show_code_format(format(BLANK_SEPARATED), text, finding.column);
        break;
    }
}

// The reader passes the context on untyped; it must be the DataCheck that was handed over together
// with this function.
void check_piece_of(void* context, const PieceSeen& piece) { check_piece(*static_cast<DataCheck*>(context), piece); }

// Says where and why a run would fail, if it would, as the last finding;
// returns whether it would.
bool show_run_failure(const ReadOutcome& outcome, const ColumnTable& table, Tally& tally)
{
    if (outcome.stop == ReadStop::long_field)
        return true;  // the field's finding has said so
    // Only the line is filled in below, because count_finding looks at nothing else; this finding
    // is never shown through show_finding.
    Finding failure{};
    // The reading broke off, so the place comes from the outcome and the header is not judged.
    if (outcome.stop == ReadStop::read_error || outcome.stop == ReadStop::table_full) {
        failure.line = outcome.line;
        count_finding(tally, failure);
        show_code_format(format(AT_LINE), DATA_FILE_NAME, static_cast<long long>(outcome.line));
        show_code_text(outcome.stop == ReadStop::table_full ? TABLE_FULL : CANNOT_READ);
        return true;
    }
    const HeaderProblem problem = header_problem(table);
    if (problem == HeaderProblem::none)
        return false;
    // A header cut short is named by the line where the data ends, or by no
    // line where the file does.
    const bool no_count = problem == HeaderProblem::bad_column_count && table.count_line == 0;
    LineCount line = table.end_line;
    if (problem == HeaderProblem::bad_column_count && !no_count)
        line = table.count_line;
    else if (problem == HeaderProblem::bad_sort_column)
        line = table.sort_column_line;
    else if (problem == HeaderProblem::no_start_marker)
        line = 0;
    failure.line = line;
    // Counted before it is shown, so that the summary includes it. A long field returned above,
    // since its own finding was counted already.
    count_finding(tally, failure);
    if (line > 0)
        show_code_format(format(AT_LINE), DATA_FILE_NAME, static_cast<long long>(line));
    else
        show_code_format(format(IN_FILE), DATA_FILE_NAME);
    if (problem == HeaderProblem::no_start_marker) {
        show_code_text(NO_START);
        return true;
    }
    if (no_count || problem == HeaderProblem::incomplete) {
        show_code_text(no_count ? NO_COUNT : INCOMPLETE);
        show_code_text(COMPLETE_HEADER);
    } else if (problem == HeaderProblem::bad_column_count) {
        // As the header has it, where it fits the value kept.
        if (table.column_count_overflow)
            show_code_text(BAD_COUNT);
        else
            show_code_format(format(COUNT_IS), table.column_count);
        // A count of 12 is answered with "leave out columns", a count of 0 with "write the number
        // of columns".
        show_code_text(table.column_count > MAX_COLUMNS ? FEWER_COLUMNS : WRITE_COUNT);
    } else {
        show_code_format(format(BAD_SORT_COLUMN), table.column_count);
    }
    return true;
}

}  // namespace

// The order of calls matters: start_check comes before the first piece, finish_check after the
// last one, and the run's failure after both, so that it stands last among the findings. The
// summary needs the tally complete and so ends the output.
int check_data_file(ColumnTable& table)
{
    int error = 0;
    std::FILE* file = open_data_file(error);
    if (file == nullptr) {
        show_code_format(format(IN_FILE), DATA_FILE_NAME);
        show_code_text(CANNOT_OPEN);
        // Pushes out the lines buffered so far before tell_open_failure adds its own, which may go
        // to another stream.
        std::fflush(stdout);
        tell_open_failure(error);
        return 1;
    }
    // One reading gives the run's table and the check's pieces: the file
    // may be a pipe, which gives its bytes once.
    Tally tally{0, 0, 0};
    DataCheck check{};
    start_check(check, table, show_finding, &tally);
    // The table is filled and the check is fed in the same pass, and show_finding prints during
    // this call.
    const ReadOutcome outcome = read_table(file, table, check_piece_of, &check);
    // Saved at once, because closing the file and printing may change errno. It is used only if
    // the reading stopped at a read error.
    const int read_error = errno;
    close_run_file(file);
    finish_check(check);

    // Comes before the summary because it may add a finding to the tally.
    const bool fails = show_run_failure(outcome, table, tally);
    if (outcome.stop == ReadStop::read_error) {
        std::fflush(stdout);
        tell_read_failure(read_error);
    }

    show_code_format(format(IN_FILE), DATA_FILE_NAME);
    if (tally.findings == 0)
        show_code_text(NO_FINDINGS);
    else if (tally.findings == 1)
        show_code_text(ONE_FINDING);
    else if (tally.lines == 1)
        show_code_format(format(FINDINGS_ON_A_LINE), static_cast<long long>(tally.findings));
    else
        show_code_format(format(FINDINGS), static_cast<long long>(tally.findings), static_cast<long long>(tally.lines));
    if (fails)
        show_code_text(RUN_FAILS);
    else
        show_code_format(format(RUN_SORTS), table.row_count, table.column_count);
    // The || is taken before the ?:, so a failure or any finding gives 1. A file that a run would
    // sort still gives 1 when something in it is doubtful.
    return fails || tally.findings > 0 ? 1 : 0;
}

namespace {

// The check of the run's own reading while the reading lasts, what it found,
// and the field too long for its cell where the reading stopped at one. The
// check lives on the reading's stack: on DOS the data segment has no room.
DataCheck* watching;
// Filled by watch_finding during the reading and read after read_and_watch has returned, when the
// check itself is gone.
Tally doubt_tally;
// A line of 0 means that no field was too long. A later find replaces an earlier one.
struct LongField {
    LineCount line;
    int column;
    int bytes;
    int letters;
} long_field;
// The findings that say no more than the failure's own message and reasons:
// a misspelt end marker's says more than its long field.
LineCount failure_findings;

// The silent counterpart of show_finding: it prints nothing, since a run's own output is under
// way, and keeps what the closing words need.
void watch_finding(void* context, const Finding& finding)
{
    count_finding(*static_cast<Tally*>(context), finding);
    // An end_word with a count is a misspelt end marker too long for its cell, so the run stops
    // there just as at a long field.
    if (finding.kind == FindingKind::long_field || (finding.kind == FindingKind::end_word && finding.count > 0))
        long_field = {finding.line, finding.column, finding.count, finding.letters};
    if (finding.kind == FindingKind::long_field || finding.kind == FindingKind::empty_file
        || finding.kind == FindingKind::utf16)
        ++failure_findings;
}

// After a data failure's message: the field, where the run stopped at one,
// and whether the check has more to say than the failure.
void tell_failed_reading()
{
    // Not null only when the run ends inside the reading. The check is then still alive on
    // read_and_watch's stack, but has not been finished; after a normal return it has been, and
    // the pointer is null.
    if (watching != nullptr)
        finish_check(*watching);
    if (long_field.line > 0) {
        if (long_field.letters > 0)
            tell_reason(LONG_UTF8_FIELD_HERE, DATA_FILE_NAME, static_cast<long long>(long_field.line),
                long_field.column, long_field.letters, long_field.bytes, LONGEST_FIELD);
        else
            tell_reason(LONG_FIELD_HERE, DATA_FILE_NAME, static_cast<long long>(long_field.line), long_field.column,
                long_field.bytes, LONGEST_FIELD);
    }
    // A long field alone gives 1 finding and 1 failure finding, so nothing is added. A misspelt
    // end marker that is too long gives 1 and 0, and the user is sent to the check.
    if (doubt_tally.findings > failure_findings)
        tell_reason(WHAT_ELSE);
}

}  // namespace

// A failure of the data may end the run without returning here, so whatever is to be said then has
// to be in place before read_data_file is called.
ReadResult read_and_watch(ColumnTable& table)
{
    // A run reads once: what the check found starts at zero, as statics do.
    DataCheck doubts;
    start_check(doubts, table, watch_finding, &doubt_tally);
    // Set before the reading and cleared before the return, because it points at a local of this
    // function.
    watching = &doubts;
    // A failure of the data, which ends the run inside the reading or at
    // the header, is told its reasons last.
    set_last_words(tell_failed_reading);
    const ReadResult result = read_data_file(table, check_piece_of, &doubts);
    finish_check(doubts);
    watching = nullptr;
    // With no file opened there is nothing to explain about its lines. After any other result the
    // words stay set, since main still checks the header, and main withdraws them itself
    // afterwards.
    if (result == ReadResult::not_opened)
        set_last_words(nullptr);
    return result;
}

// Counts lines, not findings: three findings on one line give the singular text. Findings that
// belong to no line are left out, and with a count of 0 nothing is written.
void tell_doubtful_lines()
{
#if __STDC_HOSTED__
    // The texts of this branch name the data file and those of the other do not, so each call has
    // to match the text chosen under the same condition.
    if (doubt_tally.lines == 1)
        tell_reason(DOUBTFUL_LINE, DATA_FILE_NAME);
    else if (doubt_tally.lines > 1)
        tell_reason(DOUBTFUL_LINES, static_cast<long long>(doubt_tally.lines), DATA_FILE_NAME);
#else
    if (doubt_tally.lines == 1)
        tell_reason(DOUBTFUL_LINE);
    else if (doubt_tally.lines > 1)
        tell_reason(DOUBTFUL_LINES, static_cast<long long>(doubt_tally.lines));
#endif
}
