// Preloaded into the program, fails one call of the report's path: the
// ZEPHRIN_FAULT_AT'th of those below, counting from 1. At the end of the
// run it writes to ZEPHRIN_FAULT_LOG how many it saw and which one failed.
// With ZEPHRIN_FAULT_RENAME set to an error number, every rename is refused
// with it, uncounted, as a folder or a mount may refuse them all;
// ZEPHRIN_FAULT_CREATE does the same to every new file's creation, as a
// folder that the runner may not write refuses it. A close of the report
// that fails before what was written to it has been synced is logged as
// "close unsynced" or "fclose unsynced".
//
// The C library's streams write through calls of its own that no shim can
// replace, so a stream call that fails here makes the stream's own write
// meet a full device, as a full disk would.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int calls = 0;
const char* failed = "none";
// The report's descriptors, seen opened here, and those written since
// their last sync.
bool report_handle[1024];
bool unsynced[1024];

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool is_report(const char* path) { return path != nullptr && std::strstr(path, "ZEPHRIN.DAT") == nullptr; }

bool is_report(int handle) { return handle >= 0 && handle < 1024 && report_handle[handle]; }

bool is_report(std::FILE* stream) { return stream != nullptr && is_report(fileno(stream)); }

// Counts a call of the report's path; true when this one is to fail.
bool fault(const char* name)
{
    const char* at = std::getenv("ZEPHRIN_FAULT_AT");
    if (at == nullptr || ++calls != std::atoi(at))
        return false;
    failed = name;
    return true;
}

void note_handle(int handle)
{
    if (handle >= 0 && handle < 1024)
        report_handle[handle] = true;
}

void note_written(int handle)
{
    if (is_report(handle))
        unsynced[handle] = true;
}

// Counts a write to the report's stream, which reaches its descriptor
// unseen; true when it is to fail.
bool stream_fault(std::FILE* stream, const char* name)
{
    if (!is_report(stream))
        return false;
    note_written(fileno(stream));
    return fault(name);
}

// Counts the close of a report's descriptor; true when it is to fail.
bool fault_close(int handle, const char* name, const char* name_unsynced)
{
    report_handle[handle] = false;
    const bool before_sync = unsynced[handle];
    unsynced[handle] = false;
    return fault(before_sync ? name_unsynced : name);
}

// Runs `write` with the stream's descriptor on /dev/full, then flushes
// there, so that what the stream holds meets the failure.
template <typename Write> auto on_full_device(std::FILE* stream, Write write)
{
    const int handle = fileno(stream);
    const int saved = dup(handle);
    const int full = next<int (*)(const char*, int, ...)>("open")("/dev/full", O_WRONLY);
    dup2(full, handle);
    auto result = write();
    next<int (*)(std::FILE*)>("fflush")(stream);
    dup2(saved, handle);
    next<int (*)(int)>("close")(full);
    next<int (*)(int)>("close")(saved);
    return result;
}

__attribute__((destructor)) void write_log()
{
    const char* log = std::getenv("ZEPHRIN_FAULT_LOG");
    if (log == nullptr)
        return;
    char line[128];
    const int length = std::snprintf(line, sizeof line, "%d %s\n", calls, failed);
    const int handle = next<int (*)(const char*, int, ...)>("open")(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (handle >= 0 && write(handle, line, static_cast<std::size_t>(length)) == length)
        next<int (*)(int)>("close")(handle);
}

int open_report(const char* real, const char* path, int flags, mode_t mode)
{
    const char* refusal = std::getenv("ZEPHRIN_FAULT_CREATE");
    if (refusal != nullptr && (flags & O_EXCL) != 0) {
        errno = std::atoi(refusal);
        return -1;
    }
    if (is_report(path) && fault(flags & O_EXCL ? "open new" : "open")) {
        errno = flags & O_EXCL ? ENOSPC : EACCES;
        return -1;
    }
    const int handle = next<int (*)(const char*, int, ...)>(real)(path, flags, mode);
    if (is_report(path))
        note_handle(handle);
    return handle;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = flags & O_CREAT ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
    va_end(arguments);
    return open_report("open", path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = flags & O_CREAT ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
    va_end(arguments);
    return open_report("open64", path, flags, mode);
}

std::FILE* fopen(const char* path, const char* mode)
{
    if (is_report(path) && fault("fopen")) {
        errno = EACCES;
        return nullptr;
    }
    std::FILE* stream = next<std::FILE* (*)(const char*, const char*)>("fopen")(path, mode);
    if (stream != nullptr && is_report(path))
        note_handle(fileno(stream));
    return stream;
}

std::FILE* fopen64(const char* path, const char* mode) { return fopen(path, mode); }

std::FILE* fdopen(int handle, const char* mode)
{
    if (is_report(handle) && fault("fdopen")) {
        errno = ENOMEM;
        return nullptr;
    }
    return next<std::FILE* (*)(int, const char*)>("fdopen")(handle, mode);
}

int lstat(const char* path, struct stat* status)
{
    if (is_report(path) && fault("lstat")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(const char*, struct stat*)>("lstat")(path, status);
}

int fstat(int handle, struct stat* status)
{
    if (is_report(handle) && fault("fstat")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int, struct stat*)>("fstat")(handle, status);
}

int fchmod(int handle, mode_t mode)
{
    if (is_report(handle) && fault("fchmod")) {
        errno = EPERM;
        return -1;
    }
    return next<int (*)(int, mode_t)>("fchmod")(handle, mode);
}

int flock(int handle, int operation)
{
    if (is_report(handle) && fault("flock")) {
        errno = ENOLCK;
        return -1;
    }
    return next<int (*)(int, int)>("flock")(handle, operation);
}

ssize_t pread(int handle, void* data, size_t size, off_t at)
{
    if (is_report(handle) && fault("pread")) {
        errno = EIO;
        return -1;
    }
    return next<ssize_t (*)(int, void*, size_t, off_t)>("pread")(handle, data, size, at);
}

ssize_t pread64(int handle, void* data, size_t size, off64_t at)
{
    if (is_report(handle) && fault("pread")) {
        errno = EIO;
        return -1;
    }
    return next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64")(handle, data, size, at);
}

ssize_t write(int handle, const void* data, size_t size)
{
    if (is_report(handle) && fault("write")) {
        errno = ENOSPC;
        return -1;
    }
    note_written(handle);
    return next<ssize_t (*)(int, const void*, size_t)>("write")(handle, data, size);
}

int fsync(int handle)
{
    if (is_report(handle) && fault("fsync")) {
        errno = EIO;
        return -1;
    }
    const int result = next<int (*)(int)>("fsync")(handle);
    if (result == 0 && is_report(handle))
        unsynced[handle] = false;
    return result;
}

int close(int handle)
{
    if (is_report(handle)) {
        if (fault_close(handle, "close", "close unsynced")) {
            next<int (*)(int)>("close")(handle);
            errno = EIO;
            return -1;
        }
    }
    return next<int (*)(int)>("close")(handle);
}

int rename(const char* from, const char* to)
{
    if (const char* refusal = std::getenv("ZEPHRIN_FAULT_RENAME")) {
        errno = std::atoi(refusal);
        return -1;
    }
    if (fault("rename")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int unlink(const char* path)
{
    if (fault("unlink")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(const char*)>("unlink")(path);
}

size_t fwrite(const void* data, size_t size, size_t count, std::FILE* stream)
{
    const auto real = next<size_t (*)(const void*, size_t, size_t, std::FILE*)>("fwrite");
    if (stream_fault(stream, "fwrite"))
        return on_full_device(stream, [&] { return real(data, size, count, stream); });
    return real(data, size, count, stream);
}

int fputs(const char* text, std::FILE* stream)
{
    const auto real = next<int (*)(const char*, std::FILE*)>("fputs");
    if (stream_fault(stream, "fputs"))
        return on_full_device(stream, [&] { return real(text, stream); });
    return real(text, stream);
}

int fputc(int c, std::FILE* stream)
{
    const auto real = next<int (*)(int, std::FILE*)>("fputc");
    if (stream_fault(stream, "fputc"))
        return on_full_device(stream, [&] { return real(c, stream); });
    return real(c, stream);
}

int putc(int c, std::FILE* stream)
{
    const auto real = next<int (*)(int, std::FILE*)>("putc");
    if (stream_fault(stream, "putc"))
        return on_full_device(stream, [&] { return real(c, stream); });
    return real(c, stream);
}

int fprintf(std::FILE* stream, const char* format, ...)
{
    const auto real = next<int (*)(std::FILE*, const char*, va_list)>("vfprintf");
    va_list arguments;
    va_start(arguments, format);
    int result = 0;
    if (stream_fault(stream, "fprintf"))
        result = on_full_device(stream, [&] { return real(stream, format, arguments); });
    else
        result = real(stream, format, arguments);
    va_end(arguments);
    return result;
}

int fflush(std::FILE* stream)
{
    const auto real = next<int (*)(std::FILE*)>("fflush");
    if (is_report(stream) && fault("fflush")) {
        on_full_device(stream, [] { return 0; });
        errno = ENOSPC;
        return EOF;
    }
    return real(stream);
}

int fclose(std::FILE* stream)
{
    const auto real = next<int (*)(std::FILE*)>("fclose");
    if (is_report(stream)) {
        if (fault_close(fileno(stream), "fclose", "fclose unsynced")) {
            real(stream);
            errno = EIO;
            return EOF;
        }
    }
    return real(stream);
}

}  // extern "C"
