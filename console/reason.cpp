#include "console/reason.hpp"

#include <cstdarg>
#include <cstdio>

void tell_reason(const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    // Whatever standard output holds back goes first, so that a reason
    // never reaches a shared terminal before the message it explains.
    std::fflush(stdout);
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("zephrin: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
}
