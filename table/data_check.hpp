#pragma once
// What in a data file may not read as its writer meant: the format's rules
// at work where they surprise, found without storing the file.
#include <cstdint>

#include "table/column_table.hpp"
#include "table/data_file.hpp"

enum class FindingKind : std::uint8_t {
    empty_file,
    utf16,
    nul_byte,  // `count`: 1 where the line goes on past the piece that holds it
    long_line,  // `count`: the line's length
    kind_word,  // `text`: the kind line
    direction_word,  // `text`: the direction line
    column_names,  // `column`: a numeric column whose name stands there
    // `text`: the line that looks like an end marker; `column` and `count`
    // bytes where a field of it is too long for its cell, else 0.
    end_word,
    start_marker_inside,  // `text`: a data line that holds the start marker
    end_marker_inside,  // `text`: a data line that holds the end marker
    // `text`: the field, `column`: its place, `count`: the fields after it
    // that a run makes of the quoted text.
    quote,
    extra_fields,  // `count`: how many
    not_a_number,  // `text`: the cell, `column`, and the number in it
    empty_sort_cell,  // `column`
    number_cut,  // `text`: the cell, `length` of its number, `column`
    comma_in_number,  // `text`: the number and what follows the comma
    long_field,  // `text`: the field, `count` bytes, `letters` if UTF-8
    // `text`: the field that follows separators with no field between
    // them, `column` where a run puts it, `count` where it was meant to go.
    empty_field,
    // `text`: a field whose values stand apart by blanks, `column` its
    // place, on a line with fewer fields than columns.
    blank_separated,
};

struct Finding {
    FindingKind kind;
    LineCount line;  // counted from 1, as an editor counts
    int column;  // from 1
    const char* text;  // not terminated: `length` bytes, valid in the call
    int length;
    int count;
    int letters;  // UTF-8 characters in `text`, 0 when it is not UTF-8
    // For number_cut and comma_in_number, and for not_a_number the number
    // that begins `number_at` bytes into the cell, if one does.
    int number_length;
    int number_at;
};

using FindingSink = void (*)(void* context, const Finding& finding);

// Checks the pieces of a data file as the reader hands them on (read_table's
// watcher), the header's values and the file's form taken from `header`, the
// table that reader fills: start_check, check_piece for every piece in
// order, then finish_check. Each finding goes to `sink`, in the order of the
// lines. The check stops where a run would: at the end marker, the end of
// the text, a 201st data line, or a field too long for its cell, which is
// its last finding. Once a header value that a run refuses has been read,
// only a field too long for its cell, which ends a run before the header
// is looked at, is told. A line has one finding a cause: where a cause puts
// the fields after it in other columns, what that does to them is its
// doing, and only a field too long for its cell is told beside it.
// Storage is fixed whatever the file holds.
struct DataCheck {
    const ColumnTable* header;
    FindingSink sink;
    void* context;
    bool form_known;  // the form of the file was looked at
    bool stopped;  // where a run stops, or at a form that is no plain text
    // The current line has had its NUL finding, its long-line finding.
    bool nul_told;
    bool long_line_told;
    bool started;  // the start marker was met
    bool header_fails;  // a header value that a run refuses was read
    bool header_known;  // so were all of them, header_fails being final
    bool continued;  // the last piece went on in the next
    HeaderState state;
    int kind_index;
    int rows;
    // The first data line waits for the second, which tells whether it
    // names the columns, or for the end of the data or a finding on a later
    // line, which it must precede.
    char first[LINE_PIECE + 1];
    LineCount first_line;
    bool first_waiting;
};

void start_check(DataCheck& check, const ColumnTable& header, FindingSink sink, void* context);
void check_piece(DataCheck& check, const PieceSeen& seen);
void finish_check(DataCheck& check);
