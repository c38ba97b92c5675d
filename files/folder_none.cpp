// Windows and DOS find a file by its name in any case: the one the program
// asks for is the only one there can be.
#include "files/folder.hpp"

bool find_name_in_other_case(const char*, char*, int) { return false; }
