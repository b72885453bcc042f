# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, for std::thread), producing programs that need no DLL beside them.
#
#   cmake -S . -B build-win -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DQUILLMAR_GUI=OFF
#
# Tests run under Wine when it is installed (wine, or Debian's wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLMAR_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${QUILLMAR_MINGW_PREFIX}-g++-posix ${QUILLMAR_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${QUILLMAR_MINGW_PREFIX}-gcc-posix ${QUILLMAR_MINGW_PREFIX}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${QUILLMAR_MINGW_PREFIX}-windres)
find_program(CMAKE_NM NAMES ${QUILLMAR_MINGW_PREFIX}-nm)
find_program(CMAKE_AR NAMES ${QUILLMAR_MINGW_PREFIX}-ar)
find_program(CMAKE_RANLIB NAMES ${QUILLMAR_MINGW_PREFIX}-ranlib)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILLMAR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and the thread library linked in: one .exe that runs
# on any Windows without the compiler's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Programs built here run on the build machine through Wine.
find_program(QUILLMAR_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CACHE)
if(QUILLMAR_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLMAR_WINE})
endif()
