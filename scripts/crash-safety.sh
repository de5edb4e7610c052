#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Crash safety under load: kills processes at random moments while they change
# a password or save a settings file (tests/harden), while they append
# result records (tests/users) and while they append answers to a history
# (tests/learning), KILLS times per kind (default 200). Prints the kills,
# acknowledged changes and losses of every kind.
#   scripts/crash-safety.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-200}
builddir=${BUILD_DIR:-build}
cmake -S . -B "$builddir" >/dev/null
cmake --build "$builddir" -j2 --target tst_crashsafety hotaru_crash_victim tst_historycrash >/dev/null
export QT_QPA_PLATFORM=offscreen HOTARU_CRASH_KILLS=$kills
"$builddir/tests/tst_crashsafety" 2>&1 | grep -E 'QINFO|QWARN|FAIL|Totals' | sed 's/^QINFO  : TstCrashSafety::killedWhileChanging//'
if [ -x "$builddir/tests/tst_users_crash" ]; then
  echo "appending records (tests/users, its own count of kills):"
  "$builddir/tests/tst_users_crash" 2>&1 | grep -E 'QINFO|QWARN|QDEBUG|FAIL|Totals' || true
fi
echo "appending answers to a history (tests/learning):"
"$builddir/tests/tst_historycrash" 2>&1 | grep -E 'QINFO|QWARN|FAIL|Totals' | sed 's/^QINFO  : TstHistoryCrash::killedWhileAppending() //'
