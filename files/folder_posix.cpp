// A POSIX folder tells names apart by case, so a file saved under the right
// name in the wrong case is there and not found.
#include "files/folder.hpp"

#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

bool find_name_in_other_case(const char* name, char* found, int size)
{
    DIR* folder = opendir(".");
    if (folder == nullptr)
        return false;
    bool seen = false;
    while (const dirent* entry = readdir(folder)) {
        const std::size_t length = std::strlen(entry->d_name);
        if (strcasecmp(entry->d_name, name) == 0 && std::strcmp(entry->d_name, name) != 0
            && length < static_cast<std::size_t>(size)) {
            std::memcpy(found, entry->d_name, length + 1);
            seen = true;
            break;
        }
    }
    closedir(folder);
    return seen;
}

bool is_directory(std::FILE* file)
{
    // glibc, and Node.js under the web build, open a directory for reading;
    // a file that cannot be examined is taken as no file either.
    struct stat status { };
    return fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode);
}
