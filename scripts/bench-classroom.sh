#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The class window over 40 learners with 10,000 answers each, 40 with
# 100,000 and 1,000 with 2,000: opening it, memory, 中止, another period,
# another level and sorting, with the process's peak memory as
# the kernel counts it. The classes are written once into the temporary
# folder and kept (hotaru-bench-class-*). Never fails on a figure.
#   scripts/bench-classroom.sh [LEARNERS ANSWERS]
set -euo pipefail
cd "$(dirname "$0")/.."
builddir=${BUILD_DIR:-build}
cmake -S . -B "$builddir" >/dev/null
cmake --build "$builddir" -j2 --target bench_classroom >/dev/null
log=$(mktemp)
QT_QPA_PLATFORM=offscreen /usr/bin/time -v "$builddir/bench/bench_classroom" "$@" 2>"$log"
grep -E 'Maximum resident set size' "$log" | sed 's/^\s*/whole run: /'
rm -f "$log"
