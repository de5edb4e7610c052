#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The answer history at 100,000 answers (reading it, the statistics window,
# weak-first sets, fitting the memory model, saving a set, memory), then the
# learning efficiency of weak-first sets against random ones with LEARNERS
# simulated learners per cell (default 30; seven families of learners,
# seven conditions) at ６級 and ４級, and the fitted model's log-loss; the
# test day (the share of the level right at a test 60 days away, with and
# without 「検定日」); then, for the power-law learners who knew much before,
# weak-first sets against a reference that knows each learner's hidden
# memory; with the process's peak memory as the kernel counts it
# (/usr/bin/time -v). Never fails on a figure.
# The cells run in JOBS processes side by side (default 8, the most this
# machine's developers may take); the whole table takes about JOBS times
# less than its processor time, which the last line gives.
#   [BASE_BUILD_DIR=dir] scripts/bench-learning.sh [LEARNERS] [JOBS] [PART]
# PART: "speed" for the history's figures alone, "tables" for the tables
# alone; both by default.
set -euo pipefail
cd "$(dirname "$0")/.."
builddir=${BUILD_DIR:-build}
learners=${1:-30}
jobs=${2:-8}
part=${3:-all}
cmake -S . -B "$builddir" >/dev/null
cmake --build "$builddir" -j2 --target bench_learning bench_efficiency bench_testday bench_reference >/dev/null
bench="$builddir/bench"
log=$(mktemp)
out=$(mktemp -d)
trap 'rm -rf "$log" "$out"' EXIT
# With BASE_BUILD_DIR (another build's folder, its bench_learning built),
# its figures and these are measured side by side, in turns, twice.
speed() {
  echo "== the answer history at 100,000 answers${2:+, $2}"
  QT_QPA_PLATFORM=offscreen /usr/bin/time -v "$1/bench_learning" 2>"$log"
  grep -E 'Maximum resident set size' "$log" | sed 's/^\s*/whole run: /'
}
if [ "$part" != tables ]; then
  if [ -n "${BASE_BUILD_DIR:-}" ]; then
    for round in 1 2; do
      speed "$BASE_BUILD_DIR/bench" "$BASE_BUILD_DIR, round $round"
      speed "$bench" "$builddir, round $round"
    done
  else
    speed "$bench"
  fi
fi
[ "$part" = speed ] && exit 0

# One line per cell: its output file, then the command.
families=$(seq 1 7)
conditions=$(seq 1 7)
{
  for level in 6 4; do
    for f in $families; do
      for c in $conditions; do echo "$out/eff-$level-$f-$c $bench/bench_efficiency $learners $level $f $c"; done
      echo "$out/loss-$level-$f $bench/bench_efficiency $learners $level $f logloss"
      echo "$out/test-$level-$f $bench/bench_testday $learners $level $f"
    done
    echo "$out/ref-$level $bench/bench_reference $learners $level 5"
  done
} >"$out/tasks"
/usr/bin/time -f '%e %U' -o "$out/time" xargs -P "$jobs" -L 1 sh -c 'file=$1; shift; "$@" >"$file"' cell <"$out/tasks"

# The table rows of each cell's output, under the heading of the first.
rows() { grep -E '^\| ' "$1" | grep -vE '^\| (family|sets) \|' || true; }
for level in 6 4; do
  echo
  echo "== learning efficiency, level file $level.dat"
  grep -E '^(level file|goal:)' "$out/eff-$level-1-1"
  echo
  echo "| family | condition | random | weak first | change | worse | fixed rates | change | worse |"
  echo "|---|---|---:|---:|---:|---:|---:|---:|---:|"
  for f in $families; do for c in $conditions; do rows "$out/eff-$level-$f-$c"; done; done
  echo
  grep -E '^the memory model' "$out/loss-$level-1"
  echo
  echo "| family | learners | fixed | fitted | change | fitted better |"
  echo "|---|---:|---:|---:|---:|---:|"
  for f in $families; do rows "$out/loss-$level-$f"; done
  echo
  echo "== the test day, level file $level.dat"
  grep -E '^(level file|score:)' "$out/test-$level-1"
  echo
  echo "| family | random | weak first | change | below | with 検定日 | change | below |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|"
  for f in $families; do rows "$out/test-$level-$f"; done
  echo
  grep -E '^power law \+ transfer, sets by' "$out/test-$level-1" || true
done
for level in 6 4; do
  echo
  echo "== against a reference that knows the learner's memory, level file $level.dat"
  cat "$out/ref-$level"
done
echo
read -r wall cpu <"$out/time"
echo "the tables took $wall s in $jobs processes side by side (processor $cpu s)"
