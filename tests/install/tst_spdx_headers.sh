#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tst_spdx_headers.sh <source folder>
#
# Every tracked source file of the tree carries its SPDX licence line, and
# scripts/spdx-headers.sh, which adds the line, does so safely: on a small
# tree of every kind of file it heads the sources only, keeps what was in
# them, their modes, a script's #! line, a byte-order mark and CR LF line
# ends, leaves data files, links and headed files alone, and changes nothing
# when run again.
set -euo pipefail
source_dir=$1
script=$source_dir/scripts/spdx-headers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" || fail "$what"; }

# ---- the script on a small tree ---------------------------------------------
tree=$scratch/tree
mkdir -p "$tree/sub" "$tree/data"
cd "$tree"
printf '#pragma once\nint f();\n' > sub/f.h
printf '\xef\xbb\xbf#include "f.h"\r\nint f() { return 1; }\r\n' > sub/f.cpp
printf 'add_library(f sub/f.cpp)\n' > CMakeLists.txt
printf 'set(X 1)' > sub/extra.cmake
printf '#!/bin/sh\necho run\n' > run
chmod 755 run
printf '#!/bin/bash\nset -e\n' > sub/tool.sh
chmod 750 sub/tool.sh
printf '#pragma once\n#define V "@V@"\n' > sub/Version.h.in
printf '// SPDX-License-Identifier: MIT\nint g();\n' > sub/g.h
printf '1,2,3\n' > data/table.dat
printf '#!/usr/bin/python3\nprint(1)\n' > data/tool.py
printf 'plain text\n' > data/notes.txt
ln -s f.h sub/link.h
printf 'int untracked();\n' > sub/untracked.h
git init -q . && git add sub/f.h sub/f.cpp CMakeLists.txt sub/extra.cmake run sub/tool.sh \
  sub/Version.h.in sub/g.h data sub/link.h

before_data=$(cat data/table.dat data/tool.py data/notes.txt | md5sum)
check "--check fails while headers are missing" bash -c '! "$0" --check "$1" > /dev/null 2>&1' "$script" "$tree"
bash "$script" "$tree" > "$scratch/first.log"
check "--check passes once the headers are in" bash "$script" --check "$tree"

gpl='SPDX-License-Identifier: GPL-3.0-or-later'
check "C++ header headed first" test "$(cat sub/f.h)" = "// $gpl"$'\n#pragma once\nint f();'
hex() { od -An -tx1 | tr -d ' \n'; }
check "byte-order mark kept first" test "$(head -c 6 sub/f.cpp | hex)" = efbbbf2f2f20
check "CR LF header line in a CR LF file" test "$(sed -n 1p sub/f.cpp | hex | tail -c 4)" = 0d0a
check "the C++ source kept its code" grep -q 'int f() { return 1; }' sub/f.cpp
check "CMakeLists.txt headed" test "$(head -n 1 CMakeLists.txt)" = "# $gpl"
check "a file without a last line end kept whole" test "$(cat sub/extra.cmake)" = "# $gpl"$'\nset(X 1)'
check "script keeps its #! line first" test "$(head -n 2 run)" = $'#!/bin/sh\n'"# $gpl"
check "script keeps its mode" test "$(stat -c %a run) $(stat -c %a sub/tool.sh)" = "755 750"
check "shell script headed" test "$(sed -n 2p sub/tool.sh)" = "# $gpl"
check "configured header headed" test "$(head -n 1 sub/Version.h.in)" = "// $gpl"
check "a file with another SPDX line is left alone" test "$(head -n 1 sub/g.h)" = "// SPDX-License-Identifier: MIT"
check "data files untouched" test "$(cat data/table.dat data/tool.py data/notes.txt | md5sum)" = "$before_data"
check "a link stays a link" test -L sub/link.h
check "an untracked file is not touched" test "$(cat sub/untracked.h)" = "int untracked();"
check "no temporary file left" test -z "$(find . -name '*.spdx.*')"
check "seven files headed" test "$(grep -c '^header added' "$scratch/first.log")" = 7
sums=$(find . -path ./.git -prune -o -type f -print0 | sort -z | xargs -0 md5sum)
bash "$script" "$tree" > "$scratch/second.log"
check "a second run changes nothing" \
  test "$(find . -path ./.git -prune -o -type f -print0 | sort -z | xargs -0 md5sum)" = "$sums"
check "a second run reports nothing" test ! -s "$scratch/second.log"

# ---- the project's own tree -------------------------------------------------
if [ -e "$source_dir/.git" ]; then
  check "every tracked source has its SPDX line (run scripts/spdx-headers.sh)" bash "$script" --check "$source_dir"
else
  echo "not a git checkout: the tree's own headers are not checked"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "SPDX header checks passed"
