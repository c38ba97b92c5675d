// A POSIX folder tells names apart by case, so a file saved under the right
// name in the wrong case is there and not found.
#include "files/folder.hpp"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

bool visit_folder_names(bool (*visit)(const char* name, void* context), void* context)
{
    DIR* folder = opendir(".");
    if (folder == nullptr)
        return false;
    while (const dirent* entry = readdir(folder)) {
        if (!visit(entry->d_name, context))
            break;
    }
    closedir(folder);
    return true;
}

bool current_folder(char* path, int size) { return getcwd(path, static_cast<std::size_t>(size)) != nullptr; }

bool names_a_file(const char* name)
{
    // stat, not open: a FIFO would hold the program until someone wrote.
    struct stat status { };
    return stat(name, &status) == 0 && S_ISREG(status.st_mode);
}

namespace {

// A name the shell reads as it stands, with no quotes.
bool is_plain(const char* text)
{
    if (*text == '\0')
        return false;
    for (; *text != '\0'; ++text) {
        if (std::strchr("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-/+,:@%", *text) == nullptr)
            return false;
    }
    return true;
}

// Appends a space and `name` to `line`, which holds `used` bytes of `size`,
// single-quoted where the shell would read any of its characters as more
// than a letter of a name. Returns false when it does not fit, or when the
// name holds a control character.
bool append_name(char* line, int& used, int size, const char* name)
{
    const bool plain = is_plain(name);
    auto put = [&](char c) {
        if (used + 1 >= size)
            return false;
        line[used++] = c;
        return true;
    };
    bool fits = put(' ') && (plain || put('\''));
    // A name that begins with a dash would be read as an option.
    if (name[0] == '-')
        fits = fits && put('.') && put('/');
    for (const char* c = name; *c != '\0' && fits; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
        // A quote ends the quoting, stands escaped, and the quoting resumes.
        if (*c == '\'')
            fits = put('\'') && put('\\') && put('\'') && put('\'');
        else
            fits = put(*c);
    }
    fits = fits && (plain || put('\''));
    line[used] = '\0';
    return fits;
}

}  // namespace

bool copy_command(const char* from, const char* to, char* command, int size)
{
    if (size < 3)
        return false;
    std::memcpy(command, "cp", 3);
    int used = 2;
    return append_name(command, used, size, from) && append_name(command, used, size, to);
}

bool is_directory(std::FILE* file)
{
    // glibc, and Node.js under the web build, open a directory for reading;
    // a file that cannot be examined is taken as no file either.
    struct stat status { };
    return fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode);
}
