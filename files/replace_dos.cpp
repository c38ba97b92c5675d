#include "files/replace.hpp"

#include "dos/handles.hpp"

namespace {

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
    // One program runs at a time, so a new file already there is one that
    // a stopped run left: it is written over.
    std::FILE* file = std::fopen(NEW_FILE_NAME, "w");
    if (file != nullptr || !replaces)
        return file;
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
            dos::delete_file(NEW_FILE_NAME);
        return false;
    }
    if (in_place)
        return true;
    // DOS renames only to a free name: from the delete to the rename only
    // the new file holds a report, and if the rename fails it keeps its
    // own name.
    if (replaces && !dos::delete_file(name)) {
        dos::delete_file(NEW_FILE_NAME);
        return false;
    }
    return dos::rename_file(NEW_FILE_NAME, name);
}

// The screen is the program's own: DOS says nothing beside it.
const char* replace_failure() { return ""; }
