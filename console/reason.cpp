#include "console/reason.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

void tell(const char* format, std::va_list arguments, const char* system_words)
{
    // Whatever standard output holds back goes first, so that a reason
    // never reaches a shared terminal before the message it explains.
    std::fflush(stdout);
    std::fputs("zephrin: ", stderr);
    std::vfprintf(stderr, format, arguments);
    if (system_words != nullptr) {
        std::fputs(": ", stderr);
        std::fputs(system_words, stderr);
    }
    std::fputc('\n', stderr);
}

}  // namespace

void tell_reason(const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list arguments;
    va_start(arguments, format);
    tell(format, arguments, nullptr);
    va_end(arguments);
}

void tell_system_reason(int error, const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    // Taken first: the calls below may set errno themselves.
    const char* words = std::strerror(error);
    std::va_list arguments;
    va_start(arguments, format);
    tell(format, arguments, words);
    va_end(arguments);
}

void tell_mistake(const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list arguments;
    va_start(arguments, format);
    tell(format, arguments, nullptr);
    va_end(arguments);
}
