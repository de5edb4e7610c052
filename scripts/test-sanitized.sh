#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer in
# a build folder of its own (default build-asan) and runs the whole test suite
# there. Any leak, memory error or undefined behaviour fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
builddir=${1:-build-asan}

cmake -S . -B "$builddir" -DCMAKE_BUILD_TYPE=Debug -DHOTARU_SANITIZE=ON
cmake --build "$builddir" -j2

# Leaks inside Qt's and fontconfig's own caches are not ours; the list of
# those (and only those) is kept in scripts/lsan.supp.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$builddir" --output-on-failure
