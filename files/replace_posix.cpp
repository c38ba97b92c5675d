#include "files/replace.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file being replaced, where any symbolic links lead, and the new one.
char target[PATH_MAX];
char new_name[PATH_MAX];
bool in_place = false;
char reason[PATH_MAX + 128];

std::FILE* refuse(const char* name, int error)
{
    std::snprintf(reason, sizeof reason, "cannot create %s: %s", name, std::strerror(error));
    return nullptr;
}

bool fail(const char* what, const char* name, int error)
{
    std::snprintf(reason, sizeof reason, "cannot %s %s: %s", what, name, std::strerror(error));
    return false;
}

// The link itself would be replaced by a plain file, and whatever it points
// to, which the user meant, would keep the old report.
bool find_target(const char* name)
{
    struct stat status { };
    if (lstat(name, &status) != 0 || !S_ISLNK(status.st_mode)) {
        if (std::strlen(name) >= sizeof target) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::strcpy(target, name);
        return true;
    }
    return realpath(name, target) != nullptr;
}

// Beside the target, so that the rename stays on one file system.
bool make_new_file(int& handle, mode_t mode, int attempt)
{
    const char* slash = std::strrchr(target, '/');
    const std::size_t folder = slash == nullptr ? 0 : static_cast<std::size_t>(slash - target + 1);
    if (folder + std::strlen(NEW_FILE_NAME) >= sizeof new_name) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(new_name, target, folder);
    std::strcpy(new_name + folder, NEW_FILE_NAME);
    name_new_file(new_name + std::strlen(new_name) - 3, attempt);
    // O_EXCL: a name planted in a shared folder, even a link, is never
    // followed or overwritten.
    handle = open(new_name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return handle >= 0;
}

std::FILE* write_in_place(const char* name)
{
    in_place = true;
    std::FILE* file = std::fopen(target, "w");
    return file == nullptr ? refuse(name, errno) : file;
}

}  // namespace

std::FILE* start_replacing(const char* name)
{
    in_place = false;
    reason[0] = '\0';
    if (!find_target(name)) {
        // A link that leads nowhere is created through, as before.
        if (errno == ENOENT) {
            std::strcpy(target, name);
            return write_in_place(name);
        }
        return refuse(name, errno);
    }
    // Opening the old file for writing, without emptying it, asks whatever
    // protects it (its permissions, an immutable flag, a read-only disk)
    // whether it may change; the rename alone would not.
    mode_t mode = 0666;
    bool exists = false;
    const int old = open(target, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (old < 0) {
        if (errno != ENOENT)
            return refuse(name, errno);
    } else {
        struct stat status { };
        if (fstat(old, &status) != 0) {
            const int error = errno;
            close(old);
            return refuse(name, error);
        }
        if (!S_ISREG(status.st_mode)) {
            // A device or a pipe has no content to keep.
            in_place = true;
            std::FILE* file = fdopen(old, "w");
            if (file == nullptr) {
                const int error = errno;
                close(old);
                return refuse(name, error);
            }
            return file;
        }
        close(old);
        exists = true;
        mode = status.st_mode & 07777;
    }
    int handle = -1;
    bool made = false;
    for (int attempt = 0; attempt < NEW_FILE_TRIES && !made; ++attempt) {
        made = make_new_file(handle, mode, attempt);
        if (!made && errno != EEXIST)
            break;
    }
    if (!made) {
        // A report written in place is still better than none.
        if (exists)
            return write_in_place(name);
        return refuse(name, errno);
    }
    // The mode given to open passes through the umask.
    if (exists && fchmod(handle, mode) != 0) {
        const int error = errno;
        close(handle);
        unlink(new_name);
        return refuse(name, error);
    }
    std::FILE* file = fdopen(handle, "w");
    if (file == nullptr) {
        const int error = errno;
        close(handle);
        unlink(new_name);
        return refuse(name, error);
    }
    return file;
}

bool finish_replacing(std::FILE* file, const char* name, bool whole)
{
    int error = whole ? 0 : (errno != 0 ? errno : EIO);
    if (error == 0 && std::fflush(file) != 0)
        error = errno;
    // Without it a power cut soon after the rename could leave an empty
    // file where the old report was.
    if (error == 0 && !in_place && fsync(fileno(file)) != 0)
        error = errno;
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    if (in_place)
        return error == 0 || fail("write", name, error);
    if (error != 0) {
        unlink(new_name);
        return fail("write", name, error);
    }
    if (rename(new_name, target) != 0) {
        error = errno;
        unlink(new_name);
        return fail("replace", name, error);
    }
    return true;
}

const char* replace_failure() { return reason; }
