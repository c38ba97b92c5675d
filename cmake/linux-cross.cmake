# The part every Linux cross build shares: Debian's cross compiler for
# ZEPHRIN_TRIPLE and the libraries and headers Debian installs beside it.
# A toolchain file sets ZEPHRIN_TRIPLE, CMAKE_SYSTEM_PROCESSOR and, where
# the build machine cannot run the programs itself, ZEPHRIN_QEMU (the name
# of qemu-user's emulator for the processor), then includes this file.
set(CMAKE_SYSTEM_NAME Linux)

find_program(ZEPHRIN_CROSS_CXX ${ZEPHRIN_TRIPLE}-g++)
if(NOT ZEPHRIN_CROSS_CXX)
    message(FATAL_ERROR "${ZEPHRIN_TRIPLE}-g++ was not found: install the Debian package g++-${ZEPHRIN_TRIPLE}.")
endif()
set(CMAKE_C_COMPILER ${ZEPHRIN_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZEPHRIN_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${ZEPHRIN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static, so that the emulator needs none of the target's shared libraries
# and no dynamic loader where the build machine has none of its own.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# The emulator by its full name: the tests that start the program hand it
# to exec, which needs no search path then.
if(ZEPHRIN_QEMU)
    find_program(ZEPHRIN_QEMU_PROGRAM ${ZEPHRIN_QEMU})
    if(NOT ZEPHRIN_QEMU_PROGRAM)
        message(FATAL_ERROR "${ZEPHRIN_QEMU} was not found: install the Debian package qemu-user.")
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEPHRIN_QEMU_PROGRAM})
endif()
