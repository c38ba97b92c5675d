#include "table/data_check.hpp"

#include <climits>
#include <cstring>
#include <string_view>

#include "console/code_text.hpp"
#include "table/data_file.hpp"
#include "table/numeric.hpp"

namespace {

// Room for the longest word, the nine letters of "endofdata" or "endoffile", and its terminator.
// is_end_word sizes its buffer by it too, so a longer word needs a larger value here.
constexpr int WORD_SIZE = 10;

// Beginnings of a kind line that mean a column of words, and of a direction
// line that mean increasing, compared without regard to case; the format
// reads only a first lower-case a or i, with which none of them begins.
CODE_TEXT constexpr char ALPHABETIC_WORDS[][WORD_SIZE] = {"text", "string", "word", "name", "letter", "char", "label"};
CODE_TEXT constexpr char INCREASING_WORDS[][WORD_SIZE] = {"asc", "up", "a-z", "a to z", "low", "small", "rising"};
// The letters of lines that were meant to end the data, once case, spaces
// and punctuation are gone.
CODE_TEXT constexpr char END_WORDS[][WORD_SIZE]
    = {"end", "endofdata", "enddata", "endofdat", "eod", "eof", "endoffile"};

// Changes ASCII letters only, whatever the locale, and takes a negative char as it is, which
// std::tolower would not allow.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool has_digit(std::string_view text)
{
    for (const char c : text) {
        if (is_digit(c))
            return true;
    }
    return false;
}

// Only `text` is lowered, so the words themselves must be in lower case. The walk cannot pass the
// end of `text`: its terminator differs from every character of a word, which ends the comparison.
// "Ascending" matches "asc" after three characters.
template <int N> bool begins_with_one_of(const char* text, const char (&words)[N][WORD_SIZE])
{
    for (const char(&code_word)[WORD_SIZE] : words) {
        char word[WORD_SIZE];
        copy_code_text(word, code_word, WORD_SIZE);
        int i = 0;
        while (word[i] != '\0' && lower(text[i]) == word[i])
            ++i;
        if (word[i] == '\0')
            return true;
    }
    return false;
}

// Compares whole texts and lowers nothing: the caller passes letters already in lower case.
template <int N> bool is_one_of(const char* text, const char (&words)[N][WORD_SIZE])
{
    for (const char(&code_word)[WORD_SIZE] : words) {
        char word[WORD_SIZE];
        if (std::strcmp(text, copy_code_text(word, code_word, WORD_SIZE)) == 0)
            return true;
    }
    return false;
}

// The length of the number that numeric_value reads at the start of
// `text`, or 0 when there is none.
int number_length(std::string_view text)
{
    // `at` is the end of what has been accepted so far; the lambda moves it over a run of digits
    // and returns how many there were. Leading white space and a sign count towards the length: "
    // -2.5kg" gives 5.
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && is_digit(text[at]))
            ++at;
        return at - from;
    };
    while (at < text.size() && is_white_space(text[at]))
        ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    // A sign or a point without a digit on either side is no number, while "5." and ".5" both are.
    if (mantissa == 0)
        return 0;
    // An exponent counts only with digits of its own, so the end falls back to here without them:
    // "12e" has length 2, "12e+3" has 5, and "12d3" has 4 because d is taken like e.
    const std::size_t before_exponent = at;
    if (at < text.size() && (lower(text[at]) == 'e' || lower(text[at]) == 'd')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (digits() == 0)
            at = before_exponent;
    }
    return static_cast<int>(at);
}

// The characters of `text` if it is UTF-8 with at least one character
// beyond ASCII, else 0.
int utf8_letters(std::string_view text)
{
    int letters = 0;
    bool beyond_ascii = false;
    for (std::size_t at = 0; at < text.size(); ++letters) {
        // The lead byte tells how many bytes must follow, each of the form 10xxxxxx. A stray
        // following byte, 0xC0, 0xC1 or anything above 0xF4 fits no range and ends the count with
        // 0, as does a sequence cut off by the end of the text. The bytes C3 A9 count as one
        // letter.
        const auto lead = static_cast<unsigned char>(text[at++]);
        int following = 0;
        if (lead >= 0xF0 && lead <= 0xF4)
            following = 3;
        else if (lead >= 0xE0 && lead <= 0xEF)
            following = 2;
        else if (lead >= 0xC2 && lead <= 0xDF)
            following = 1;
        else if (lead >= 0x80)
            return 0;
        beyond_ascii = beyond_ascii || following > 0;
        for (; following > 0; --following, ++at) {
            if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
                return 0;
        }
    }
    return beyond_ascii ? letters : 0;
}

// Once the header fails a run, only what stops a run before the header is
// looked at is told: the rest of the file does not matter to it.
void tell(DataCheck& check, const Finding& finding)
{
    if (!check.header_fails || finding.kind == FindingKind::long_field
        || (finding.kind == FindingKind::end_word && finding.count > 0))
        check.sink(check.context, finding);
}

// Whether a header value that a run refuses has been read: the count, once
// the reading has passed it, or the sort column likewise.
bool header_fails(const DataCheck& check)
{
    const ColumnTable& header = *check.header;
    if (check.state == HeaderState::reading_count)
        return false;
    if (header.column_count_overflow || header.column_count < 1 || header.column_count > MAX_COLUMNS)
        return true;
    return (check.state == HeaderState::reading_direction || check.state == HeaderState::reading_data)
        && (header.sort_column_overflow || header.sort_column < 1 || header.sort_column > header.column_count);
}

// The bound comes first because `kinds` has only MAX_COLUMNS entries. A negative column is not
// caught here; callers must rule it out.
bool is_numeric_column(const DataCheck& check, int column)
{
    return column < MAX_COLUMNS && check.header->kinds[column] == ColumnKind::numeric;
}

// The same condition as the loop in store_row, so that a field counts as extra just where the
// reader would not store it.
bool is_stored_column(const DataCheck& check, int column)
{
    return column == 0 || column < stored_columns(*check.header);
}

// Field `column` of `line`, counted from 0, or an empty view.
std::string_view field_of(const char* line, int column)
{
    FieldSplitter fields{line};
    std::string_view field = next_field(fields);
    for (; column > 0 && !field.empty(); --column)
        field = next_field(fields);
    return field;
}

// The numeric column, counted from 1, whose cell in `first` is a word where
// that in `second` is a number; 0 when there is none.
int named_column(const DataCheck& check, const char* first, const char* second)
{
    for (int column = 0; column < stored_columns(*check.header); ++column) {
        if (!is_numeric_column(check, column))
            continue;
        // Both lines must bear it out: with column 2 numeric, "Name,Age" followed by "Bob,42"
        // returns 2, but followed by "Bob,n/a" it returns 0, and "Age" is then reported as a cell
        // that is no number.
        const std::string_view name = field_of(first, column);
        if (!name.empty() && number_length(name) == 0 && number_length(field_of(second, column)) > 0)
            return column + 1;
    }
    return 0;
}

// Every end word begins with this letter, which tells most lines from one
// at their first letter: the check looks at every data line.
constexpr char END_WORDS_BEGIN = 'e';
// The first-letter test in is_end_word would silently pass over a word with another beginning;
// this makes adding one fail to compile.
static_assert([] {
    for (const auto& word : END_WORDS) {
        if (word[0] != END_WORDS_BEGIN)
            return false;
    }
    return true;
}());

// Gathers the line's letters in lower case and ignores everything else but digits, so "-- End of
// data. --" becomes "endofdata" and matches. A digit, a first letter other than e or a tenth
// letter settles it as false at once; the last also keeps room for the terminator.
bool is_end_word(const char* line)
{
    char letters[WORD_SIZE];
    int count = 0;
    for (const char* c = line; *c != '\0'; ++c) {
        if (is_digit(*c))
            return false;
        const char l = lower(*c);
        if (l >= 'a' && l <= 'z') {
            if (count == WORD_SIZE - 1 || (count == 0 && l != END_WORDS_BEGIN))
                return false;
            letters[count++] = l;
        }
    }
    letters[count] = '\0';
    return is_one_of(letters, END_WORDS);
}

Finding finding_of(FindingKind kind, LineCount line, int column, std::string_view text)
{
    return {kind, line, column, text.data(), static_cast<int>(text.size()), 0, 0, 0, 0};
}

// A comma that stands between digits may be a decimal or thousands comma,
// but only where the line does not separate its fields by commas alone, or
// has more fields than columns: else it is the line's own.
// The fields of `line`, counted up to `most`.
int count_fields(const char* line, int most = INT_MAX)
{
    int count = 0;
    for (FieldSplitter counter{line}; count < most && !next_field(counter).empty();)
        ++count;
    return count;
}

bool comma_may_be_in_number(const DataCheck& check, const char* line)
{
    const int columns = stored_columns(*check.header);
    return line[std::strcspn(line, ";\t")] != '\0' || count_fields(line, columns + 1) > columns;
}

bool tabs_only(const char* from, const char* to)
{
    while (from < to && *from == '\t')
        ++from;
    return from == to;
}

// Whether `field` holds a run of blanks between values: values lined up in
// columns by blanks.
bool has_blank_gap(std::string_view field)
{
    int blanks = 0;
    bool value = false;
    for (const char c : field) {
        if (c == ' ') {
            ++blanks;
            continue;
        }
        if (value && blanks > 1)
            return true;
        value = true;
        blanks = 0;
    }
    return false;
}

// The quote finding for `field`, a field that begins with a double quote,
// `rest` being what follows it on the line: how many fields after it a run
// makes of the quoted text, up to the field that ends the quote or the
// line.
Finding quote_finding(LineCount line_number, int column, std::string_view field, const char* rest)
{
    Finding finding = finding_of(FindingKind::quote, line_number, column, field);
    if (field.size() > 1 && field.back() == '"')
        return finding;
    FieldSplitter after{rest};
    for (std::string_view next = next_field(after); !next.empty(); next = next_field(after)) {
        ++finding.count;
        if (next.back() == '"')
            break;
    }
    return finding;
}

// Returns false where a run stops at this line.
bool check_data_line(DataCheck& check, const char* line, LineCount line_number, int names)
{
    const int sort_column = check.header->sort_column - 1;
    const int columns = stored_columns(*check.header);
    // Its length is needed seldom.
    const auto whole = [line] { return std::string_view{line, std::strlen(line)}; };
    // Made a comment, a names line is gone with all it does to the table;
    // else a cause may put the fields after it in other columns.
    bool moved = names > 0;
    if (moved) {
        tell(check, finding_of(FindingKind::column_names, line_number, names, whole()));
    } else if (is_end_word(line)) {
        // A run reads it as a row, which may not fit the cells: the word's
        // finding says so, for it is the cause.
        Finding finding = finding_of(FindingKind::end_word, line_number, 0, whole());
        FieldSplitter fields{line};
        for (int column = 0; finding.count == 0 && is_stored_column(check, column); ++column) {
            const std::string_view field = next_field(fields);
            if (field.empty())
                break;
            if (field.size() > LONGEST_FIELD) {
                finding.column = column + 1;
                finding.count = static_cast<int>(field.size());
            }
        }
        tell(check, finding);
        return finding.count == 0;
    }
    // Counted no further than it matters: every line is checked.
    const bool short_line = count_fields(line, columns) < columns;
    FieldSplitter fields{line};
    int extra = 0;
    int column = 0;
    // Most lines end with their last field, which needs no search after it.
    for (; *fields.rest != '\0'; ++column) {
        const char* const before = fields.rest;
        const std::string_view field = next_field(fields);
        if (field.empty())
            break;
        const bool stored = is_stored_column(check, column);
        if (!moved && stored && short_line && has_blank_gap(field)) {
            tell(check, finding_of(FindingKind::blank_separated, line_number, column + 1, field));
            moved = true;
        }
        // Separators with no field between them count as one, and those
        // at the line's start as none: the field lands to the left of
        // where it was meant. A run of tabs may only line the fields up.
        // Only a column the table has can be where it was meant.
        const int skipped = static_cast<int>(field.data() - before) - (column > 0 ? 1 : 0);
        if (!moved && stored && skipped > 0 && column + 1 + skipped <= columns
            && (short_line || !tabs_only(before, field.data()))) {
            Finding finding = finding_of(FindingKind::empty_field, line_number, column + 1, field);
            finding.count = column + 1 + skipped;
            tell(check, finding);
            moved = true;
        }
        if (field[0] == '"' && !moved) {
            const Finding finding = quote_finding(line_number, column + 1, field, fields.rest);
            tell(check, finding);
            moved = finding.count > 0;
        }
        if (!stored) {
            ++extra;
            continue;
        }
        if (field.size() > LONGEST_FIELD) {
            Finding finding = finding_of(FindingKind::long_field, line_number, column + 1, field);
            finding.count = static_cast<int>(field.size());
            finding.letters = utf8_letters(field);
            tell(check, finding);
            return false;
        }
        if (moved || !is_numeric_column(check, column))
            continue;
        const int length = number_length(field);
        const std::string_view after{field.data() + length, field.size() - static_cast<std::size_t>(length)};
        Finding finding = finding_of(FindingKind::not_a_number, line_number, column + 1, field);
        finding.number_length = length;
        if (length == 0) {
            // A sign or a word before the number, as in $12.99.
            for (std::size_t at = 1; at < field.size() && finding.number_length == 0; ++at) {
                if (is_digit(field[at])) {
                    finding.number_at = static_cast<int>(at) - (field[at - 1] == '.' || field[at - 1] == '-' ? 1 : 0);
                    const auto number_at = static_cast<std::size_t>(finding.number_at);
                    finding.number_length = number_length({field.data() + number_at, field.size() - number_at});
                }
            }
            tell(check, finding);
        } else if (has_digit(after)) {
            finding.kind = FindingKind::number_cut;
            tell(check, finding);
        } else if (after.empty() && fields.rest[0] == ',' && is_digit(fields.rest[1])
            && comma_may_be_in_number(check, line)) {
            finding.kind = FindingKind::comma_in_number;
            finding.length = static_cast<int>(std::strcspn(fields.rest + 1, FIELD_SEPARATORS)) + length + 1;
            tell(check, finding);
            moved = true;
        }
    }
    if (moved)
        return true;
    if (sort_column >= column && sort_column < columns && is_numeric_column(check, sort_column))
        tell(check, finding_of(FindingKind::empty_sort_cell, line_number, sort_column + 1, {}));
    if (extra > 0) {
        Finding finding = finding_of(FindingKind::extra_fields, line_number, columns, {});
        finding.count = extra;
        tell(check, finding);
    }
    return true;
}

// Whether the file is plain text, which the rest of the check can read;
// else its only finding is told.
bool is_text(DataCheck& check)
{
    check.form_known = true;
    const DataForm form = check.header->form;
    if (form == DataForm::text)
        return true;
    tell(check, finding_of(form == DataForm::empty ? FindingKind::empty_file : FindingKind::utf16, 1, 0, {}));
    check.stopped = true;
    return false;
}

// Checks the first data line, which waited for the next one, `second`
// (nullptr where none came), to tell whether it names the columns. Returns
// false where a run stops at it.
bool check_first_line(DataCheck& check, const char* second)
{
    check.first_waiting = false;
    const int names = second != nullptr ? named_column(check, check.first, second) : 0;
    if (check_data_line(check, check.first, check.first_line, names))
        return true;
    check.stopped = true;
    return false;
}

}  // namespace

void start_check(DataCheck& check, const ColumnTable& header, FindingSink sink, void* context)
{
    check = DataCheck{};
    check.header = &header;
    check.sink = sink;
    check.context = context;
    check.state = HeaderState::reading_count;
}

void check_piece(DataCheck& check, const PieceSeen& seen)
{
    if (check.stopped)
        return;
    if (!check.form_known && !is_text(check))
        return;
    // Once the data is reached, the header's values are all read.
    if (!check.header_known) {
        check.header_fails = check.header_fails || header_fails(check);
        check.header_known = check.state == HeaderState::reading_data;
    }
    const char* const piece = seen.text;
    const LineCount piece_line = seen.line;
    const bool continuation = check.continued;
    const bool goes_on = seen.end == PieceEnd::in_line && seen.length == LINE_PIECE;
    check.continued = goes_on;
    // The reader's, whose start marker is the check's: one search a piece.
    const PieceRole role = seen.role;
    if (role == PieceRole::item && check.state == HeaderState::reading_data && check.rows == MAX_ROWS) {
        check.stopped = true;
        return;
    }

    if (!continuation) {
        check.nul_told = false;
        check.long_line_told = false;
    }
    const bool nul = seen.nul && check.started && !check.nul_told;
    const bool long_line = continuation && check.started && piece[0] != '\0' && !check.long_line_told;
    // The first data line waits for the next one, but nothing is said of
    // a later line before it.
    if (check.first_waiting && (role != PieceRole::comment || nul || long_line)
        && !check_first_line(check, role == PieceRole::item ? piece : nullptr))
        return;
    // A NUL ends what a run takes of its piece, not of its line: the rest
    // of a longer line is a line of its own, which the long-line finding
    // tells.
    if (nul) {
        Finding finding = finding_of(FindingKind::nul_byte, piece_line, 0, {});
        finding.count = goes_on ? 1 : 0;
        tell(check, finding);
        check.nul_told = true;
    }
    if (long_line) {
        tell(check, finding_of(FindingKind::long_line, piece_line, 0, {}));
        check.long_line_told = true;
    }
    // A line's findings need its length seldom.
    const auto text = [piece] { return std::string_view{piece, std::strlen(piece)}; };
    // The markers count anywhere in a line, which loses a data line that
    // holds more than the marker.
    const bool in_data = check.state == HeaderState::reading_data;
    switch (role) {
    case PieceRole::start_marker:
        if (check.started && in_data && std::strcmp(piece, START_MARKER) != 0)
            tell(check, finding_of(FindingKind::start_marker_inside, piece_line, 0, text()));
        check.started = true;
        return;
    case PieceRole::before_start:
    case PieceRole::comment:
        return;
    case PieceRole::end_marker:
        if (in_data && std::strcmp(piece, END_MARKER) != 0)
            tell(check, finding_of(FindingKind::end_marker_inside, piece_line, 0, text()));
        check.stopped = true;
        return;
    case PieceRole::item:
        break;
    }
    switch (check.state) {
    case HeaderState::reading_count:
        check.state = HeaderState::reading_kinds;
        break;
    case HeaderState::reading_kinds:
        if (piece[0] == 'A' || begins_with_one_of(piece, ALPHABETIC_WORDS))
            tell(check, finding_of(FindingKind::kind_word, piece_line, check.kind_index + 1, text()));
        if (check.kind_index < INT16_MAX)
            ++check.kind_index;
        if (check.kind_index == check.header->column_count)
            check.state = HeaderState::reading_sort_column;
        break;
    case HeaderState::reading_sort_column:
        check.state = HeaderState::reading_direction;
        break;
    case HeaderState::reading_direction:
        if (piece[0] == 'I' || begins_with_one_of(piece, INCREASING_WORDS))
            tell(check, finding_of(FindingKind::direction_word, piece_line, 0, text()));
        check.state = HeaderState::reading_data;
        break;
    case HeaderState::reading_data:
        ++check.rows;
        if (check.rows == 1) {
            std::memcpy(check.first, piece, text().size() + 1);
            check.first_line = piece_line;
            check.first_waiting = true;
            return;
        }
        if (!check_data_line(check, piece, piece_line, 0))
            check.stopped = true;
        break;
    }
}

void finish_check(DataCheck& check)
{
    // A file of which no piece was read is known by its form alone.
    if (!check.stopped && (check.form_known || is_text(check)) && check.first_waiting)
        check_first_line(check, nullptr);
    check.stopped = true;
}
