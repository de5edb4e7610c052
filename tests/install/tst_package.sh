#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tst_package.sh <build folder> <source folder> <closer library> <version>
#
# Builds the Debian package with CPack from the build and checks it as a
# school's administrator meets it: its name and control fields, the
# dependencies of every library the program links, its contents and their
# owners and modes, the installation file kept as a configuration file, and
# lintian's verdict (no error; the warnings are printed). Then it unpacks the
# package into a scratch root and starts the program from there as a user
# who cannot write to it: `--version` without a display and without making a
# folder, a registration that also takes the picture of the question screen
# the metainfo shows (build/screenshots/question.png; docs/screenshots/ keeps
# the committed one), and a logon that reads the installation file through
# its link.
set -euo pipefail
build=$1
source_dir=$2
version=$4
scratch=$(mktemp -d)
cleanup() { chmod -R u+w "$scratch"; rm -rf "$scratch"; }
trap cleanup EXIT
chmod 755 "$scratch"
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" || fail "$what"; }
contains() { [[ $1 == *"$2"* ]]; }

# ---- the package ------------------------------------------------------------
arch=$(dpkg --print-architecture)
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$scratch/out/hotaru_${version}_$arch.deb
if [ ! -f "$deb" ]; then
  echo "FAIL: no $(basename "$deb"); CPack made: $(cd "$scratch/out" && ls ./*.deb 2>/dev/null)" >&2
  exit 1
fi
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"

# ---- control fields ---------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
check "Package" test "$(field Package)" = hotaru
check "Version" test "$(field Version)" = "$version"
check "Architecture" test "$(field Architecture)" = "$arch"
check "Section" test "$(field Section)" = education
check "Priority" test "$(field Priority)" = optional
check "Maintainer is a name and an address: $(field Maintainer)" \
  bash -c '[[ $0 =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]]' "$(field Maintainer)"
check "Homepage" contains "$(field Homepage)" "https://"
depends=$(field Depends)
echo "depends: $depends"
echo "recommends: $(field Recommends); suggests: $(field Suggests)"
check "a Japanese font in Depends" contains "$depends" "fonts-ipafont | fonts-noto-cjk"
check "the print library the program loads at the first print in Depends" contains "$depends" "libcups2"
check "Qt's translations recommended" contains "$(field Recommends)" qt6-translations-l10n
description=$(field Description)
check "the synopsis in English" contains "$(head -n 1 <<< "$description")" "drill of kanji radicals"
check "the description in English" contains "$description" "Hotaru (ほたる君) drills the radicals"
check "the description in Japanese" contains "$description" "ほたる君は、漢字の部首を覚えるための練習プログラムです。"

# Every library the program links comes from a package that Depends names.
mkdir "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
program=$root/usr/libexec/hotaru/hotaru
needed=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
check "the program links Qt and libsodium" contains "$needed" libsodium
# dpkg knows a library by the path its package put down, with or without
# /usr in front on a merged /usr, a link or the file it names.
owner_of() {
  local path=$1 candidate
  for candidate in "$path" "/usr${path#/usr}" "${path#/usr}" "$(readlink -f "$path")"; do
    if dpkg -S "$candidate" > "$scratch/owner" 2> /dev/null; then
      head -n 1 "$scratch/owner" | cut -d: -f1
      return
    fi
  done
}
for lib in $needed; do
  path=$(ldconfig -p | awk -v lib="$lib" '$1 == lib && !found { print $NF; found = 1 }')
  owner=$(owner_of "$path")
  check "the package of $lib ($owner) is in Depends" \
    bash -c '[ -n "$1" ] && [[ ", $0," == *", $1 "* || ", $0," == *", $1,"* ]]' "$depends" "$owner"
done

# ---- contents ---------------------------------------------------------------
listing=$(dpkg-deb -c "$deb")
paths=$(awk '{ print $6 }' <<< "$listing" | sed 's|/$||')
for f in ./usr/bin/hotaru ./usr/libexec/hotaru/hotaru ./etc/hotaru/hotaru-install.ini \
  ./usr/share/hotaru/readme.txt ./usr/share/hotaru/EDRDG-LICENCE.txt ./usr/share/hotaru/busyu/busyu.dat \
  ./usr/share/hotaru/mondai/1.dat ./usr/share/man/man1/hotaru.1.gz \
  ./usr/share/doc/hotaru/copyright ./usr/share/doc/hotaru/changelog.gz; do
  check "packaged: $f" grep -qx "$f" <<< "$paths"
done
id=$(cd "$root/usr/share/metainfo" && ls -- *.metainfo.xml | sed 's/\.metainfo\.xml$//')
check "desktop entry named after the id $id" test -f "$root/usr/share/applications/$id.desktop"
for s in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
  check "icon $s named after the id" test -f "$root/usr/share/icons/hicolor/$s/apps/$id.png"
done
check "scalable icon named after the id" test -f "$root/usr/share/icons/hicolor/scalable/apps/$id.svg"
shipped=$(cd "$source_dir/data" && find mondai busyu -type f | sort)
packaged=$(cd "$root/usr/share/hotaru" && find mondai busyu -type f | sort)
check "the whole data set, and nothing more, is packaged" test "$shipped" = "$packaged"
check "everything lies under /usr and /etc/hotaru" \
  test -z "$(grep -vE '^\./($|usr(/|$)|etc(/hotaru)?(/|$))' <<< "$paths")"
check "every entry belongs to root" test -z "$(awk '$2 != "root/root"' <<< "$listing")"
check "folders are rwxr-xr-x" test -z "$(awk '/^d/ && $1 != "drwxr-xr-x"' <<< "$listing")"
executables=$(awk '/^-/ && $1 ~ /x/ { print $6 }' <<< "$listing" | sort | tr '\n' ' ')
check "the launcher and the program are the executables: $executables" \
  test "$executables" = "./usr/bin/hotaru ./usr/libexec/hotaru/hotaru "
check "other files are rw-r--r--" test -z "$(awk '/^-/ && $1 !~ /x/ && $1 != "-rw-r--r--"' <<< "$listing")"
check "the program reads the installation file through a link to /etc" \
  test "$(readlink "$root/usr/libexec/hotaru/hotaru-install.ini")" = /etc/hotaru/hotaru-install.ini
check "the installation file is a configuration file" \
  test "$(dpkg-deb --info "$deb" conffiles)" = /etc/hotaru/hotaru-install.ini
check "the installation file names the working folder as the program's" \
  grep -qx $'ProgramFolder=./\r' "$root/etc/hotaru/hotaru-install.ini"
check "the program is stripped" bash -c '! objdump -h "$0" | grep -q "\.debug_info"' "$program"
check "the copyright file names both licences" \
  bash -c 'grep -q "^License: GPL-3+" "$0" && grep -q "^License: CC-BY-SA-3.0" "$0"' "$root/usr/share/doc/hotaru/copyright"

# ---- lintian ----------------------------------------------------------------
lintian_log=$scratch/lintian.log
if lintian --fail-on error "$deb" > "$lintian_log" 2>&1; then
  echo "lintian: no error; $(grep -c '^W:' "$lintian_log" || true) warnings"
else
  fail "lintian found errors"
fi
cat "$lintian_log"

# ---- the metadata, as installed ---------------------------------------------
check "desktop entry validates" desktop-file-validate "$root/usr/share/applications/$id.desktop"
check "desktop entry's icon is the id" grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop"
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
check "metainfo validates (pedantic)" appstreamcli validate --pedantic --no-net "$metainfo"
check "metainfo's id" grep -q "<id>$id</id>" "$metainfo"
check "metainfo's licences" grep -q '<project_license>GPL-3.0-or-later AND CC-BY-SA-3.0</project_license>' "$metainfo"
check "metainfo's release is the version" grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo"
check "metainfo's screenshot is the committed one" \
  grep -q "<image type=\"source\">https://.*/v$version/docs/screenshots/question.png</image>" "$metainfo"
man_warnings=$(zcat "$root/usr/share/man/man1/hotaru.1.gz" | groff -k -man -Tutf8 -ww -z 2>&1)
check "man page formats without warnings: $man_warnings" test -z "$man_warnings"
check "man page names the version" zgrep -q "^\.TH HOTARU 1 \"[0-9-]*\" \"hotaru $version\"" "$root/usr/share/man/man1/hotaru.1.gz"

# ---- starting the unpacked program --------------------------------------------
closer=$scratch/closer.so
cp "$3" "$closer" && chmod 644 "$closer"
# The package's link names /etc of the machine it is installed on; this root
# is not /, so the link is pointed at the root's own /etc.
ln -sfn "$root/etc/hotaru/hotaru-install.ini" "$root/usr/libexec/hotaru/hotaru-install.ini"
shots=$scratch/shots
mkdir -m 777 "$shots"
if [ "$(id -u)" = 0 ]; then
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
  give_user() { chown -R nobody:nogroup "$@"; }
else
  chmod -R a-w "$root"
  as_user() { "$@"; }
  give_user() { :; }
fi
home=$scratch/home
mkdir "$home"
give_user "$home"

seen=$(cd / && as_user env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$home" "$root/usr/bin/hotaru" --version 2>&1) \
  || fail "--version exited with $?"
check "--version through the launcher, without a display: $seen" test "$seen" = "hotaru $version"
check "--version makes no user folder" test ! -e "$home/.local"

# run_hotaru <logon> [VAR=value...]: one start through the launcher; prints
# what the closer saw.
run_hotaru() {
  local logon=$1 report
  shift
  report=$(mktemp "$scratch/report.XXXXXX")
  chmod 666 "$report"
  (cd / && as_user env HOME="$home" "$@" HOTARU_CLOSER_LOGON="$logon" HOTARU_CLOSER_REPORT="$report" \
    LD_PRELOAD="$closer" timeout 120 "$root/usr/bin/hotaru") || echo "exit status $?"
  cat "$report"
}

own=$home/.local/share/hotaru
seen=$(run_hotaru "+taro pass1" HOTARU_CLOSER_SHOT="$shots/question.png")
check "registering, with the question on screen: $seen" \
  bash -c '[[ $0 == *"caption: ほたる君 ver.2     ようこそ taro さん" ]]' "$seen"
check "one user file in the user's folder" test "$(find "$own/user" -name '*.snb' | wc -l)" = 1
printf '\xef\xbb\xbf[IniFile]\r\nLoadIniFile=1\r\n[Option]\r\nFullName=山田\r\n' > "$scratch/tarohotaru.ini"
(cd / && as_user cp "$scratch/tarohotaru.ini" "$own/tarohotaru.ini")
seen=$(run_hotaru "taro pass1")
check "logging on reads the settings file in the user's folder, as the installation file says: $seen" \
  test "$seen" = $'caption: ほたる君 ver.2     ようこそ 山田 さん'

# ---- the picture of the question screen ---------------------------------------
png_size() { # width x height from the PNG header
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
if [ -s "$shots/question.png" ]; then
  mkdir -p "$build/screenshots"
  cp "$shots/question.png" "$build/screenshots/question.png"
  echo "question screen: $build/screenshots/question.png, $(png_size "$shots/question.png")"
  committed=$source_dir/docs/screenshots/question.png
  check "the committed screenshot is the size the window has now" \
    test "$(png_size "$committed" 2> /dev/null)" = "$(png_size "$shots/question.png")"
else
  fail "no picture of the question screen"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "package checks passed"
