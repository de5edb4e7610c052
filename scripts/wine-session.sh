# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the Windows build under Wine:
#   start_wine_session
# makes a Wine prefix of its own in a new scratch folder (WINEPREFIX) on the
# X display HOTARU_WINE_DISPLAY (default :44; Xvfb is started there unless a
# server already answers), and ends both, and removes the folder, when the
# script exits.
start_wine_session() {
    wine_scratch=$(mktemp -d)
    wine_xvfb_pid=""
    trap end_wine_session EXIT
    export DISPLAY=${HOTARU_WINE_DISPLAY:-:44}
    if ! xdpyinfo >/dev/null 2>&1; then
        Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        wine_xvfb_pid=$!
        for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    fi
    # No Mono and no Gecko: nothing of the program needs them, and their
    # installers would ask on the screen.
    export WINEPREFIX=$wine_scratch/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
    wineboot -i >/dev/null 2>&1
    wineserver -w
}

end_wine_session() {
    wineserver -k 2>/dev/null || true
    [ -z "$wine_xvfb_pid" ] || kill "$wine_xvfb_pid" 2>/dev/null || true
    rm -rf "$wine_scratch"
}
