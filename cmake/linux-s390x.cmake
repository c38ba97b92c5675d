# IBM Z, big-endian, with plain char unsigned: Debian's g++-s390x-linux-gnu,
# the programs run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(ZEPHRIN_TRIPLE s390x-linux-gnu)
set(ZEPHRIN_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
