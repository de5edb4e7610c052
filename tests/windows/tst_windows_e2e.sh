#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tst_windows_e2e.sh <setup.exe> <folder for screenshots> [<Linux check> <Windows check>]
#
# The Windows program under Wine as a learner meets it: a silent install
# with a room's keys, the installed program started from its folder, the
# logon dialog 「ほたる君 ver.2」 (a screenshot), a new learner registered
# with the keyboard alone, the main window and a set played by the keyboard
# (screenshots), the program closed, the learner's user file in %APPDATA%\hotaru\user, and the silent
# uninstall that leaves it. Runs in the Wine prefix of WINEPREFIX on the X
# display of DISPLAY; prints "N passed, N failed".
set -euo pipefail
setup=$1 shots=$2 linux_check=${3:-} windows_check=${4:-}
: "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEDEBUG=${WINEDEBUG:--all}
drive_c=$WINEPREFIX/drive_c
installed=$drive_c/Program\ Files/hotaru
passed=0 failed=0
mkdir -p "$shots"

fail() { echo "FAIL: $*" >&2; failed=$((failed + 1)); }
check() { local what=$1; shift; if "$@"; then passed=$((passed + 1)); else fail "$what"; fi; }
settle() { wineserver -w; }
# The newest of the mapped windows whose title is $1, once there are $2 of
# them, waited for up to $3 seconds (the main window and the logon dialog
# share their caption).
window_named() {
    local i
    for i in $(seq $(( $3 * 5 ))); do
        [ "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l)" -ge "$2" ] \
            && { xdotool search --onlyvisible --name "^$1\$" | tail -1; return 0; }
        sleep 0.2
    done
    return 1
}
# Keys to the window that has the focus, with time for Wine between them.
keys() { xdotool key --delay 150 "$@"; sleep 0.5; }
typed() { xdotool type --delay 80 "$1"; sleep 0.3; }
user_files() { find "$drive_c/users" -path '*/AppData/Roaming/hotaru/user/*.snb' 2>/dev/null; }

wine "$setup" /S /CONTENTKEY=e2econtent42 /NAMEKEY=e2ename42 && status=0 || status=$?
check "the silent install exits 0 (status $status)" test "$status" -eq 0
settle
check "hotaru.exe is installed" test -f "$installed/hotaru.exe"

(cd "$installed" && exec wine ./hotaru.exe) > /dev/null 2>&1 &
program=$!
logon=$(window_named 'ほたる君 ver.2' 1 90) || logon=""
check "the logon dialog ほたる君 ver.2 shows" test -n "$logon"
if [ -n "$logon" ]; then
    sleep 1
    import -window root "$shots/wine-logon.png"
    # No window manager on the display: the dialog is given the focus as
    # one would, by a click on its title bar; then everything goes by the
    # keyboard.
    xdotool mousemove --window "$logon" 60 6 click 1
    sleep 1
    # A new learner: the name, the password, the check box 初めての
    # ユーザー名でログオン, OK; the dialog asks the password once more.
    typed hikari
    keys Tab
    typed Kumo7Sora2
    keys Tab space Return
    # The program asks to make the user folder (OK), asks for the password
    # once more in 再入力 (OK, then the password and Enter), and may ask
    # again before it registers the learner (OK): each is shown.
    sleep 3; import -window root "$shots/wine-userfolder.png"; keys Return
    sleep 3; import -window root "$shots/wine-reinput.png"; keys Return
    sleep 3; typed Kumo7Sora2; keys Return
    for n in 1 2; do
        sleep 3
        import -window root "$shots/wine-question-$n.png"
        [ "$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)" -gt 1 ] && keys Return
    done
    sleep 3
    import -window root "$shots/wine-main.png"
    # The first question of the first level (its button has the focus), by
    # the keyboard: the first picture, a name typed in hiragana, Enter.
    keys Return
    sleep 3; import -window root "$shots/wine-question.png"
    keys 1
    typed ひと
    keys Return
    sleep 2; import -window root "$shots/wine-answered.png"
    # The rest of the set the same way (次の問題 has the focus after each
    # judgement), then Enter on what its end shows.
    for _ in $(seq 2 20); do
        keys Return; sleep 2
        keys 1; sleep 1
        typed ひと; keys Return; sleep 2
    done
    import -window root "$shots/wine-set-end.png"
fi
for _ in $(seq 100); do [ -n "$(user_files)" ] && break; sleep 0.2; done
check "the learner's user file is in %APPDATA%\\hotaru\\user" test -n "$(user_files)"
kill "$program" 2>/dev/null || true
wineserver -k || true

if [ -n "$linux_check" ] && [ -n "$windows_check" ]; then
    # The same keys on both sides: the installation file as installed.
    exchange=$(mktemp -d)
    mkdir -p "$exchange/from-wine/user" "$exchange/from-linux/user"
    for side in from-wine from-linux; do
        cp "$drive_c/ProgramData/hotaru/hotaru-install.ini" "$exchange/$side/"
    done
    cp $(user_files) "$exchange/from-wine/user/" 2>/dev/null || true
    told=$("$linux_check" read "$exchange/from-wine" hikari Kumo7Sora2 2>&1) || true
    check "the Linux build reads the user file made under Wine, with the set's record ($told)" \
        bash -c '[[ $1 =~ ^"password right, "[1-9][0-9]*" records"$ ]]' _ "$told"
    "$linux_check" make "$exchange/from-linux" tsubasa Kaze9Umi3x > /dev/null
    told=$(WINEPATH="C:\\Program Files\\hotaru" wine "$windows_check" read "Z:$exchange/from-linux" tsubasa Kaze9Umi3x \
        2>/dev/null | tr -d '\r') || true
    check "the Windows build reads a user file made on Linux ($told)" test "$told" = "password right, 0 records"
    told=$(WINEPATH="C:\\Program Files\\hotaru" wine "$windows_check" read "Z:$exchange/from-linux" tsubasa Wrong9Umi3x \
        2>/dev/null | tr -d '\r') || true
    check "a wrong password is refused there ($told)" test "$told" = "password refused"
    rm -rf "$exchange"
    wineserver -k || true
fi

wine "$installed/uninstall.exe" /S && status=0 || status=$?
settle
for _ in $(seq 50); do [ -f "$installed/hotaru.exe" ] || break; sleep 0.2; done
check "the uninstaller exits 0 (status $status)" test "$status" -eq 0
check "the program is gone" test ! -e "$installed/hotaru.exe"
check "the learner's user file stays" test -n "$(user_files)"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
