# SPDX-License-Identifier: MIT
# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers. The
# -posix variants give std::thread and std::mutex, which Qt needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt cross-built for Windows (scripts/windows-qt) lives outside the MinGW
# root; its packages are found there, its host tools (moc, rcc) come from
# the build machine's own Qt of the same version.
if(DEFINED ENV{PVQ_QT_WINDOWS})
  list(APPEND CMAKE_FIND_ROOT_PATH "$ENV{PVQ_QT_WINDOWS}")
  list(APPEND CMAKE_PREFIX_PATH "$ENV{PVQ_QT_WINDOWS}")
endif()
set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt, for its host tools")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# Test programs run under Wine, started once more only when Wine did not
# start them at all (cmake/run-under-wine).
find_program(PVQ_WINE wine)
if(PVQ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run-under-wine)
endif()
