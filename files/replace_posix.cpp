#include "files/replace.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file being replaced, where any symbolic links lead, and the new one.
char target[PATH_MAX];
char new_name[PATH_MAX];
// The report goes straight into the target, or is made whole under
// new_name and then copied over the target, for a rename would lose what
// the old file had.
bool in_place = false;
bool copy_in = false;
bool replaces = false;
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

// A new file left by a run that was stopped is held locked by no one: it is
// removed, so that its name can be made new. The lock is taken first, and
// the name must still lead to the file locked, for a running copy may have
// renamed its own into place and let go of it since it was opened.
bool remove_stale()
{
    const int stale = open(new_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (stale < 0)
        return false;
    struct stat held { };
    struct stat named { };
    const bool removed = flock(stale, LOCK_EX | LOCK_NB) == 0 && fstat(stale, &held) == 0 && held.st_nlink > 0
        && lstat(new_name, &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino
        && unlink(new_name) == 0;
    close(stale);
    return removed;
}

// Beside the target, so that the rename stays on one file system. Made for
// reading too: it is copied from where it cannot be renamed. Its lock,
// held until the file is in place or removed, tells another run it is in
// use.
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
    handle = open(new_name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (handle < 0 && errno == EEXIST) {
        if (!remove_stale()) {
            errno = EEXIST;
            return false;
        }
        handle = open(new_name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    }
    if (handle < 0)
        return false;
    // Until it is locked another run may take it for a stale one, and
    // remove it or hold it; once it is, the name stays this run's, if it
    // still leads here. A file system without locks still takes the report.
    bool lost = flock(handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat made { };
    struct stat named { };
    if (!lost && fstat(handle, &made) == 0) {
        if (lstat(new_name, &named) != 0)
            lost = errno == ENOENT;
        else
            lost = named.st_dev != made.st_dev || named.st_ino != made.st_ino;
    }
    if (lost) {
        close(handle);
        errno = EEXIST;
    }
    return !lost;
}

std::FILE* write_in_place(const char* name)
{
    in_place = true;
    std::FILE* file = std::fopen(target, "w");
    return file == nullptr ? refuse(name, errno) : file;
}

// Whether the new file, once renamed, would be what the old one was: the
// same owner, group and permission bits, and the only name of its content.
bool keeps(const struct stat& old, const struct stat& made)
{
    return old.st_nlink == 1 && made.st_uid == old.st_uid && made.st_gid == old.st_gid
        && (made.st_mode & 07777) == (old.st_mode & 07777);
}

bool write_all(int handle, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(handle, bytes, size);
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes the whole new report over the target's content, from `from`.
int copy_over_target(int from)
{
    const int to = open(target, O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (to < 0)
        return errno;
    int error = 0;
    char chunk[8192];
    for (off_t at = 0;;) {
        const ssize_t got = pread(from, chunk, sizeof chunk, at);
        if (got < 0 || (got > 0 && !write_all(to, chunk, static_cast<std::size_t>(got)))) {
            error = errno;
            break;
        }
        if (got == 0)
            break;
        at += got;
    }
    if (error == 0 && fsync(to) != 0)
        error = errno;
    // What the close could still report the sync has already reported.
    close(to);
    return error;
}

}  // namespace

std::FILE* start_replacing(const char* name)
{
    in_place = false;
    copy_in = false;
    replaces = false;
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
    struct stat old_status { };
    const int old = open(target, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (old < 0) {
        if (errno != ENOENT)
            return refuse(name, errno);
    } else {
        if (fstat(old, &old_status) != 0) {
            const int error = errno;
            close(old);
            return refuse(name, error);
        }
        if (!S_ISREG(old_status.st_mode)) {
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
        replaces = true;
        mode = old_status.st_mode & 07777;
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
        if (replaces)
            return write_in_place(name);
        return refuse(name, errno);
    }
    // The mode given to open passes through the umask, and a bit such as
    // set-group-ID may not be the runner's to give.
    struct stat made_status { };
    if (replaces && (fchmod(handle, mode) != 0 || fstat(handle, &made_status) != 0)) {
        const int error = errno;
        close(handle);
        unlink(new_name);
        return refuse(name, error);
    }
    copy_in = replaces && !keeps(old_status, made_status);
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
    if (in_place || error != 0) {
        if (std::fclose(file) != 0 && error == 0)
            error = errno;
        if (!in_place && error != 0)
            unlink(new_name);
        return error == 0 || fail("write", name, error);
    }
    // Renamed while still open, so that its lock keeps other runs from
    // taking it until it is in place. What the close could still report
    // the sync has already reported.
    if (!copy_in) {
        if (rename(new_name, target) == 0) {
            std::fclose(file);
            return true;
        }
        // Refused where the old file may still be written: a sticky folder
        // that lets only a file's owner rename over it, a mount point, a
        // file on a file system of its own.
        error = errno;
        if (!replaces || (error != EPERM && error != EBUSY && error != EXDEV)) {
            unlink(new_name);
            std::fclose(file);
            return fail("replace", name, error);
        }
    }
    // Removed first, so that nothing is left beside a report that a failure
    // leaves part-written. Only the hosted systems come here, with files to
    // spare for the two open at once.
    if (unlink(new_name) != 0) {
        error = errno;
        std::fclose(file);
        return fail("replace", name, error);
    }
    error = copy_over_target(fileno(file));
    std::fclose(file);
    return error == 0 || fail("write", name, error);
}

const char* replace_failure() { return reason; }
