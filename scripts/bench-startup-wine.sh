#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up under Wine: the time from process start to the first window
# mapped on the X display, for the Windows build of the program (its logon
# dialog) and of the minimal Qt Widgets window under Wine and for the
# minimal window's Linux build, RUNS interleaved runs each
# (default 15). Prints medians and the ratio; never fails on a figure.
#   scripts/bench-startup-wine.sh [RUNS]
# Needs scripts/build-windows.sh programs to have run (BUILD_DIR, default
# build-windows) and builds bench_startup in the Linux build folder (build).
# Uses its own Wine prefix, whose server is kept running between the runs as
# Windows keeps its own, on Xvfb at HOTARU_WINE_DISPLAY (default :44).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
program=$PWD/${BUILD_DIR:-build-windows}/program
[ -f "$program/bench_minimal_window.exe" ] || { echo "no $program: run scripts/build-windows.sh programs" >&2; exit 2; }
cmake -S . -B build >/dev/null
cmake --build build -j2 --target bench_minimal_window bench_startup >/dev/null

source scripts/wine-session.sh
start_wine_session
# Wine's server stays between the runs, as Windows keeps running.
wineserver -p

# bench_startup starts a program without arguments: a starter for Wine's.
mkdir "$wine_scratch/under-wine"
cat > "$wine_scratch/under-wine/minimal_window" <<EOF
#!/bin/sh
exec wine "$program/bench_minimal_window.exe"
EOF
cat > "$wine_scratch/under-wine/hotaru" <<EOF
#!/bin/sh
exec wine "$program/hotaru.exe"
EOF
chmod +x "$wine_scratch/under-wine/minimal_window" "$wine_scratch/under-wine/hotaru"

echo "start-up to the first window, $runs runs each (display $DISPLAY; processor time is the"
echo "started process's own, without Wine's server)"
build/bench/bench_startup "$runs" \
  "ほたる君 ver.2" "$program" "$wine_scratch/under-wine/hotaru" \
  "minimal window" "$program" "$wine_scratch/under-wine/minimal_window" \
  "minimal window" "$PWD/build/bench" "$PWD/build/bench/bench_minimal_window"
