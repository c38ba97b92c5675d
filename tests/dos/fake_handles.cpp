/*
 * Implements the dos handle calls over a map from names to bytes and a table of slots whose index
 * is the handle. A slot holds a name and a position, not the bytes, which are looked up at each
 * read or write, so two handles on one name share its contents. Apart from standard output, reads
 * and writes need a handle that an open or create call gave.
 */
#include "tests/dos/fake_handles.hpp"

#include <algorithm>
#include <cstring>

#include "dos/handles.hpp"

namespace {

struct OpenFile {
    std::string name;
    // Moved by reads alone; a write goes to the end of the file wherever this stands.
    std::size_t position = 0;
    bool open = false;
};

constexpr int FIRST_FILE_HANDLE = 5;  // DOS gives 0 to 4 to the standard devices
constexpr int MAX_HANDLES = 20;
OpenFile handles[MAX_HANDLES];
FakeDisk disk;

}  // namespace

FakeDisk& fake_disk() { return disk; }

void reset_fake_disk()
{
    disk = FakeDisk{};
    for (OpenFile& file : handles)
        file = OpenFile{};
}

int open_fake_handles()
{
    return static_cast<int>(
        std::count_if(std::begin(handles), std::end(handles), [](const OpenFile& file) { return file.open; }));
}

namespace dos {

namespace {

    int new_handle(const char* name)
    {
        // The lowest free slot is taken, so a closed handle's number is soon given out again.
        // Handles 5 to 19 allow 15 open files, and the next request gets -1.
        for (int handle = FIRST_FILE_HANDLE; handle < MAX_HANDLES; ++handle) {
            if (!handles[handle].open) {
                handles[handle] = OpenFile{name, 0, true};
                return handle;
            }
        }
        return -1;
    }

}  // namespace

int open_handle(const char* name)
{
    if (disk.files.count(name) == 0)
        return -1;
    return new_handle(name);
}

int create_handle(const char* name)
{
    // Makes the file if the name is new and empties it if not, before a handle is sought, so this
    // is done even when -1 comes back.
    disk.files[name].clear();
    return new_handle(name);
}

int create_new_handle(const char* name)
{
    if (disk.files.count(name) != 0)
        return -1;
    return create_handle(name);
}

int open_for_writing(const char* name) { return open_handle(name); }

int file_attributes(const char* name) { return disk.files.count(name) == 0 ? -1 : 0; }

bool delete_file(const char* name) { return disk.files.erase(name) == 1; }

bool rename_file(const char* from, const char* to)
{
    if (disk.files.count(from) == 0 || disk.files.count(to) != 0)
        return false;
    disk.files[to] = disk.files[from];
    disk.files.erase(from);
    return true;
}

int read_handle(int handle, char* buffer, unsigned size)
{
    if (disk.fail_reads)
        return -1;
    OpenFile& file = handles[handle];
    const std::string& bytes = disk.files[file.name];
    // With 10 bytes in the file, position 8 and a size of 4, this gives 2, and at the end of the
    // file 0.
    const std::size_t count = std::min<std::size_t>({size, disk.read_size, bytes.size() - file.position});
    std::memcpy(buffer, bytes.data() + file.position, count);
    file.position += count;
    return static_cast<int>(count);
}

int write_handle(int handle, const char* data, unsigned size)
{
    if (handle == STANDARD_OUTPUT_HANDLE) {
        disk.standard_output.append(data, size);
        return static_cast<int>(size);
    }
    std::string& bytes = disk.files[handles[handle].name];
    // The comparison keeps the unsigned subtraction from wrapping when the file is already larger
    // than the space. A full disk shows as a short count, not -1: with space 10 and 8 bytes held,
    // a write of 5 stores 2.
    const std::size_t room = disk.space > bytes.size() ? disk.space - bytes.size() : 0;
    const std::size_t count = std::min<std::size_t>(size, room);
    bytes.append(data, count);
    return static_cast<int>(count);
}

bool close_handle(int handle)
{
    if (handle < FIRST_FILE_HANDLE || handle >= MAX_HANDLES || !handles[handle].open)
        return false;
    handles[handle].open = false;
    return true;
}

}  // namespace dos
