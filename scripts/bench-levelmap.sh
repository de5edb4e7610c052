#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# 「級の地図」 of ６級: the model, the window opened with 1,000 answers in
# the history (the target: 100 ms) and with 100,000, and the page printed;
# medians. Never fails on a figure.
#   scripts/bench-levelmap.sh [PDF]   with PDF: keeps the printed page there
set -euo pipefail
cd "$(dirname "$0")/.."
builddir=${BUILD_DIR:-build}
cmake -S . -B "$builddir" >/dev/null
cmake --build "$builddir" -j2 --target bench_levelmap >/dev/null
QT_QPA_PLATFORM=offscreen "$builddir/bench/bench_levelmap" "$@"
