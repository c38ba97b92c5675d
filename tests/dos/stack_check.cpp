// Linked into a copy of ZEPHRIN.COM in place of its entry and exit (see
// CMakeLists.txt): steps the program instruction by instruction
// (stack_step.S) and, as the run ends, shows how deep the stack went,
// beside what the link keeps for it (dos/com.ld). The stack pointer, not
// the bytes written: a frame can hold storage that is never written, such
// as fast_float's big integers, and a scan for written bytes would miss a
// stack that ran past its room beneath them.
#include <cstdint>
#include <cstdio>

extern "C" {

// From the linker script; only their addresses mean anything.
extern char __bss_end[];
extern char __stack_top[];
extern char MIN_STACK_SIZE[];
extern char STACK_HEADROOM[];

void stack_check_start();
void stack_check_stop();
std::uint32_t stack_check_lowest();

int __real_main(int argc, char** argv);
[[noreturn]] void __real_exit(int status);

}  // extern "C"

namespace {

int address(const char* symbol) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(symbol)); }

}  // namespace

extern "C" int __wrap_main(int argc, char** argv)
{
    stack_check_start();
    return __real_main(argc, argv);
}

extern "C" [[noreturn]] void __wrap_exit(int status)
{
    stack_check_stop();
    const int top = address(__stack_top);
    std::printf("deepest stack use %d bytes of %d; the link keeps %d with a headroom of %d\n",
        top - static_cast<int>(stack_check_lowest()), top - address(__bss_end), address(MIN_STACK_SIZE),
        address(STACK_HEADROOM));
    __real_exit(status);
}
