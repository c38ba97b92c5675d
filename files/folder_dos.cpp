// DOS finds a file by its name in any case, and refuses to open a directory
// as a file.
#include "files/folder.hpp"

bool find_name_in_other_case(const char*, char*, int) { return false; }

// Whatever opened is a file.
bool is_directory(std::FILE*) { return false; }
