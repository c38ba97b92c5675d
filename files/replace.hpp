#pragma once
#include <cstdio>

// A file that is replaced only by a whole new one. The new content is
// written beside the old file, under a name of the program's own made new
// for it, and takes the old one's place in one step once all of it has
// reached the disk, unless that step would lose what the old file had (see
// finish_replacing). Only one file is replaced at a time.

// The new file's first name, and how many are tried, the last two
// characters counting up from 01, while a running copy of the program
// holds the one before. It is a valid DOS name, in the folder of the file
// it replaces. A run holds its new file until the file is in place or
// removed: on POSIX by an advisory lock (flock), on Windows by keeping it
// open and shared with nothing but its move or deletion. One that nothing
// holds, left by a run that was stopped, is taken over; on DOS, where one
// program runs at a time, any is.
inline constexpr char NEW_FILE_NAME[] = "ZEPHRIN.$$$";
inline constexpr int NEW_FILE_TRIES = 100;

// Makes the name of try `attempt` (0 to NEW_FILE_TRIES - 1) of a name that
// ends in NEW_FILE_NAME, given the three characters of its extension as
// NEW_FILE_NAME has them.
void name_new_file(char* extension, int attempt);

// Opens a stream for the new content of `name`, without touching `name` yet.
// An existing `name` must be one the program may write: one that is
// read-only, a directory, or on a disk that refuses writes, is refused. A
// symbolic link stays one, on Windows too (where the system names the file
// the link opens): the file it leads to is replaced, and keeps its
// permission bits. Where no new file can be made beside it, a writable
// `name` is written in place, as it is when it is no plain file (a device).
// Returns nullptr when `name` cannot be written; replace_failure() says why.
std::FILE* start_replacing(const char* name);

// Writes out and closes `file` from start_replacing and, when `whole` and
// every step succeeded, puts it in place of `name`: by a rename, where the
// rename keeps what the old file had, or else by writing the whole new
// content over the old file, in place. A rename loses a second hard link,
// and on POSIX an owner, a group or permission bits other than the
// runner's new file gets; it is also not made where it is refused while
// the old file may still be written (EPERM, EBUSY or EXDEV on POSIX, as in
// a sticky folder or for a mount point; on Windows access denied or a
// sharing violation, as for a file a viewer holds open). Returns false when
// any of that failed: the new file is then removed and `name` is as it
// was, unless it was being written in place, when a failure leaves it cut
// short. On DOS, where the old file must be deleted before the new one can
// take its name, a failure between the two leaves the whole new content
// under its own name.
bool finish_replacing(std::FILE* file, const char* name, bool whole);

// Why the last start_replacing or finish_replacing failed, as the text of a
// reason line ("cannot write ZEPHRIN.OUT: No space left on device").
const char* replace_failure();
