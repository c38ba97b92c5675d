#pragma once
// The part of printf the program uses: %d, %ld, %lld, %s and %%.
#include <cstdarg>

namespace dos {

// Where formatted text goes, one character at a time.
struct FormatSink {
    void (*put)(void* context, char c);
    void* context;
};

// Writes `format` to `sink` with each conversion replaced by the next of
// `arguments`, and returns the number of characters written. A null %s
// argument writes "(null)"; any other conversion is written as it stands,
// consuming no argument.
int format_text(FormatSink sink, const char* format, std::va_list arguments);

}  // namespace dos
