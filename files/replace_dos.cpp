#include "files/replace.hpp"

#include <cstring>

#include "dos/handles.hpp"

namespace {

char new_name[sizeof NEW_FILE_NAME];
bool in_place = false;
bool replaces = false;

}  // namespace

std::FILE* start_replacing(const char* name)
{
    in_place = false;
    // Opening the old file for writing asks the disk whether it may change
    // (a write-protected floppy, a CD-ROM); the read-only attribute and a
    // directory, which the delete and the rename would not respect, are
    // seen first.
    const int attributes = dos::file_attributes(name);
    replaces = attributes >= 0;
    if (replaces) {
        if ((attributes & (dos::READ_ONLY_ATTRIBUTE | dos::DIRECTORY_ATTRIBUTE)) != 0)
            return nullptr;
        const int old = dos::open_for_writing(name);
        if (old < 0)
            return nullptr;
        dos::close_handle(old);
    }
    for (int attempt = 0; attempt < NEW_FILE_TRIES; ++attempt) {
        std::memcpy(new_name, NEW_FILE_NAME, sizeof NEW_FILE_NAME);
        name_new_file(new_name + sizeof NEW_FILE_NAME - 4, attempt);
        std::FILE* file = std::fopen(new_name, "wx");
        if (file != nullptr)
            return file;
        // Not taken, so it cannot be made at all: a full root directory.
        if (dos::file_attributes(new_name) < 0)
            break;
    }
    if (!replaces)
        return nullptr;
    // A report written in place is still better than none.
    in_place = true;
    return std::fopen(name, "w");
}

bool finish_replacing(std::FILE* file, const char* name, bool whole)
{
    // Only the close records the file's length in its directory entry.
    const bool written = whole && std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        if (!in_place)
            dos::delete_file(new_name);
        return false;
    }
    if (in_place)
        return true;
    // DOS renames only to a free name: from the delete to the rename only
    // the new file holds a report, and if the rename fails it keeps its
    // own name.
    if (replaces && !dos::delete_file(name)) {
        dos::delete_file(new_name);
        return false;
    }
    return dos::rename_file(new_name, name);
}

// The screen is the program's own: DOS says nothing beside it.
const char* replace_failure() { return ""; }
