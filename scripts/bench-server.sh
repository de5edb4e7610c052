#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The school server on a PostgreSQL cluster of its own over loopback: a
# set's save (median, p99), 100 seats saving at once (sets per second,
# p99), and the class window's reading for 40 learners with 10,000 answers
# each and 1,000 with 2,000 each. Needs PostgreSQL (scripts/setup.sh); as
# root the cluster runs as nobody. Never fails on a figure.
#   scripts/bench-server.sh [LEARNERS ANSWERS]
set -euo pipefail
cd "$(dirname "$0")/.."
builddir=${BUILD_DIR:-build}
cmake -S . -B "$builddir" >/dev/null
cmake --build "$builddir" -j2 --target bench_server >/dev/null
"$builddir/bench/bench_server" "$@"
