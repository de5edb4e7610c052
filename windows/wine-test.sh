#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# wine-test.sh <test executable> [arguments...]
# Runs a QtTest executable of the Windows build under Wine (the prefix and
# the display of the environment) and prints its report: without a console,
# QtTest's own output never reaches a Unix pipe, so it writes to a file.
# HOTARU_WINE_DLL_DIRS (folders separated by ':') are where its DLLs are
# found, beside the executable's own folder. The exit status is the test's.
set -u
exe=$1
shift
if [ -n "${HOTARU_WINE_DLL_DIRS:-}" ]; then
    WINEPATH=$(printf '%s' "$HOTARU_WINE_DLL_DIRS" | tr ':' '\n' | sed 's|^|Z:|' | tr '/\n' '\\;')
    export WINEPATH
fi
report=$(mktemp)
QT_FORCE_STDERR_LOGGING=1 wine "$exe" -o "Z:$(printf '%s' "$report" | tr / '\\'),txt" "$@"
status=$?
cat "$report"
rm -f "$report"
exit $status
