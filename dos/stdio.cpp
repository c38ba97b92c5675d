// The C library's stream functions under their own names, for the product
// objects, which were compiled against the host's <cstdio>. That header's
// FILE is only ever handled by pointer there, so these take the runtime's
// own record in its place.
#include <cstdarg>

#include "dos/format.hpp"
#include "dos/text_file.hpp"

using dos::TextFile;

namespace {

constexpr int C_EOF = -1;

void put_to_file(void* context, char c) { dos::write_char(c, *static_cast<TextFile*>(context)); }

int print_to(TextFile& file, const char* format, std::va_list arguments)
{
    const int written = dos::format_text({put_to_file, &file}, format, arguments);
    return file.error ? -1 : written;
}

unsigned length_of(const char* text)
{
    unsigned length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

}  // namespace

extern "C" {

TextFile* stdout = &dos::standard_output;

TextFile* fopen(const char* name, const char* mode) { return dos::open_file(name, mode); }

int fclose(TextFile* file) { return dos::close_file(*file) ? 0 : C_EOF; }

int fflush(TextFile* file) { return dos::flush_file(*file) ? 0 : C_EOF; }

int ferror(TextFile* file) { return file->error ? 1 : 0; }

// A byte that waits in the buffer is taken here: the reader asks for the
// data file a byte at a time.
int getc(TextFile* file)
{
    if (file->pushed_back == dos::END_OF_FILE && !file->writing && file->next < file->filled)
        return static_cast<unsigned char>(file->buffer[file->next++]);
    return dos::read_char(*file);
}

int ungetc(int c, TextFile* file) { return dos::unread_char(c, *file); }

int fputc(int c, TextFile* file) { return dos::write_char(c, *file); }

int fputs(const char* text, TextFile* file)
{
    dos::write_text(*file, text, length_of(text));
    return file->error ? C_EOF : 0;
}

int vprintf(const char* format, std::va_list arguments) { return print_to(dos::standard_output, format, arguments); }

int printf(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const int written = print_to(dos::standard_output, format, arguments);
    va_end(arguments);
    return written;
}

int fprintf(TextFile* file, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const int written = print_to(*file, format, arguments);
    va_end(arguments);
    return written;
}

}  // extern "C"
