// DOS's standard error is handle 2, the console, which COMMAND.COM's `>`
// does not redirect: a reason reaches the user's screen and leaves standard
// output as it is.
#include "console/reason.hpp"

#include <cstdarg>
#include <cstdio>

#include "console/code_text.hpp"
#include "console/fold.hpp"
#include "dos/format.hpp"
#include "dos/handles.hpp"

namespace {

constexpr int STANDARD_ERROR_HANDLE = 2;
// Room for the longest reason the program tells on DOS.
constexpr int REASON_SIZE = 256;
CODE_TEXT constexpr char PREFIX[] = "zephrin: ";
constexpr int PREFIX_LENGTH = sizeof PREFIX - 1;

struct Reason {
    char text[REASON_SIZE];
    int length;
};

void put_in(void* context, char c)
{
    Reason& reason = *static_cast<Reason*>(context);
    if (reason.length < REASON_SIZE)
        reason.text[reason.length++] = c;
}

void write_out(const char* text, int length)
{
    dos::write_handle(STANDARD_ERROR_HANDLE, text, static_cast<unsigned>(length));
}

void tell(const char* format, std::va_list arguments)
{
    // What standard output holds goes first: both may be the one screen.
    std::fflush(stdout);
    char copy[CODE_FORMAT_SIZE];
    Reason reason;
    reason.length = 0;
    dos::format_text({put_in, &reason}, copy_code_text(copy, format, CODE_FORMAT_SIZE), arguments);
    // A folded reason goes on indented under its text, as on the other
    // systems.
    char prefix[PREFIX_LENGTH + 1];
    copy_code_text(prefix, PREFIX, sizeof prefix);
    int at = 0;
    do {
        const Fold fold = fold_line(reason.text + at, reason.length - at, SCREEN_COLUMNS - PREFIX_LENGTH);
        write_out(prefix, PREFIX_LENGTH);
        if (at == 0) {
            for (char& c : prefix)
                c = c == '\0' ? c : ' ';
        }
        write_out(reason.text + at, fold.shown);
        write_out("\r\n", 2);
        at += fold.next;
    } while (at < reason.length);
}

}  // namespace

void tell_reason(const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list arguments;
    va_start(arguments, format);
    tell(format, arguments);
    va_end(arguments);
}

// DOS has no words of its own for an errno value.
void tell_system_reason(int, const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list arguments;
    va_start(arguments, format);
    tell(format, arguments);
    va_end(arguments);
}

void tell_mistake(const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list arguments;
    va_start(arguments, format);
    tell(format, arguments);
    va_end(arguments);
}
