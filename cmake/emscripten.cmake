# Build for WebAssembly with Debian's Emscripten (package emscripten).
#
#   cmake -S . -B build-wasm --toolchain cmake/emscripten.cmake    (the wasm preset)
#
# emcc's optimiser runs in node and needs Debian's node modules: NODE_PATH=/usr/share/nodejs
# in the environment of the configure and the build (the preset sets it).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# A failure is a C++ exception that must reach main: WebAssembly's own exceptions,
# at compile and at link time, rather than the runtime's slower emulation.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
