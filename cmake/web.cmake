# Building for WebAssembly with Debian's emscripten: the page in site/ and
# the Node.js command (see web/). Its system libraries come prebuilt with the
# package, so nothing is built or fetched on first use.

# The tests are JavaScript programs, run under Node.js.
find_program(NODE_JS NAMES nodejs node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE_JS})

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc's JavaScript optimiser needs Debian's node-acorn, which a Node.js
# not built by Debian does not look for where Debian keeps its modules.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
