# Cross-build for 64-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-x86-64-posix):
# the posix thread model, which std::thread and std::mutex need.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVORIN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVORIN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVORIN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVORIN_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TAVORIN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
