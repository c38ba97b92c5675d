#include "sorting/sort.hpp"

#include <cstddef>

namespace {

// Fold by hand, not with tolower(): tolower() depends on the locale and
// would fold bytes above 0x7F too. Bytes are taken as signed on purpose,
// whatever the signedness of char here: 0x80 and up order before every ASCII
// byte, as they always have in these reports.
int folded(char c)
{
    const int value = static_cast<signed char>(c);  // NOLINT(bugprone-signed-char-misuse,cert-str34-c)
    return value >= 'A' && value <= 'Z' ? value + ('a' - 'A') : value;
}

}  // namespace

int compare_text(const char* a, const char* b)
{
    // One pass: where either text ends, the shorter one orders first.
    std::size_t i = 0;
    for (; a[i] != '\0' && b[i] != '\0'; ++i) {
        const int difference = folded(a[i]) - folded(b[i]);
        if (difference != 0)
            return difference;
    }
    if (a[i] == b[i])
        return 0;
    return a[i] == '\0' ? -1 : 1;
}
