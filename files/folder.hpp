#pragma once
// What the program asks of the current folder beyond opening its files.
#include <cstdio>

// Looks in the current folder for a file whose name is `name` in another
// case, such as zephrin.dat for ZEPHRIN.DAT, and copies its name into
// `found` (at most `size` bytes with the terminator). Returns false when
// there is none, or where the system does not tell names apart by case.
bool find_name_in_other_case(const char* name, char* found, int size);

// Whether `file`, just opened for reading, is a directory. Some systems
// open one as if it were a file; only a file holds data.
bool is_directory(std::FILE* file);
