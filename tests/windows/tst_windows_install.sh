#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tst_windows_install.sh <setup.exe> <main executable> <check executable>
#
# The Windows installer under Wine, as an administrator of a school room
# meets it: a silent install with the room's keys and user folder on its
# command line, what it lays out (Program Files, the Start-menu entries, the
# entry among the installed apps, %ProgramData%\hotaru\hotaru-install.ini),
# the installed check program run from its folder, an install over it that
# keeps the keys, a prepared installation file, and the silent uninstall that
# leaves the users' own files and the installation file.
# Runs in the Wine prefix of WINEPREFIX on the X display of DISPLAY; prints
# "N passed, N failed".
set -euo pipefail
setup=$1 main_exe=$2 check_exe=$3
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEDEBUG=${WINEDEBUG:--all}
drive_c=$WINEPREFIX/drive_c
installed=$drive_c/Program\ Files/hotaru
menu=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
install_file=$drive_c/ProgramData/hotaru/hotaru-install.ini
passed=0 failed=0

fail() { echo "FAIL: $*" >&2; failed=$((failed + 1)); }
check() { local what=$1; shift; if "$@"; then passed=$((passed + 1)); else fail "$what"; fi; }
# The installation file as text (it is UTF-16 with its mark).
install_text() { iconv -f UTF-16 -t UTF-8 "$install_file" | tr -d '\r'; }
has_line() { install_text | grep -qxF "$1"; }
# A value of the uninstall entry as system.reg holds it (non-ASCII as \x escapes).
uninstall_value() {
    awk -v name="\"$1\"" '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\hotaru\]/ { on = 1; next }
         /^\[/ { on = 0 } on && index($0, name "=") == 1 { print substr($0, length(name) + 2) }' "$WINEPREFIX/system.reg"
}
# Wine writes the registry to its files when its server ends.
settle() { wineserver -w; }
# A shortcut's target arguments, as the .lnk holds them (UTF-16).
lnk_text() { iconv -f UTF-16LE -t UTF-8 -c "$1" 2>/dev/null | tr -d '\0' || true; }

# ---- a silent install with the room's settings --------------------------------
wine "$setup" /S /CONTENTKEY=roomcontent42 /NAMEKEY=roomname42 '/USERFOLDER=\\server\share\hotaru\user' \
    && status=0 || status=$?
check "the installer exits 0 (status $status)" test "$status" -eq 0
settle
for f in "$main_exe" "$check_exe" uninstall.exe Qt6Core.dll Qt6Widgets.dll icudt72.dll libsodium-23.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll \
    mondai/1.dat busyu/busyu.dat busyu/1.jpg readme.txt fonts/ipag.ttf COPYING.txt LICENSE.txt \
    fonts/IPA_Font_License_Agreement_v1.0.txt; do
    check "installed: $f" test -f "$installed/$f"
done
check "Start-menu entry ほたる君" test -f "$menu/ほたる君.lnk"
check "Start-menu entry ほたる君（先生用）" test -f "$menu/ほたる君（先生用）.lnk"
check "the teacher's entry runs the program with --teacher" grep -q -- '--teacher' <(lnk_text "$menu/ほたる君（先生用）.lnk")
check "the learner's entry has no --teacher" bash -c '! grep -q -- --teacher <(iconv -f UTF-16LE -t UTF-8 -c "$1" | tr -d "\0")' _ "$menu/ほたる君.lnk"
check "listed among the installed apps as ほたる君" test "$(uninstall_value DisplayName)" = '"\x307b\x305f\x308b\x541b"'
check "a quiet uninstall command" test "$(uninstall_value QuietUninstallString)" = \
    '"\"C:\\Program Files\\hotaru\\uninstall.exe\" /S"'
check "the installation file has the content key" has_line "ContentKey=roomcontent42"
check "the installation file has the name key" has_line "NameKey=roomname42"
check "the installation file names the shared user folder" has_line 'UserFolder=\\server\share\hotaru\user'
check "the installation file is UTF-16 with its mark" test "$(head -c2 "$install_file" | od -An -tx1 | tr -d ' ')" = fffe

# ---- the installed program runs from its folder --------------------------------
(cd "$installed" && "$here/../../windows/wine-test.sh" "./$check_exe" -silent) && status=0 || status=$?
check "the installed check program passes (status $status)" test "$status" -eq 0

# ---- an install over it keeps the room's settings -------------------------------
wine "$setup" /S
settle
check "an install over it keeps the content key" has_line "ContentKey=roomcontent42"
check "an install over it keeps the user folder" has_line 'UserFolder=\\server\share\hotaru\user'

# ---- a folder with a blank, quoted after the =, from a batch file as an -----------
# administrator's script gives it (the line reaches the installer as written)
batch=$(mktemp -d)
printf '@"Z:%s" /S /USERFOLDER="\\\\server\\share\\hotaru room"\r\n' "${setup//\//\\}" > "$batch/install.bat"
wine cmd /c "Z:${batch//\//\\}\\install.bat" && status=0 || status=$?
settle
check "the installer started by a batch file exits 0 (status $status)" test "$status" -eq 0
check "a folder name with a blank is written whole" has_line 'UserFolder=\\server\share\hotaru room'
rm -rf "$batch"

# ---- a prepared installation file, then one key given anew ----------------------
prepared=$(mktemp -d)
printf '[Keys]\r\nContentKey=prepared1\r\nNameKey=prepared2\r\n[Teacher]\r\nPasswordHash=$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA\r\n' \
    | { printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE; } > "$prepared/room.ini"
wine "$setup" /S "/INSTALLFILE=Z:${prepared//\//\\}\\room.ini" /NAMEKEY=given3
settle
check "a prepared file's content key is taken" has_line "ContentKey=prepared1"
check "a key given beside it wins" has_line "NameKey=given3"
check "a prepared file's teacher's password is taken" has_line 'PasswordHash=$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA'
check "the user folder of before is gone with the prepared file" bash -c '! iconv -f UTF-16 -t UTF-8 "$1" | grep -q UserFolder' _ "$install_file"
wine "$setup" /S '/INSTALLFILE=Z:\no\such\room.ini' > /dev/null 2>&1 && status=0 || status=$?
settle
check "a prepared file that cannot be read fails the install (status $status)" test "$status" -ne 0
check "and leaves the installation file as it was" has_line "ContentKey=prepared1"
rm -rf "$prepared"

# ---- a key the program would pass by, or an option the installer cannot read ----
# (quoted whole, as the tab makes Wine quote it), is refused before anything changes
for bad in 'ｆｕｌｌｗｉｄｔｈ' 'café' 'tab	key'; do
    wine "$setup" /S "/CONTENTKEY=$bad" /NAMEKEY=fine4 > /dev/null 2>&1 && status=0 || status=$?
    settle
    check "the key '$bad' is refused (status $status)" test "$status" -eq 2
    check "and nothing of the installation file changes" has_line "NameKey=given3"
done

# ---- the uninstall leaves the users' own files ---------------------------------
user_files=$drive_c/users/$(id -un)/AppData/Roaming/hotaru/user
mkdir -p "$user_files" && echo "a learner's file" > "$user_files/learner.snb"
wine "$installed/uninstall.exe" /S
settle
check "the program folder is gone" test ! -e "$installed"
check "the Start-menu entries are gone" test ! -e "$menu/ほたる君.lnk" -a ! -e "$menu/ほたる君（先生用）.lnk"
check "the entry among the installed apps is gone" test -z "$(uninstall_value DisplayName)"
check "a learner's own file stays" test -f "$user_files/learner.snb"
check "the installation file with the room's keys stays" has_line "ContentKey=prepared1"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
