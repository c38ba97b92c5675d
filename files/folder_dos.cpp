// DOS finds a file by its name in any case and refuses to open a directory
// as a file; its screen has no room for what a listing would tell.
#include "files/folder.hpp"

bool visit_folder_names(bool (*)(const char*, void*), void*) { return false; }

bool current_folder(char*, int) { return false; }

bool names_a_file(const char*) { return false; }

bool copy_command(const char*, const char*, char*, int) { return false; }

// Whatever opened is a file.
bool is_directory(std::FILE*) { return false; }
