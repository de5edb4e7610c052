#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The answer history at 100,000 answers (reading it, the statistics window,
# weak-first sets, fitting the memory model, saving a set, memory), then the
# learning efficiency of weak-first sets against random ones with LEARNERS
# simulated learners per cell (default 30; four families of learners, five
# conditions) at ６級 and ４級, and the fitted model's log-loss; then, for
# the power-law learners who knew much before, weak-first sets against a
# reference that knows each learner's hidden memory; with the
# process's peak memory as the kernel counts it (/usr/bin/time -v). Never
# fails on a figure. The efficiency takes about 2 minutes of processor time
# at ６級 and 30 learners.
#   scripts/bench-learning.sh [LEARNERS]
set -euo pipefail
cd "$(dirname "$0")/.."
builddir=${BUILD_DIR:-build}
cmake -S . -B "$builddir" >/dev/null
cmake --build "$builddir" -j2 --target bench_learning bench_efficiency bench_reference >/dev/null
log=$(mktemp)
echo "== the answer history at 100,000 answers"
QT_QPA_PLATFORM=offscreen /usr/bin/time -v "$builddir/bench/bench_learning" 2>"$log"
grep -E 'Maximum resident set size' "$log" | sed 's/^\s*/whole run: /'
rm -f "$log"
for level in 6 4; do
  echo
  echo "== learning efficiency, level file $level.dat"
  "$builddir/bench/bench_efficiency" "${1:-30}" "$level"
done
for level in 6 4; do
  echo
  echo "== against a reference that knows the learner's memory, level file $level.dat"
  "$builddir/bench/bench_reference" "${1:-30}" "$level" 5
done
