#include "files/replace.hpp"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// The file being replaced, where any link leads, and the new one beside it.
char target[MAX_PATH];
char new_name[MAX_PATH];
// The report goes straight into the target, or is made whole under
// new_name and then copied over the target, for a move would split a hard
// link or is refused.
bool in_place = false;
bool copy_in = false;
bool replaces = false;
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

bool fail(const char* what, const char* name, DWORD error)
{
    explain(what, name, error);
    return false;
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

// A move over a symbolic link would put a plain file in its place, and the
// file it leads to, which the user meant, would keep the old report. The
// system names the file that `old` opened, through any link, as \\?\C:\...
// or \\?\UNC\server\...; where it cannot, or the name is too long, the
// link's own name is used.
void find_target(HANDLE old, const char* name)
{
    char path[MAX_PATH];
    const DWORD length = GetFinalPathNameByHandleA(old, path, sizeof path, FILE_NAME_NORMALIZED);
    const char* found = path;
    if (length == 0 || length >= sizeof path || std::strncmp(path, "\\\\?\\", 4) != 0)
        found = name;
    else if (std::strncmp(path + 4, "UNC\\", 4) == 0) {
        found = path + 6;
        path[6] = '\\';
    } else
        found = path + 4;
    std::snprintf(target, sizeof target, "%s", found);
}

// Beside the target, so that the move stays on one volume. Shared with no
// one but a move or a delete while this run holds it: another run finds it
// in use, and takes over only one that no process holds open, which a
// stopped run left.
HANDLE make_new_file(int attempt, DWORD& error)
{
    const char* slash = std::strrchr(target, '\\');
    const std::size_t folder = slash == nullptr ? 0 : static_cast<std::size_t>(slash - target + 1);
    if (folder + sizeof NEW_FILE_NAME > sizeof new_name) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return INVALID_HANDLE_VALUE;
    }
    std::memcpy(new_name, target, folder);
    std::strcpy(new_name + folder, NEW_FILE_NAME);
    name_new_file(new_name + std::strlen(new_name) - 3, attempt);
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    // CREATE_NEW: a file planted under the name is never overwritten but as
    // a stale one.
    HANDLE handle
        = CreateFileA(new_name, access, FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (error != ERROR_FILE_EXISTS)
        return handle;
    handle
        = CreateFileA(new_name, access, FILE_SHARE_DELETE, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    error = handle == INVALID_HANDLE_VALUE ? ERROR_FILE_EXISTS : ERROR_SUCCESS;
    return handle;
}

// Writes the whole new report over the target's content, from `from`.
DWORD copy_over_target(HANDLE from)
{
    HANDLE to = CreateFileA(target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (to == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD error = SetFilePointer(from, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ? GetLastError() : 0;
    char chunk[8192];
    DWORD got = 0;
    while (error == ERROR_SUCCESS) {
        if (ReadFile(from, chunk, sizeof chunk, &got, nullptr) == 0) {
            error = GetLastError();
            break;
        }
        if (got == 0)
            break;
        DWORD put = 0;
        if (WriteFile(to, chunk, got, &put, nullptr) == 0 || put != got)
            error = put != got && GetLastError() == ERROR_SUCCESS ? ERROR_WRITE_FAULT : GetLastError();
    }
    if (error == ERROR_SUCCESS && FlushFileBuffers(to) == 0)
        error = GetLastError();
    CloseHandle(to);
    return error;
}

}  // namespace

std::FILE* start_replacing(const char* name)
{
    in_place = false;
    copy_in = false;
    replaces = false;
    std::snprintf(target, sizeof target, "%s", name);
    // Opening the old file for writing, without emptying it, asks whatever
    // protects it (its read-only attribute, its permissions, a read-only
    // disk) whether it may change; the move alone would not. A directory
    // cannot be opened so at all.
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
        BY_HANDLE_FILE_INFORMATION status{};
        copy_in = GetFileInformationByHandle(old, &status) == 0 || status.nNumberOfLinks != 1;
        find_target(old, name);
        CloseHandle(old);
        replaces = true;
    }
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < NEW_FILE_TRIES && error == ERROR_FILE_EXISTS; ++attempt)
        handle = make_new_file(attempt, error);
    if (handle == INVALID_HANDLE_VALUE) {
        if (!replaces)
            return refuse(name, error);
        // A report written in place is still better than none.
        in_place = true;
        std::FILE* file = std::fopen(target, "w");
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
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (error == ERROR_SUCCESS && !in_place && FlushFileBuffers(handle) == 0)
        error = GetLastError();
    if (in_place || error != ERROR_SUCCESS) {
        if (std::fclose(file) != 0 && error == ERROR_SUCCESS)
            error = ERROR_WRITE_FAULT;
        if (!in_place && error != ERROR_SUCCESS)
            DeleteFileA(new_name);
        return error == ERROR_SUCCESS || fail("write", name, error);
    }
    // Moved while still open, so that no other run takes it for a stale one
    // until it is in place. What the close could still report the flush
    // has already reported.
    if (!copy_in) {
        if (MoveFileExA(new_name, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            std::fclose(file);
            return true;
        }
        // Refused where the old file may still be written: one that a
        // viewer holds open, sharing reading and writing but not deletion.
        error = GetLastError();
        if (!replaces || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) {
            DeleteFileA(new_name);
            std::fclose(file);
            return fail("replace", name, error);
        }
    }
    // Removed first (it goes once it is closed), so that nothing is left
    // beside a report that a failure leaves part-written.
    if (DeleteFileA(new_name) == 0) {
        error = GetLastError();
        std::fclose(file);
        return fail("replace", name, error);
    }
    error = copy_over_target(handle);
    std::fclose(file);
    return error == ERROR_SUCCESS || fail("write", name, error);
}

const char* replace_failure() { return reason; }
