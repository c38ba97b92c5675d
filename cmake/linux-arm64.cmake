# 64-bit ARM, with plain char unsigned: Debian's g++-aarch64-linux-gnu, the
# programs run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZEPHRIN_TRIPLE aarch64-linux-gnu)
set(ZEPHRIN_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
