/*
 * Passes each text straight to the C library, since here a CODE_TEXT reads as an ordinary string.
 */
#include "console/code_text.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

char* copy_code_text(char* copy, const char* text, int size)
{
    std::strncpy(copy, text, static_cast<std::size_t>(size) - 1);
    // strncpy adds no terminator when the text fills the room; `size` must be at least 1.
    copy[size - 1] = '\0';
    return copy;
}

void fold_shown_lines(char (&)[FOLDED_COLUMNS]) { }

void show_code_text(const char* text) { std::fputs(text, stdout); }

void show_code_format(const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list arguments;
    va_start(arguments, format);
    vshow_code_format(format, arguments);
    va_end(arguments);
}

void vshow_code_format(const char* format, std::va_list arguments) { std::vprintf(format, arguments); }
