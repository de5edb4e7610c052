#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Level button to the first question shown, with the shipped data set and the
# lower levels mixed in at weight 10 (and without them, for the ratio),
# offscreen, RUNS presses per level and setting (default 21). Never fails on a
# figure.
#   scripts/bench-levelstart.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
builddir=${BUILD_DIR:-build}
cmake -S . -B "$builddir" >/dev/null
cmake --build "$builddir" -j2 --target bench_levelstart hotaru_data >/dev/null
cd "$builddir/bin" && QT_QPA_PLATFORM=offscreen ../bench/bench_levelstart "${1:-21}"
