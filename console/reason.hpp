#pragma once

// Says why, on standard error, as one line that begins "zephrin: ". The
// messages on standard output stay the program's own; this is what the user
// reads beside them. DOS keeps its screen as it is: there it says nothing.
[[gnu::format(printf, 1, 2)]] void tell_reason(const char* format, ...);
