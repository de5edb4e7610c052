#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# wine-test.sh <test executable> [arguments...]
# Runs a QtTest executable of the Windows build under Wine (the prefix and
# the display of the environment) and prints its report: without a console,
# QtTest's own output never reaches a Unix pipe, so it writes to a file.
# The exit status is the test's.
set -u
exe=$1
shift
report=$(mktemp)
QT_FORCE_STDERR_LOGGING=1 wine "$exe" -o "Z:$(printf '%s' "$report" | tr / '\\'),txt" "$@"
status=$?
cat "$report"
rm -f "$report"
exit $status
