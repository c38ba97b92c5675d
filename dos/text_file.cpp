/*
 * Buffers reads and writes over DOS handles, each record holding its own buffer. A record goes one
 * way, fixed when it is opened: writers fill the buffer and write_out empties it, while read_char
 * refills it once next has caught up with filled. An error stays set in the record, so a later
 * flush_file or close_file still reports an early failed write. Standard output needs
 * dos_open_standard_output first, since the write functions ignore a record whose writing flag is
 * false.
 */
#include "dos/text_file.hpp"

#include "dos/handles.hpp"

namespace dos {

namespace {

    TextFile files[MAX_FILES];

    bool write_out(TextFile& file)
    {
        if (file.filled == 0)
            return !file.error;
        const int written = write_handle(file.handle, file.buffer, file.filled);
        // A short count is how DOS says that the disk is full.
        if (written < 0 || static_cast<unsigned>(written) != file.filled)
            file.error = true;
        // Emptied after a failure too: put_byte stores a byte right after this call, and a buffer
        // left full would be overrun.
        file.filled = 0;
        return !file.error;
    }

    void put_byte(TextFile& file, char c)
    {
        if (file.filled == FILE_BUFFER_SIZE)
            write_out(file);
        file.buffer[file.filled++] = c;
    }

}  // namespace

// Zero to start with, so that its buffer takes no room in ZEPHRIN.COM, whose
// code and data share 64 KB; start.S opens it before main runs.
TextFile standard_output;

}  // namespace dos

void dos_open_standard_output()
{
    using namespace dos;
    standard_output.handle = STANDARD_OUTPUT_HANDLE;
    standard_output.in_use = true;
    standard_output.writing = true;
    // Left at zero, this would count as a pushed-back NUL byte.
    standard_output.pushed_back = END_OF_FILE;
}

namespace dos {

TextFile* open_file(const char* name, const char* mode)
{
    // The tests stop at the first mismatch, so an empty or one-letter mode is not read past its
    // terminator.
    const bool exclusive = mode[0] == 'w' && mode[1] == 'x' && mode[2] == '\0';
    const bool writing = exclusive || (mode[0] == 'w' && mode[1] == '\0');
    if (!writing && !(mode[0] == 'r' && mode[1] == '\0'))
        return nullptr;
    for (TextFile& file : files) {
        if (file.in_use)
            continue;
        // A free record is found first, so with none left DOS is not asked to open or create
        // anything.
        const int handle = exclusive ? create_new_handle(name) : writing ? create_handle(name) : open_handle(name);
        if (handle < 0)
            return nullptr;
        file = TextFile{handle, true, writing, false, false, END_OF_FILE, 0, 0, {}};
        return &file;
    }
    return nullptr;
}

int read_char(TextFile& file)
{
    if (file.pushed_back != END_OF_FILE) {
        const int c = file.pushed_back;
        file.pushed_back = END_OF_FILE;
        return c;
    }
    if (file.writing || file.error || file.at_end)
        return END_OF_FILE;
    if (file.next == file.filled) {
        const int count = read_handle(file.handle, file.buffer, FILE_BUFFER_SIZE);
        if (count <= 0) {
            if (count < 0)
                file.error = true;
            else
                file.at_end = true;
            return END_OF_FILE;
        }
        file.filled = static_cast<unsigned>(count);
        file.next = 0;
    }
    // Unsigned, so that byte 0xFF comes back as 255 and not as END_OF_FILE.
    return static_cast<unsigned char>(file.buffer[file.next++]);
}

int unread_char(int c, TextFile& file)
{
    if (c == END_OF_FILE || file.pushed_back != END_OF_FILE)
        return END_OF_FILE;
    file.pushed_back = static_cast<unsigned char>(c);
    // Once the character is taken back, read_char asks DOS again.
    file.at_end = false;
    return file.pushed_back;
}

int write_char(int c, TextFile& file)
{
    if (!file.writing)
        return END_OF_FILE;
    const char byte = static_cast<char>(c);
    if (byte == '\n')
        put_byte(file, '\r');
    put_byte(file, byte);
    return file.error ? END_OF_FILE : static_cast<unsigned char>(byte);
}

void write_text(TextFile& file, const char* text, unsigned length)
{
    if (!file.writing)
        return;
    // The buffer is filled in runs up to its end or the next line end, not
    // through a call for every character: a report is mostly such runs.
    unsigned filled = file.filled;
    for (unsigned i = 0; i < length;) {
        if (text[i] == '\n') {
            // put_byte and write_out work on the record's own count, so the local one is stored
            // before such a call and loaded again after it.
            file.filled = filled;
            put_byte(file, '\r');
            put_byte(file, '\n');
            filled = file.filled;
            ++i;
            continue;
        }
        if (filled == FILE_BUFFER_SIZE) {
            file.filled = filled;
            write_out(file);
            filled = file.filled;
        }
        file.buffer[filled++] = text[i++];
    }
    file.filled = filled;
}

bool flush_file(TextFile& file)
{
    if (!file.writing)
        return !file.error;
    return write_out(file);
}

bool close_file(TextFile& file)
{
    // Kept apart from the close, so that the handle is given back even when the flush failed.
    const bool flushed = flush_file(file);
    const bool closed = close_handle(file.handle);
    file.in_use = false;
    return flushed && closed;
}

void flush_all_files()
{
    flush_file(standard_output);
    for (TextFile& file : files) {
        if (file.in_use)
            flush_file(file);
    }
}

}  // namespace dos
