#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tst_install.sh <build folder> <closer library> <version>
#
# Installs the build into a scratch prefix and checks the installation as an
# administrator and the users of a machine meet it: the layout, the desktop
# entry, the metainfo, the icons and the man page; the launcher running the
# one shared executable in each user's own folder (also in a folder an
# earlier launcher made, with its stale copy of the program), as a user who
# cannot write to the prefix; a portable installation; and the uninstall.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
cleanup() { chmod -R u+w "$scratch"; rm -rf "$scratch"; }
trap cleanup EXIT
chmod 755 "$scratch"
prefix=$scratch/prefix
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" || fail "$what"; }

# The install leaves the build's own manifest (read by the uninstall target)
# alone: a component install writes install_manifest_<component>.txt.
cmake --install "$build" --prefix "$prefix" --component Unspecified > /dev/null
manifest=$build/install_manifest_Unspecified.txt

# ---- layout -----------------------------------------------------------------
for f in bin/hotaru libexec/hotaru/hotaru libexec/hotaru/hotaru-install.ini \
  share/hotaru/readme.txt share/hotaru/busyu/busyu.dat share/hotaru/busyu/iti.dat \
  share/hotaru/busyu/1.jpg share/hotaru/busyu/iti1.jpg \
  share/hotaru/mondai/1.dat share/hotaru/mondai/7.dat share/man/man1/hotaru.1.gz \
  share/doc/hotaru/copyright share/doc/hotaru/changelog.gz; do
  check "installed: $f" test -f "$prefix/$f"
done
# The executable is there once, beside its installation file; the launcher is
# the only other program.
executables=$(cd "$prefix" && find . -type f -perm -u+x | sort | tr '\n' ' ')
check "executables are bin/hotaru and libexec/hotaru/hotaru, found: $executables" \
  test "$executables" = "./bin/hotaru ./libexec/hotaru/hotaru "
check "the installation file names the working folder as the program's" \
  grep -qx $'ProgramFolder=./\r' "$prefix/libexec/hotaru/hotaru-install.ini"

# ---- icons, named after the application's id ----------------------------------
metainfo=$(find "$prefix/share/metainfo" -name '*.metainfo.xml')
id=$(basename "$metainfo" .metainfo.xml)
png_size() { # width x height from the PNG header
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
for s in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${s}x$s/apps/$id.png
  check "icon ${s}x$s" test "$(png_size "$icon" 2> /dev/null)" = "${s}x$s"
done
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
check "scalable icon is an SVG" grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg"

# ---- desktop entry and metainfo ---------------------------------------------
desktop=$prefix/share/applications/$id.desktop
teacher=$prefix/share/applications/$id.teacher.desktop
entries=$(find "$prefix/share/applications" -name '*.desktop' | sort | tr '\n' ' ')
check "the program's and the teacher's desktop entries, named after the metainfo's id ($id): $entries" \
  test "$entries" = "$desktop $teacher "
check "desktop entry validates" desktop-file-validate "$desktop"
check "teacher's desktop entry validates" desktop-file-validate "$teacher"
check "teacher's desktop entry opens the class window" grep -qx 'Exec=hotaru --teacher' "$teacher"
check "teacher's desktop entry is ほたる君（先生用）" grep -qx 'Name\[ja\]=ほたる君（先生用）' "$teacher"
for key in 'Exec=hotaru' "Icon=$id" 'Keywords=kanji;' 'Keywords\[ja\]=漢字;'; do
  check "desktop entry has $key" grep -q "^$key" "$desktop"
done
check "metainfo validates" appstreamcli validate --pedantic --no-net "$metainfo"
check "metainfo launches the desktop entry" \
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
check "metainfo has Japanese keywords" grep -q '<keyword xml:lang="ja">部首</keyword>' "$metainfo"

# ---- man page ---------------------------------------------------------------
man_warnings=$(zcat "$prefix/share/man/man1/hotaru.1.gz" | groff -k -man -Tutf8 -ww -z 2>&1)
check "man page formats without warnings: $man_warnings" test -z "$man_warnings"
check "man page is hotaru(1)" zgrep -q '^\.TH HOTARU 1 ' "$prefix/share/man/man1/hotaru.1.gz"

# ---- the launcher, as users who cannot write to the prefix -------------------
closer=$scratch/closer.so
cp "$2" "$closer" && chmod 644 "$closer"
if [ "$(id -u)" = 0 ]; then
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
  give_user() { chown -R nobody:nogroup "$@"; }
else
  chmod -R a-w "$prefix"
  as_user() { "$@"; }
  give_user() { :; }
fi
check "the user cannot write to the data folder" as_user test ! -w "$prefix/share/hotaru"
check "the user cannot write to the program's folder" as_user test ! -w "$prefix/libexec/hotaru"

# run_hotaru <who: as_user or env> <home> <logon> [VAR=value...]: one start
# through the launcher; prints what the closer saw.
run_hotaru() {
  local who=$1 home=$2 logon=$3 report
  shift 3
  report=$(mktemp "$scratch/report.XXXXXX")
  chmod 666 "$report"
  (cd / && $who env HOME="$home" "$@" HOTARU_CLOSER_LOGON="$logon" HOTARU_CLOSER_REPORT="$report" \
    LD_PRELOAD="$closer" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    timeout 120 "$prefix/bin/hotaru") || echo "exit status $?"
  cat "$report"
}
guest=$'caption: ほたる君 ver.2     ようこそ ゲスト さん'

# Asking for the version opens no window and makes no folder.
version_home=$scratch/version-home
mkdir "$version_home"
give_user "$version_home"
seen=$(cd / && as_user env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$version_home" \
  "$prefix/bin/hotaru" --version 2>&1) || fail "--version exited with $?"
check "--version without a display: $seen" test "$seen" = "hotaru $3"
check "--version makes no user folder" test -z "$(ls -A "$version_home")"

# A folder the earlier launcher made: its copy of the program, links into the
# old lib/hotaru, a user folder and a settings file that reads a full name.
home=$scratch/home
own=$home/.local/share/hotaru
mkdir -p "$own/user"
printf '#!/bin/sh\ntouch %s/stale-copy-ran\n' "$home" > "$own/hotaru"
chmod 755 "$own/hotaru"
for f in mondai busyu readme.txt hotaru-install.ini; do ln -s "$prefix/lib/hotaru/$f" "$own/$f"; done
printf '\xef\xbb\xbf[IniFile]\r\nLoadIniFile=1\r\n[Option]\r\nFullName=山田\r\n' > "$own/tarohotaru.ini"
give_user "$home"

seen=$(run_hotaru as_user "$home" "+taro pass1")
check "registering in the old folder: $seen" test "$seen" = \
  $'box: 確認のため、同じパスワードを「再入力」にもう一度入れてください\ncaption: ほたる君 ver.2     ようこそ taro さん'
check "the stale copy did not run" test ! -e "$home/stale-copy-ran"
check "the stale copy is gone" test ! -e "$own/hotaru"
check "the link to the old installation file is gone" test ! -L "$own/hotaru-install.ini"
for f in mondai busyu readme.txt; do
  check "$f links to the shared data" test "$(readlink "$own/$f")" = "$prefix/share/hotaru/$f"
done
check "one user file in the user's folder" test "$(find "$own/user" -name '*.snb' | wc -l)" = 1
check "no program in the user's folder" test -z "$(find "$own" -type f -perm -u+x)"

seen=$(run_hotaru as_user "$home" "taro pass1")
check "logging on reads the settings file in the user's folder: $seen" \
  test "$seen" = $'caption: ほたる君 ver.2     ようこそ 山田 さん'

# A new user with XDG_DATA_HOME set gets a private folder of links there.
seen=$(run_hotaru as_user "$home" "" XDG_DATA_HOME="$home/data")
check "a guest start: $seen" test "$seen" = "$guest"
check "the folder under XDG_DATA_HOME is private" test "$(stat -c %a "$home/data/hotaru")" = 700
check "the folder holds only the links" \
  test "$(cd "$home/data/hotaru" && find . -mindepth 1 -printf '%y %p\n' | sort | tr '\n' ' ')" = \
  "l ./busyu l ./mondai l ./readme.txt "

# ---- a portable installation: the data folder is the owner's -----------------
chmod -R u+w "$prefix"
owner_home=$scratch/owner
mkdir "$owner_home"
seen=$(run_hotaru env "$owner_home" "+hanako pass2")
check "registering in a portable installation: $seen" test "$seen" = \
  $'box: ユーザーデータのフォルダが存在しません。新しくフォルダを作成しますか？\nbox: 確認のため、同じパスワードを「再入力」にもう一度入れてください\ncaption: ほたる君 ver.2     ようこそ hanako さん'
check "the user file is in the installation" \
  test "$(find "$prefix/share/hotaru/user" -name '*.snb' | wc -l)" = 1
check "no user folder of its own" test ! -e "$owner_home/.local/share/hotaru"

# ---- uninstall --------------------------------------------------------------
cmake -DMANIFEST="$manifest" -P "$build/data/uninstall.cmake" > /dev/null
left=$(cd "$prefix" && find . -type f | sed 's|/[^/]*\.snb$|/<user file>|' | sort | tr '\n' ' ')
check "uninstall leaves only the portable user's file, found: $left" \
  test "$left" = "./share/hotaru/user/<user file> "
check "uninstall removes the program's folder" test ! -e "$prefix/libexec/hotaru"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "installation checks passed"
