// CODE_TEXT lies in the code's segment, which the compiler's pointers, all
// relative to the data segment, do not reach: each byte is read through CS.
#include "console/code_text.hpp"

#include <cstdarg>
#include <cstdio>

#include "dos/format.hpp"

namespace {

char code_byte(const char* at)
{
    char c;
    asm("movb %%cs:(%1), %0" : "=q"(c) : "r"(at));
    return c;
}

// The line being shown, where lines are folded, and how much of it is held.
char* held;
int held_length;

bool is_fold(int at, char next) { return held[at] == ' ' && next != '-'; }

void show_held(int length)
{
    while (length > 0 && held[length - 1] == ' ')
        --length;
    for (int i = 0; i < length; ++i)
        std::fputc(held[i], stdout);
    std::fputc('\n', stdout);
}

// Each character shown. A line is held until it ends or outgrows the
// screen; then it goes up to its last blank, and the rest starts the next.
// A word longer than the screen is cut where the screen would cut it.
void show(char c)
{
    if (held == nullptr) {
        std::fputc(c, stdout);
    } else if (c == '\n') {
        show_held(held_length);
        held_length = 0;
    } else if (held_length < FOLDED_COLUMNS) {
        held[held_length++] = c;
    } else if (c == ' ') {
        show_held(held_length);
        held_length = 0;
    } else {
        int fold = held_length - 1;
        while (fold > 0 && !is_fold(fold, fold + 1 < held_length ? held[fold + 1] : c))
            --fold;
        const int rest = fold > 0 ? fold + 1 : held_length;
        show_held(fold > 0 ? fold : held_length);
        held_length = 0;
        for (int i = rest; i < FOLDED_COLUMNS; ++i)
            held[held_length++] = held[i];
        held[held_length++] = c;
    }
}

void show_to(void*, char c) { show(c); }

}  // namespace

void fold_shown_lines(char (&line)[FOLDED_COLUMNS])
{
    held = line;
    held_length = 0;
}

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
        show(c);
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
    dos::format_text({show_to, nullptr}, copy_code_text(copy, format, CODE_FORMAT_SIZE), arguments);
}
