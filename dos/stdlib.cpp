// exit(): what the C library does before handing back to DOS.
#include "dos/text_file.hpp"

extern "C" [[noreturn]] void exit(int status)
{
    dos::flush_all_files();
    // DOS closes the handles the program still holds.
    asm volatile("int $0x21" : : "a"(static_cast<unsigned short>(0x4C00 | (status & 0xFF))));
    __builtin_unreachable();
}
