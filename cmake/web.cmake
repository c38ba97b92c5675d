# Building for WebAssembly with Debian's emscripten: the page in site/ and
# the Node.js command (see web/). Its system libraries come prebuilt with the
# package, so nothing is built or fetched on first use.
set(ZEPHRIN_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${ZEPHRIN_EMSCRIPTEN_TOOLCHAIN})
    message(FATAL_ERROR "emscripten was not found: install the Debian package emscripten.")
endif()
# emcc's JavaScript optimiser needs Debian's node-acorn, which a Node.js
# not built by Debian does not look for where Debian keeps its modules.
set(ZEPHRIN_NODE_MODULES /usr/share/nodejs)
if(NOT EXISTS ${ZEPHRIN_NODE_MODULES}/acorn)
    message(FATAL_ERROR "acorn was not found: install the Debian package node-acorn.")
endif()
# The tests are JavaScript programs, run under Node.js, named in full as
# the other cross builds name their emulators.
find_program(ZEPHRIN_NODE NAMES nodejs node)
if(NOT ZEPHRIN_NODE)
    message(FATAL_ERROR "Node.js was not found: install the Debian package nodejs.")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEPHRIN_NODE})

include(${ZEPHRIN_EMSCRIPTEN_TOOLCHAIN})

set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${ZEPHRIN_NODE_MODULES})
