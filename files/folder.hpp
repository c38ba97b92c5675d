#pragma once
// What the program asks of the current folder beyond opening its files.
#include <cstdio>

// Calls `visit` with each name in the current folder and `context`, until it
// returns false. Returns false where the folder cannot be listed.
bool visit_folder_names(bool (*visit)(const char* name, void* context), void* context);

// Copies the path of the current folder into `path` (at most `size` bytes
// with the terminator). Returns false where it cannot be told.
bool current_folder(char* path, int size);

// Whether `name` is a plain file that the program could be pointed at.
bool names_a_file(const char* name);

// Writes into `command` (at most `size` bytes with the terminator) what a
// user of this system types to copy the file `from` to `to`, each quoted as
// the shell needs it. Returns false where no such line can be given: a name
// with control characters, or one too long.
bool copy_command(const char* from, const char* to, char* command, int size);

// Whether `file`, just opened for reading, is a directory. Some systems
// open one as if it were a file; only a file holds data.
bool is_directory(std::FILE* file);
