# Cross-building ZEPHRIN.COM for DOS with the host's g++: 16-bit real-mode
# code for a 386 or later with an x87, in a flat .COM image (see dos/).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# The libraries hold the compiler's intermediate code, which only its own
# archiver indexes.
find_program(CMAKE_AR gcc-ar REQUIRED)
find_program(CMAKE_RANLIB gcc-ranlib REQUIRED)

# -march=i386: later processors' cmov and fcomip hang a real-mode 386 (and
# DOSBox). No exceptions, RTTI, unwind tables or guarded statics: nothing
# below the program supports them. Without a frame pointer the code is
# 2 KB smaller, of the 64 KB image, and has one more register; optimised at
# the link as one program, in one piece so that the build is the same
# however many processors make it, it is 4 KB smaller again.
set(ZEPHRIN_DOS_FLAGS "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-pic -fno-stack-protector -fno-threadsafe-statics -fomit-frame-pointer -ffunction-sections -fdata-sections -flto -flto-partition=one")
set(CMAKE_CXX_FLAGS_INIT "${ZEPHRIN_DOS_FLAGS}")
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -static -Wl,--build-id=none -Wl,--gc-sections")

set(ZEPHRIN_DOS ON)
