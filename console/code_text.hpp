#pragma once
// Texts that only some runs show: the help, the version, the words of a
// check. On DOS the data segment has no room left for them beside the table,
// the decimal tables and the stack, so there they are kept in the code's
// segment, which has room; CODE_TEXT marks their definitions, and they are
// read only through the functions below, never as plain strings.
#ifdef ZEPHRIN_TEXTS_IN_CODE
#define CODE_TEXT [[gnu::section(".code_texts")]]
#else
#define CODE_TEXT
#endif

#include <cstdarg>

// The longest format, terminator included, that show_code_format and the
// functions built on it take.
inline constexpr int CODE_FORMAT_SIZE = 128;

// Copies the CODE_TEXT `text` into `copy`, at most `size` bytes with the
// terminator, and returns `copy`.
char* copy_code_text(char* copy, const char* text, int size);

// Writes the CODE_TEXT `text` to standard output as it is.
void show_code_text(const char* text);

// The widest line fold_shown_lines leaves: one column short of the screen,
// since a DOS console moves to the next row after the last column, and the
// line end would then leave an empty row.
inline constexpr int FOLDED_COLUMNS = 79;

// From here on, folds the lines that the functions below show at a blank to
// FOLDED_COLUMNS, holding the line being shown in `line`, which must last
// until the run ends and each line has ended. Only DOS folds, for the
// check's lines: its screen cuts a long line mid-word. Elsewhere the lines
// go on as they are.
void fold_shown_lines(char (&line)[FOLDED_COLUMNS]);

// printf and vprintf to standard output with a CODE_TEXT format.
[[gnu::format(printf, 1, 2)]] void show_code_format(const char* format, ...);
void vshow_code_format(const char* format, std::va_list arguments);
