#pragma once
// DOS file handles, as INT 21h gives them. The files above are written
// against these, so that the host's tests can put a fake beneath them.

namespace dos {

// The handle DOS opens for every program's standard output.
inline constexpr int STANDARD_OUTPUT_HANDLE = 1;

// Opens an existing file for reading. Returns its handle, or -1.
int open_handle(const char* name);

// Creates a file, or empties an existing one, for writing. Returns its
// handle, or -1.
int create_handle(const char* name);

// Reads up to `size` bytes. Returns how many were read (0 at the end of the
// file), or -1 on an error.
int read_handle(int handle, char* buffer, unsigned size);

// Writes `size` bytes. Returns how many were written (fewer when the disk is
// full), or -1 on an error.
int write_handle(int handle, const char* data, unsigned size);

// Returns false when DOS reports an error.
bool close_handle(int handle);

}  // namespace dos
