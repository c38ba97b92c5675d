#pragma once
#include <cstdio>

// The run holds at most a few files at a time; these are opened through
// open_run_file so that end_run can close whatever is still open.
inline constexpr int MAX_RUN_FILES = 2;

// Opens `name` with fopen `mode`, and remembers it for end_run. Returns
// nullptr when it cannot be opened, or when MAX_RUN_FILES are open already.
std::FILE* open_run_file(const char* name, const char* mode);

// Closes a file from open_run_file before the run ends. Returns false when
// closing reported an error (data that could not be written).
bool close_run_file(std::FILE* file);

// Closes every file still open through open_run_file, flushes standard
// output and ends the process with `status` (0 or 1).
[[noreturn]] void end_run(int status);

// Sets what a run that fails says last: end_run calls `tell`, when it is
// set, before it ends a run with a status other than 0. nullptr unsets it.
void set_last_words(void (*tell)());

// The next byte of a file from open_run_file, as std::getc gives it. The
// program has one thread, so where the C library has a getc that takes no
// lock it is used: taking the stream's lock cost more than the byte itself.
inline int read_byte(std::FILE* file)
{
#if __STDC_HOSTED__ && !defined(_WIN32)
    return getc_unlocked(file);
#else
    return std::getc(file);
#endif
}
