/*
 * Runs dos::format_text on a table of formats and compares both the characters it emits and the
 * count it returns with what is wanted. The variadic helper passes on its arguments as a va_list,
 * with a callback that collects the output one character at a time.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <string>

#include "dos/format.hpp"

namespace {

// The context must point to a std::string, as the cast back from void* is unchecked.
void append(void* context, char c) { static_cast<std::string*>(context)->push_back(c); }

struct Formatted {
    std::string text;
    int count;
};

Formatted format(const char* format, ...)
{
    Formatted out{{}, 0};
    std::va_list arguments;
    va_start(arguments, format);
    out.count = dos::format_text({append, &out.text}, format, arguments);
    va_end(arguments);
    return out;
}

}  // namespace

TEST(FormatText, WritesTheProgramsConversions)
{
    struct Case {
        Formatted got;
        const char* wanted;
        const char* catches;
    };
    // Every format call runs while this array is built, before the first check. The case for
    // LONG_MIN picks its text by the width of long on the host. In the one for %x, the unknown
    // conversion is copied as it stands and the 3 is left for %d.
    const Case cases[] = {
        {format("Number of data lines read = %d\n", 5), "Number of data lines read = 5\n", "text around a number"},
        {format("%d", 0), "0", "no digit for zero"},
        {format("%d", -42), "-42", "a lost minus sign"},
        {format("%d", -1), "-1", "-1 taken as unsigned, the largest value of its width"},
        {format("%d", INT_MIN), "-2147483648", "negating the most negative int"},
        {format("%d", INT_MAX), "2147483647", "a digit lost at the top"},
        {format("%ld", LONG_MIN), LONG_MIN == INT_MIN ? "-2147483648" : "-9223372036854775808",
            "reading a long as an int"},
        {format("%lld", LLONG_MIN), "-9223372036854775808", "reading a long long as a long"},
        {format("%s:%lld: %d", "F", 2147483650LL, 3), "F:2147483650: 3",
            "the next argument taken from the wrong place"},
        {format("Line %ld of data file has a field longer than %d characters", 7L, 29),
            "Line 7 of data file has a field longer than 29 characters", "arguments taken out of order"},
        {format("FAILED TO OPEN DATA FILE: %s\n", "ZEPHRIN.DAT"), "FAILED TO OPEN DATA FILE: ZEPHRIN.DAT\n",
            "a text argument"},
        {format("%s%s", "", "b"), "b", "an empty text"},
        {format("100%%"), "100%", "a percent sign written twice or not at all"},
        {format("%x %d", 3), "%x 3", "an unknown conversion consuming an argument"},
        {format("ends with %"), "ends with %", "reading past a trailing percent sign"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.text, c.wanted) << c.catches;
        // The count is of characters written, not of those in the format: "100%%" must give 4, not
        // 5.
        EXPECT_EQ(c.got.count, static_cast<int>(c.got.text.size())) << c.catches;
    }
}
