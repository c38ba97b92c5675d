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

// Creates a file that must not exist yet, for writing. Returns its handle,
// or -1, also when the name is taken.
int create_new_handle(const char* name);

// Opens an existing file for writing, without emptying it. Returns its
// handle, or -1 when DOS will not let it change.
int open_for_writing(const char* name);

// The file attribute bits DOS gives with the file's directory entry.
inline constexpr int READ_ONLY_ATTRIBUTE = 0x01;
inline constexpr int DIRECTORY_ATTRIBUTE = 0x10;

// Returns the attributes of `name`, or -1 when there is no such file.
int file_attributes(const char* name);

// Each returns false when DOS reports an error. DOS renames only to a
// name that is not taken.
bool delete_file(const char* name);
bool rename_file(const char* from, const char* to);

// Reads up to `size` bytes. Returns how many were read (0 at the end of the
// file), or -1 on an error.
int read_handle(int handle, char* buffer, unsigned size);

// Writes `size` bytes. Returns how many were written (fewer when the disk is
// full), or -1 on an error.
int write_handle(int handle, const char* data, unsigned size);

// Returns false when DOS reports an error.
bool close_handle(int handle);

}  // namespace dos
