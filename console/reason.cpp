#include "console/reason.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "console/fold.hpp"

namespace {

// Room for the longest reason, a path of the folder included.
constexpr int REASON_SIZE = 640;
constexpr char PREFIX[] = "zephrin: ";
constexpr char INDENT[] = "         ";
static_assert(sizeof INDENT == sizeof PREFIX);
constexpr int ROOM = SCREEN_COLUMNS - static_cast<int>(sizeof PREFIX - 1);

void tell(const char* format, std::va_list arguments, const char* system_words)
{
    // Whatever standard output holds back goes first, so that a reason
    // never reaches a shared terminal before the message it explains.
    std::fflush(stdout);
    char text[REASON_SIZE];
    const int formatted = std::vsnprintf(text, sizeof text, format, arguments);
    if (formatted < 0)
        text[0] = '\0';
    if (system_words != nullptr) {
        const std::size_t used = std::strlen(text);
        std::snprintf(text + used, sizeof text - used, ": %s", system_words);
    }
    // A folded reason goes on in lines indented under its text: each
    // "zephrin: " begins a reason, and a reader or the page can join the
    // lines of one again.
    const int length = static_cast<int>(std::strlen(text));
    int at = 0;
    do {
        const Fold fold = fold_line(text + at, length - at, ROOM);
        std::fputs(at == 0 ? PREFIX : INDENT, stderr);
        std::fwrite(text + at, 1, static_cast<std::size_t>(fold.shown), stderr);
        std::fputc('\n', stderr);
        at += fold.next;
    } while (at < length);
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
