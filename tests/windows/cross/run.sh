#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tests/windows/cross/run.sh [BUILD_FOLDER]
# Cross-builds the program's libraries that build for Windows and the test
# of the system layer (tests/windows/cross/CMakeLists.txt) with the toolchain
# of scripts/build-windows.sh (built into its cache first when missing), and
# runs the test under Wine on the X display HOTARU_WINE_DISPLAY.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$source_dir/build-windows/cross}
cd "$source_dir"
cache_root=${HOTARU_WINDOWS_CACHE:-/var/cache/hotaru-windows}
toolchain=$(ls -d "$cache_root"/mingw-*-qt-* 2>/dev/null | grep -v '\.work$' | while read -r d; do
    [ -e "$d/built" ] && echo "$d"; done | tail -1 || true)
if [ -z "$toolchain" ]; then
    ./scripts/build-windows.sh toolchain
    toolchain=$(ls -d "$cache_root"/mingw-*-qt-* | grep -v '\.work$' | tail -1)
fi
prefix=$toolchain/prefix
cmake -S tests/windows/cross -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" -DHOTARU_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DQT_HOST_PATH=/usr -DCMAKE_BUILD_TYPE=Release >/dev/null
jobs=$(nproc); [ "$jobs" -le 6 ] || jobs=6
cmake --build "$build" -j"$jobs" --target hotaru_windows_libraries tst_platform

# The DLLs from the cache and the compiler's runtime, found by Wine's own
# search path; the Windows platform plugin from the cache.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
export WINEPATH="$(winpath "$prefix/bin");$(winpath "$runtime");$(winpath /usr/x86_64-w64-mingw32/lib)"
export QT_PLUGIN_PATH=$(winpath "$prefix/plugins")
# shellcheck source=../../../scripts/wine-session.sh
source scripts/wine-session.sh
start_wine_session
windows/wine-test.sh "$build/bin/tst_platform.exe" "$@"
