#include "console/console.hpp"

#include <cstdarg>
#include <cstdio>

void show_failure(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    // The tone marks a message the user can already read.
    std::fflush(stdout);
    sound_alarm();
}
