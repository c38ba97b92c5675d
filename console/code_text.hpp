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

// printf and vprintf to standard output with a CODE_TEXT format.
[[gnu::format(printf, 1, 2)]] void show_code_format(const char* format, ...);
void vshow_code_format(const char* format, std::va_list arguments);
