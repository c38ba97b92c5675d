# 32-bit x86 with the x87, where doubles are evaluated in wider precision:
# Debian's g++-i686-linux-gnu. An x86-64 machine runs the programs itself.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZEPHRIN_TRIPLE i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
