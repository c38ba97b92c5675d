#pragma once
// Buffered files over DOS handles, as the C library's streams would be: a
// file written in text mode, where each LF goes out as CR LF, or read raw,
// since the program's reader handles CR LF and Ctrl-Z itself.

namespace dos {

inline constexpr int END_OF_FILE = -1;
inline constexpr unsigned FILE_BUFFER_SIZE = 512;
// The program's data file, then its report: it opens the report only once
// it has closed the data file. A record more would take its room from the
// stack, which needs it.
inline constexpr int MAX_FILES = 1;

struct TextFile {
    int handle;
    bool in_use;
    bool writing;
    bool error;
    bool at_end;
    int pushed_back;  // END_OF_FILE when none
    unsigned filled;  // bytes in the buffer
    unsigned next;  // the next byte to read
    char buffer[FILE_BUFFER_SIZE];
};

// Standard output, open for writing once dos_open_standard_output (below)
// has run, which start.S calls before main.
extern TextFile standard_output;

// Opens `name` for reading ("r"), creates it for writing ("w"), or creates
// it for writing only if it does not exist yet ("wx"). Returns nullptr for
// any other mode, when DOS refuses, or when MAX_FILES are open.
TextFile* open_file(const char* name, const char* mode);

// Each returns what its C library counterpart does: the character, or
// END_OF_FILE at the end of the file and on an error.
int read_char(TextFile& file);
int unread_char(int c, TextFile& file);
int write_char(int c, TextFile& file);
// Writes `length` bytes of `text`, each LF as CR LF.
void write_text(TextFile& file, const char* text, unsigned length);

// Writes out what the buffer holds. Returns false when the file has met an
// error, now or before.
bool flush_file(TextFile& file);
// Flushes and closes `file`, and frees its record. Returns false when
// either failed.
bool close_file(TextFile& file);
// Flushes every file still open, for the end of the program.
void flush_all_files();

}  // namespace dos

// Opens dos::standard_output for writing.
extern "C" void dos_open_standard_output();
