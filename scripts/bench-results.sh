#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The results window over 10,000 records (bench/results: open, repaint,
# scroll to the end of the graph), with the process's peak memory as the
# kernel counts it (/usr/bin/time -v). Never fails on a figure.
#   scripts/bench-results.sh
set -euo pipefail
cd "$(dirname "$0")/.."
builddir=${BUILD_DIR:-build}
cmake -S . -B "$builddir" >/dev/null
cmake --build "$builddir" -j2 --target bench_seiseki >/dev/null
log=$(mktemp)
QT_QPA_PLATFORM=offscreen /usr/bin/time -v "$builddir/bench/bench_seiseki" 2>"$log"
grep -E 'Maximum resident set size|Elapsed \(wall clock\)' "$log" | sed 's/^\s*/whole run: /'
rm -f "$log"
