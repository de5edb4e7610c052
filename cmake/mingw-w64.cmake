# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build: Debian's mingw-w64 cross compilers (posix threads, for
# std::thread and std::mutex), 64-bit. Libraries built for Windows (Qt, ICU,
# libsodium) are found under HOTARU_WINDOWS_PREFIX, the toolchain cache that
# scripts/build-windows.sh fills; the system's own Linux libraries never.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HOTARU_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${HOTARU_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HOTARU_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${HOTARU_MINGW}-windres)
set(CMAKE_AR ${HOTARU_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${HOTARU_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# Passed on to try_compile projects, which read the toolchain file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HOTARU_WINDOWS_PREFIX)
if(NOT HOTARU_WINDOWS_PREFIX AND DEFINED ENV{HOTARU_WINDOWS_PREFIX})
  set(HOTARU_WINDOWS_PREFIX $ENV{HOTARU_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${HOTARU_MINGW} ${HOTARU_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the Windows libraries' .pc files only.
if(HOTARU_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${HOTARU_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
