#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "table/column_table.hpp"

inline constexpr const char* DATA_FILE_NAME = "ZEPHRIN.DAT";
// The file is read in pieces of at most this many characters, line end
// included; each piece of a longer line is handled as a line of its own.
inline constexpr int LINE_PIECE = 80;
inline constexpr const char* FIELD_SEPARATORS = ",\t;";
// A line that holds the start marker is no header or data line; once it has
// been seen, one that holds the end marker ends the data.
inline constexpr const char* START_MARKER = "STARTOFDATA";
inline constexpr const char* END_MARKER = "ENDOFDATA";
inline constexpr char END_OF_TEXT = 0x1A;  // Ctrl-Z, as DOS editors end a text
// Whether `c`, as getc gives it, is a byte that a reader only stores: none
// that ends the text or a line, nor a NUL. Most bytes are.
inline bool is_plain_byte(int c) { return c > '\r' && c != END_OF_TEXT; }
inline constexpr int LONGEST_FIELD = CELL_SIZE - 1;

enum class ReadResult { ok = 0, not_opened = 1 };

// Where the reader stands in the header; it only moves forward.
enum class HeaderState { reading_count, reading_kinds, reading_sort_column, reading_direction, reading_data };

enum class ReadStop {
    end_of_data,  // the end marker, the end of the text or a Ctrl-Z
    table_full,  // a data line arrived with MAX_ROWS rows stored
    read_error,
    long_field,  // a field too long for its cell, on line `line`
};

struct ReadOutcome {
    ReadStop stop;
    LineCount line;  // counted from 1; meaningful for long_field
};

// Enough of a file's start to tell UTF-16 text by its shape.
inline constexpr int FIRST_BYTES = 8;

// The data file as DOS text mode delivers it: a CR LF pair is one line end,
// and a Ctrl-Z ends the text as the end of the file does.
struct TextReader {
    std::FILE* file;
    // Bytes read but not yet taken, from ahead_next to ahead_count: the
    // file's first FIRST_BYTES (or all it has), which tell its form, and
    // later the one after a lone CR.
    unsigned char ahead[FIRST_BYTES];
    int ahead_next;
    int ahead_count;
    bool ended;
#if __STDC_HOSTED__
    // The hosted builds take the file from the C library a block at a
    // time, and look at many of its bytes at once where the machine can:
    // a call for every byte cost more than the rest of the reading. DOS
    // has no room for the block, and one call reaches its library's buffer.
    int next;
    int filled;
    // The block, and room for a look of 32 bytes past its end.
    unsigned char block[4096 + 32];
#endif
};

// Starts reading `file` into `text` from where it stands, its start.
void start_reading(TextReader& text, std::FILE* file);

enum class PieceEnd { in_line, line_end, end_of_text, read_error };

// Reads the rest of the current line, its line end included, but at most
// LINE_PIECE characters, into `piece` as a zero-terminated text, with its
// `length`: a NUL byte read from the file, which sets `nul`, ends that text
// early, as it would for any C string. At the end of the text or after a
// read error the piece is empty.
PieceEnd read_piece(TextReader& text, char (&piece)[LINE_PIECE + 1], int& length, bool& nul);

// What a trimmed piece is to the reading of the data (role_of, below).
enum class PieceRole { start_marker, before_start, end_marker, comment, item };

// One piece as a reader met it: the piece once trimmed, and its length
// before, whether it held a NUL byte, where it ended (in_line or line_end),
// the line it belongs to, counted from 1, and its role as the reader takes
// it, which is role_of's for the piece and whether the start marker came.
struct PieceSeen {
    const char* text;
    int length;
    bool nul;
    PieceEnd end;
    LineCount line;
    PieceRole role;
};

// Called with every piece read_table reads, before the table is filled from
// it, so that another look at the file takes the same pieces: a file may be
// a pipe, which gives its bytes once.
using PieceWatcher = void (*)(void* context, const PieceSeen& piece);

// Opens the data file in the current directory for reading, through
// open_run_file. Returns nullptr when it cannot be opened, a directory
// counting as that, with the errno value of the failure in `error`.
std::FILE* open_data_file(int& error);

// Fills `table` from the data file in the current directory. Returns
// not_opened, after its message and the tone, when the file cannot be opened
// (a directory counts as that). A file that cannot be read to its end, that
// holds more than MAX_ROWS data lines or a field too long for a cell ends
// the run here, through end_run with status 1, after its message and tone.
// Each piece read goes to `watcher`, when there is one.
ReadResult read_data_file(ColumnTable& table, PieceWatcher watcher = nullptr, void* context = nullptr);

// Reads `stream` into `table` as read_data_file does, but shows nothing and
// ends nothing: it reports why it stopped. The table's form is known before
// the first piece goes to `watcher`. Whatever the stream holds,
// nothing is stored outside `table`, and memory use does not grow with it.
ReadOutcome read_table(std::FILE* stream, ColumnTable& table, PieceWatcher watcher = nullptr, void* context = nullptr);

// What a trimmed piece is to the reading of the data, once the start marker
// has been met (`started`) or while it has not: the markers are looked for
// first, empty lines and those beginning with ; are comments after it.
PieceRole role_of(const char* piece, bool started);

// Removes white space from the end of `text`, then from its start, in place.
void trim_line(char* text);

// Splits a line into fields at FIELD_SEPARATORS. Separators before the first
// field are skipped and a run of them counts as one, so no field is empty.
struct FieldSplitter {
    const char* rest;
};

// The next field of the line, or an empty view when there is none.
std::string_view next_field(FieldSplitter& splitter);
