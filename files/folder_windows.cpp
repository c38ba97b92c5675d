// A Windows folder finds a name in any case, but Explorer hides the
// extension that Notepad adds, so ZEPHRIN.DAT.txt passes for ZEPHRIN.DAT.
#include "files/folder.hpp"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <windows.h>

bool visit_folder_names(bool (*visit)(const char* name, void* context), void* context)
{
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA("*", &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do {
        if (!visit(entry.cFileName, context))
            break;
    } while (FindNextFileA(search, &entry) != 0);
    FindClose(search);
    return true;
}

bool current_folder(char* path, int size)
{
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(size), path);
    return length != 0 && length < static_cast<DWORD>(size);
}

bool names_a_file(const char* name)
{
    struct _stat64 status { };
    return _stat64(name, &status) == 0 && (status.st_mode & _S_IFREG) != 0;
}

bool copy_command(const char* from, const char* to, char* command, int size)
{
    // cmd reads a name in double quotes whatever it holds but a quote, which
    // no Windows name can hold.
    for (const char* c = from; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == 0x7F || *c == '"')
            return false;
    }
    const bool quoted = std::strpbrk(from, " &()[]{}^=;!'+,`~%") != nullptr;
    const int length
        = std::snprintf(command, static_cast<std::size_t>(size), quoted ? "copy \"%s\" %s" : "copy %s %s", from, to);
    return length > 0 && length < size;
}

bool is_directory(std::FILE* file)
{
    // The C runtime refuses to open a directory for reading already; a file
    // that cannot be examined is taken as no file, as elsewhere.
    struct _stat64 status { };
    return _fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFDIR) != 0;
}
