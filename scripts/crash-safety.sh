#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Crash safety under load: kills processes at random moments (SIGKILL, SIGTERM
# and SIGHUP in turn) while they change a password, save a settings file or
# change the class's assignments
# (tests/harden), while they append result records (tests/users) and while
# they append answers to a history (tests/learning), KILLS times per kind
# (default 200); ends the real program by SIGTERM, SIGHUP and SIGKILL in the
# middle of its sets (KILLS/10 rounds, at least 6) and runs it under a
# file-size limit (ulimit -f); and lets a copy meet a stale lock of each kind.
# Prints the kills, acknowledged changes and losses of every kind.
#   scripts/crash-safety.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-200}
builddir=${BUILD_DIR:-build}
cmake -S . -B "$builddir" >/dev/null
cmake --build "$builddir" -j2 --target tst_crashsafety hotaru_crash_victim tst_historycrash tst_users_crash \
  tst_userfile_race tst_programend >/dev/null
# Many kills take longer than QtTest's five minutes per test function.
export QT_QPA_PLATFORM=offscreen HOTARU_CRASH_KILLS=$kills QTEST_FUNCTION_TIMEOUT=7200000
"$builddir/tests/tst_crashsafety" 2>&1 | grep -E 'QINFO|QWARN|FAIL|Totals' | sed 's/^QINFO  : TstCrashSafety::killedWhileChanging//'
echo "appending records (tests/users, its own count of kills):"
"$builddir/tests/tst_users_crash" 2>&1 | grep -E 'QINFO|QWARN|QDEBUG|FAIL|Totals' || true
echo "appending answers to a history (tests/learning):"
"$builddir/tests/tst_historycrash" 2>&1 | grep -E 'QINFO|QWARN|FAIL|Totals' | sed 's/^QINFO  : TstHistoryCrash::killedWhileAppending() //'
echo "the program ended in its sets, and under ulimit -f (tests/harden):"
rounds=$((kills / 10 > 6 ? kills / 10 : 6))
HOTARU_CRASH_KILLS=$rounds "$builddir/tests/tst_programend" 2>&1 | grep -E 'QINFO|QWARN|FAIL|Totals' \
  | sed 's/^QINFO  : TstProgramEnd::killedDuringSets() //' | cut -c1-300
echo "a stale lock of each kind (tests/users):"
"$builddir/tests/tst_userfile_race" staleLockOfEachKind 2>&1 | grep -E 'PASS|FAIL|SKIP|Totals' \
  | sed 's/^PASS   : TstUserFileRace::staleLockOfEachKind/taken over or reported as it should: /'
