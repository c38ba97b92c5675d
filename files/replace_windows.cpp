#include "files/replace.hpp"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

char new_name[MAX_PATH];
bool in_place = false;
char reason[MAX_PATH + 256];

// The system's own words for `error`, without the full stop and line end
// it puts after them.
void explain(const char* what, const char* name, DWORD error)
{
    char text[200] = "";
    FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text, nullptr);
    std::size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == '.'))
        text[--length] = '\0';
    std::snprintf(reason, sizeof reason, "cannot %s %s: %s", what, name, text);
}

std::FILE* refuse(const char* name, DWORD error)
{
    explain("create", name, error);
    return nullptr;
}

// A stream in text mode, as fopen's "w" gives, so that lines end in CR LF.
std::FILE* stream_of(HANDLE handle)
{
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "w");
    if (file == nullptr)
        _close(descriptor);
    return file;
}

}  // namespace

std::FILE* start_replacing(const char* name)
{
    in_place = false;
    reason[0] = '\0';
    // Opening the old file for writing, without emptying it, asks whatever
    // protects it (its read-only attribute, its permissions, a read-only
    // disk) whether it may change; the move alone would not. A directory
    // cannot be opened so at all.
    bool exists = false;
    // An administrator's open may pass over the read-only attribute, which
    // is the user's own word that the file must stay.
    const DWORD attributes = GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return refuse(name, ERROR_ACCESS_DENIED);
    HANDLE old = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (old == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            return refuse(name, error);
    } else {
        const DWORD kind = GetFileType(old);
        if (kind != FILE_TYPE_DISK) {
            // A device has no content to keep.
            in_place = true;
            std::FILE* file = stream_of(old);
            return file == nullptr ? refuse(name, GetLastError()) : file;
        }
        CloseHandle(old);
        exists = true;
    }
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < NEW_FILE_TRIES && error == ERROR_FILE_EXISTS; ++attempt) {
        std::strcpy(new_name, NEW_FILE_NAME);
        name_new_file(new_name + std::strlen(new_name) - 3, attempt);
        // CREATE_NEW: a file planted under the name is never overwritten.
        handle = CreateFileA(new_name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        if (!exists)
            return refuse(name, error);
        // A report written in place is still better than none.
        in_place = true;
        std::FILE* file = std::fopen(name, "w");
        return file == nullptr ? refuse(name, GetLastError()) : file;
    }
    std::FILE* file = stream_of(handle);
    if (file == nullptr) {
        DeleteFileA(new_name);
        return refuse(name, GetLastError());
    }
    return file;
}

bool finish_replacing(std::FILE* file, const char* name, bool whole)
{
    // The C runtime's failures are its own; the system's code says more.
    DWORD error = whole ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
    if (error == ERROR_SUCCESS && std::fflush(file) != 0)
        error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
    // Without it a power cut soon after the move could leave an empty file
    // where the old report was.
    if (error == ERROR_SUCCESS && !in_place
        && FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) == 0)
        error = GetLastError();
    if (std::fclose(file) != 0 && error == ERROR_SUCCESS)
        error = ERROR_WRITE_FAULT;
    if (error != ERROR_SUCCESS) {
        if (!in_place)
            DeleteFileA(new_name);
        explain("write", name, error);
        return false;
    }
    if (in_place)
        return true;
    if (MoveFileExA(new_name, name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        explain("replace", name, GetLastError());
        DeleteFileA(new_name);
        return false;
    }
    return true;
}

const char* replace_failure() { return reason; }
