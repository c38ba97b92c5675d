#pragma once

// Says why, on standard error, as one line that begins "zephrin: ". The
// messages on standard output stay the program's own; this is what the user
// reads beside them. DOS keeps its screen as it is: there it says nothing.
[[gnu::format(printf, 1, 2)]] void tell_reason(const char* format, ...);

// As tell_reason, with ": " and the system's words for `error` (an errno
// value) after the text.
[[gnu::format(printf, 2, 3)]] void tell_system_reason(int error, const char* format, ...);

// Says what was wrong with the command line, in one line that begins
// "zephrin: ": on standard error, or on DOS, which gives a program's
// messages no other way to the user, on standard output. `format` is a
// CODE_TEXT (console/code_text.hpp) of at most CODE_FORMAT_SIZE bytes.
[[gnu::format(printf, 1, 2)]] void tell_mistake(const char* format, ...);
