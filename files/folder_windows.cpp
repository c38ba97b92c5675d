// Windows finds a file by its name in any case: the one the program asks
// for is the only one there can be.
#include "files/folder.hpp"

#include <sys/stat.h>

bool find_name_in_other_case(const char*, char*, int) { return false; }

bool is_directory(std::FILE* file)
{
    // The C runtime refuses to open a directory for reading already; a file
    // that cannot be examined is taken as no file, as elsewhere.
    struct _stat64 status { };
    return _fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFDIR) != 0;
}
