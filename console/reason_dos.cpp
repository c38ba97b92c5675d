#include "console/reason.hpp"

#include <cstdarg>
#include <cstdio>

#include "console/code_text.hpp"

// DOS has one screen, and its lines are the program's messages alone.
void tell_reason(const char*, ...) { }  // NOLINT(cert-dcl50-cpp)

void tell_system_reason(int, const char*, ...) { }  // NOLINT(cert-dcl50-cpp)

// A command line that cannot be followed must still be answered, and
// standard output is the one way there is.
void tell_mistake(const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    CODE_TEXT static constexpr char prefix[] = "zephrin: ";
    std::va_list arguments;
    va_start(arguments, format);
    show_code_text(prefix);
    vshow_code_format(format, arguments);
    std::fputc('\n', stdout);
    va_end(arguments);
}
