#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every source file of the project its licence header, an SPDX line:
#   // SPDX-License-Identifier: GPL-3.0-or-later     C++ sources and headers
#   # SPDX-License-Identifier: GPL-3.0-or-later      CMake files, shell scripts
# The line goes first, after a script's #! line (and after a byte-order mark).
# Data files (the data set, fixtures, fuzz inputs, documents) get none.
#
#   scripts/spdx-headers.sh [--check] [FOLDER]
#
# FOLDER is the top of the source tree (the script's own by default). Its
# tracked files are looked at (all files outside build folders when it is
# not a git checkout). A file that has an SPDX line among its first lines,
# whatever the licence it names, is left as it is, so running the script
# again changes nothing. With --check nothing is changed: the files that lack
# the line are listed and the exit status is 1 if there are any.
set -euo pipefail
check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
top=${1:-$(dirname "$0")/..}
cd "$top"

licence="GPL-3.0-or-later"

source_files() {
  if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git ls-files -z
  else
    find . \( -name '.git' -o -name 'build*' \) -prune -o -type f -printf '%P\0'
  fi
}

# Sets comment to what starts a header line in FILE, or to nothing for a
# data file. Builtins only: the script looks at every file of the tree.
comment_of() {
  local file=$1 first=""
  comment=""
  case "${file##*/}" in
    *.cpp | *.cc | *.cxx | *.h | *.hpp | *.h.in) comment="//" ;;
    CMakeLists.txt | *.cmake | *.cmake.in) comment="#" ;;
    *.sh | *.sh.in | *.bash) comment="#" ;;
    *.*) ;;
    *)
      # A script without an extension, known by its #! line.
      IFS= read -r first < "$file" || true
      if [[ ${first%$'\r'} =~ ^\#!(/usr)?/bin/(env\ +)?(ba|da)?sh($|\ ) ]]; then comment="#"; fi
      ;;
  esac
}

has_header() {
  local lines
  mapfile -n 5 -t lines < "$1"
  [[ "${lines[*]}" == *SPDX-License-Identifier:* ]]
}

# Writes FILE anew with the header line in place, through a file beside it
# renamed over it, so that an interrupted run leaves either file whole; the
# file keeps its mode. A file with CR LF line ends gets a CR LF line, and a
# byte-order mark stays first.
add_header() {
  local file=$1 comment=$2 line end="" skip=0 tmp
  line="$comment SPDX-License-Identifier: $licence"
  local first
  IFS= read -r first < "$file" || true
  if [[ $first == *$'\r' ]]; then end=$'\r'; fi
  if [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' \n')" = efbbbf ]; then skip=3; fi
  tmp=$(mktemp "$file.spdx.XXXXXX")
  if [[ $first == '#!'* ]]; then
    { printf '%s\n' "$first"; printf '%s%s\n' "$line" "$end"; tail -n +2 "$file"; } > "$tmp"
  else
    { head -c "$skip" "$file"; printf '%s%s\n' "$line" "$end"; tail -c +$((skip + 1)) "$file"; } > "$tmp"
  fi
  chmod --reference="$file" "$tmp"
  mv -f "$tmp" "$file"
}

missing=0
while IFS= read -r -d '' file; do
  # Links and files gone from the work tree are not sources to write.
  [ -f "$file" ] && [ ! -L "$file" ] || continue
  comment_of "$file"
  [ -n "$comment" ] || continue
  has_header "$file" && continue
  missing=$((missing + 1))
  if $check; then
    echo "no SPDX header: $file"
  else
    add_header "$file" "$comment"
    echo "header added: $file"
  fi
done < <(source_files)

if $check && [ "$missing" -gt 0 ]; then
  echo "$missing source files lack the SPDX line; scripts/spdx-headers.sh adds it" >&2
  exit 1
fi
