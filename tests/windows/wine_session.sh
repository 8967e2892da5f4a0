#!/usr/bin/env bash
# The Wine session the end-to-end cases of the Windows build share:
#   wine_session.sh start DIR   a fresh prefix in a temporary directory (its first start takes
#                               about 20 s), an Xvfb for the cases, and the prefix's server
#                               kept running between them; DIR records prefix, display and pid
#   wine_session.sh start32 DIR the same, and the prefix readied for 32-bit programs where
#                               they run (inside qemu-i386 when the kernel runs none: about
#                               15 s to a minute more)
#   wine_session.sh stop DIR    ends them and removes the prefix
set -uo pipefail
action="$1"
state="$2"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
test_name="wine session $action"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e_lib.sh"

fail_details() {
    for log in "$state"/*.log; do
        [ -f "$log" ] && { echo "--- $log:"; tail -20 "$log"; }
    done
    return 0
}

stop() {
    local prefix xvfb
    prefix="$(cat "$state/prefix" 2>/dev/null)"
    xvfb="$(cat "$state/xvfb.pid" 2>/dev/null)"
    case "$prefix" in
    /tmp/kabrino_wine.*)
        # The prefix's own server and the Windows programs of this prefix, nothing else.
        WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null
        rm -rf "$prefix"
        ;;
    esac
    # The recorded pid may be stale (a run that never stopped): only if it still is ours.
    if [ -n "$xvfb" ] && tr '\0' ' ' <"/proc/$xvfb/cmdline" 2>/dev/null | grep -q "timeout 3600 Xvfb"; then
        kill "$xvfb" 2>/dev/null
    fi
    rm -rf "$state"
}

case "$action" in
start)
    [ -x "$wine" ] || fail "no $wine: bash scripts/install-deps.sh installs Wine"
    stop
    mkdir -p "$state"
    prefix="$(mktemp -d /tmp/kabrino_wine.XXXXXX)"
    echo "$prefix" >"$state/prefix"
    # Outlives this script (the cases use it), but not the test run by much: detached from
    # the test's output, and ended by timeout if the stop never comes.
    setsid timeout 3600 Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset \
        3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    for ((i = 0; i < 200; i++)); do
        grep -q "^[0-9][0-9]*$" "$state/display" 2>/dev/null && break
        sleep 0.05
    done
    grep -q "^[0-9][0-9]*$" "$state/display" || fail "no Xvfb"
    export WINEPREFIX="$prefix" DISPLAY=":$(cat "$state/display")" WINEDEBUG=-all
    # Stays up to two minutes after its last program, so each case starts warm.
    "$wineserver" -p120 </dev/null >/dev/null 2>&1
    "$wine" wineboot -i </dev/null >"$state/wineboot.log" 2>&1 || fail "wineboot failed"
    [ -f "$prefix/.update-timestamp" ] || fail "no prefix made in $prefix"
    echo "PASS: prefix $prefix, display $DISPLAY"
    ;;
start32)
    # A session as above, and where 32-bit Wine runs here its half of the prefix.
    bash "${BASH_SOURCE[0]}" start "$state" || exit 1
    export WINEPREFIX="$(cat "$state/prefix")" DISPLAY=":$(cat "$state/display")" WINEDEBUG=-all
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
    if ! way="$(bash "$root/scripts/wine32.sh" --way 2>&1)"; then
        echo "PASS: no 32-bit half ($way)"
        exit 0
    fi
    bash "$root/scripts/wine32.sh" --prepare </dev/null >"$state/wine32.log" 2>&1 ||
        fail "no 32-bit half made ($way)"
    echo "PASS: 32-bit half made, by $way"
    ;;
stop)
    stop
    echo "PASS: stopped"
    ;;
*)
    fail "usage: wine_session.sh start|start32|stop DIR"
    ;;
esac
