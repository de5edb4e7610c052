#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up benchmark: time from process start to the program's first window
# (the logon dialog) mapped on an X display, side by side with a minimal Qt
# Widgets program, RUNS runs each (default 15). Prints medians and the ratio;
# never fails on a figure.
#   scripts/bench-startup.sh [RUNS]
# Uses $DISPLAY when set, else starts its own Xvfb on :15 (HOTARU_BENCH_DISPLAY).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
builddir=${BUILD_DIR:-build}

command -v Xvfb >/dev/null && command -v xdpyinfo >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb x11-utils libx11-dev
cmake -S . -B "$builddir" >/dev/null
cmake --build "$builddir" -j2 --target hotaru bench_minimal_window bench_startup >/dev/null

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=${HOTARU_BENCH_DISPLAY:-:15}
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

bin=$PWD/$builddir/bin
echo "start-up to the first window, $runs runs each (display $DISPLAY)"
"$builddir/bench/bench_startup" "$runs" \
  "ほたる君" "$bin" "$bin/hotaru" \
  "minimal window" "$bin" "$PWD/$builddir/bench/bench_minimal_window"
