#include "console/console.hpp"

#include "console/code_text.hpp"

#include <cstdarg>
#include <cstdio>

// printf-style rather than a parameter pack, so that the compiler checks
// each message's arguments against its format.
void show_failure(const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list arguments;
    va_start(arguments, format);
    vshow_code_format(format, arguments);
    va_end(arguments);
    // The tone marks a message the user can already read.
    std::fflush(stdout);
    sound_alarm();
}
