// The handle functions through INT 21h. DOS reports an error with the carry
// flag set and its code in AX; the callers need only know that it failed.
#include "dos/handles.hpp"

#include <cstdint>

namespace dos {

namespace {

    constexpr std::uint16_t OPEN_FOR_READING = 0x3D00;
    constexpr std::uint16_t CREATE = 0x3C00;
    constexpr std::uint16_t OPEN_FOR_WRITING = 0x3D01;
    constexpr std::uint16_t GET_ATTRIBUTES = 0x4300;
    constexpr std::uint16_t DELETE = 0x4100;
    constexpr std::uint16_t RENAME = 0x5600;
    constexpr std::uint16_t CREATE_NEW = 0x5B00;
    constexpr std::uint16_t CLOSE = 0x3E00;
    constexpr std::uint16_t READ = 0x3F00;
    constexpr std::uint16_t WRITE = 0x4000;

}  // namespace

namespace {

    // The calls that take a name in DS:DX and give a handle in AX. CX holds
    // a new file's attributes (none: an ordinary file); the others ignore it.
    int call_with_name(std::uint16_t function, const char* name)
    {
        std::uint16_t result = 0;
        bool failed = false;
        asm volatile("int $0x21"
                     : "=a"(result), "=@ccc"(failed)
                     : "a"(function), "c"(std::uint16_t{0}), "d"(name)
                     : "memory");
        return failed ? -1 : result;
    }

}  // namespace

int open_handle(const char* name) { return call_with_name(OPEN_FOR_READING, name); }

int create_handle(const char* name) { return call_with_name(CREATE, name); }

int create_new_handle(const char* name) { return call_with_name(CREATE_NEW, name); }

int open_for_writing(const char* name) { return call_with_name(OPEN_FOR_WRITING, name); }

int file_attributes(const char* name)
{
    std::uint16_t attributes = 0;
    std::uint16_t ax = GET_ATTRIBUTES;
    bool failed = false;
    asm volatile("int $0x21" : "+a"(ax), "=c"(attributes), "=@ccc"(failed) : "d"(name) : "memory");
    return failed ? -1 : attributes;
}

bool delete_file(const char* name) { return call_with_name(DELETE, name) >= 0; }

// ES:DI names the new name; ES is the data segment throughout (start.S).
bool rename_file(const char* from, const char* to)
{
    std::uint16_t ax = RENAME;
    bool failed = false;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "d"(from), "D"(to) : "memory");
    return !failed;
}

// DOS fills `buffer`, which the assembly hides from the compiler's view.
int read_handle(int handle, char* buffer, unsigned size)  // NOLINT(readability-non-const-parameter)
{
    std::uint16_t result = 0;
    bool failed = false;
    asm volatile(
        "int $0x21"
        : "=a"(result), "=@ccc"(failed)
        : "a"(READ), "b"(static_cast<std::uint16_t>(handle)), "c"(static_cast<std::uint16_t>(size)), "d"(buffer)
        : "memory");
    return failed ? -1 : result;
}

int write_handle(int handle, const char* data, unsigned size)
{
    std::uint16_t result = 0;
    bool failed = false;
    asm volatile("int $0x21"
                 : "=a"(result), "=@ccc"(failed)
                 : "a"(WRITE), "b"(static_cast<std::uint16_t>(handle)), "c"(static_cast<std::uint16_t>(size)), "d"(data)
                 : "memory");
    return failed ? -1 : result;
}

bool close_handle(int handle)
{
    std::uint16_t result = 0;
    bool failed = false;
    asm volatile("int $0x21"
                 : "=a"(result), "=@ccc"(failed)
                 : "a"(CLOSE), "b"(static_cast<std::uint16_t>(handle))
                 : "memory");
    return !failed;
}

}  // namespace dos
