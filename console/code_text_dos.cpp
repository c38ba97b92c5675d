// CODE_TEXT lies in the code's segment, which the compiler's pointers, all
// relative to the data segment, do not reach: each byte is read through CS.
#include "console/code_text.hpp"

#include <cstdarg>
#include <cstdio>

namespace {

char code_byte(const char* at)
{
    char c;
    asm("movb %%cs:(%1), %0" : "=q"(c) : "r"(at));
    return c;
}

}  // namespace

char* copy_code_text(char* copy, const char* text, int size)
{
    int i = 0;
    for (; i < size - 1; ++i) {
        copy[i] = code_byte(text + i);
        if (copy[i] == '\0')
            return copy;
    }
    copy[i] = '\0';
    return copy;
}

void show_code_text(const char* text)
{
    for (char c = code_byte(text); c != '\0'; c = code_byte(++text))
        std::fputc(c, stdout);
}

void show_code_format(const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list arguments;
    va_start(arguments, format);
    vshow_code_format(format, arguments);
    va_end(arguments);
}

void vshow_code_format(const char* format, std::va_list arguments)
{
    char copy[CODE_FORMAT_SIZE];
    std::vprintf(copy_code_text(copy, format, CODE_FORMAT_SIZE), arguments);
}
