#!/usr/bin/env bash
# The same show on both builds: the Linux kabrino-capture and the Windows one under Wine write
# state snapshots of one run, which must be equal byte for byte.
#   compare_snapshots.sh LINUX_CAPTURE WINDOWS_CAPTURE_EXE NAME -- CAPTURE_ARGS...
# CAPTURE_ARGS give the run (seed, frame times) and the frames (--at); the script adds
# --dump-state. The Wine prefix and display come from $KABRINO_WINE_SESSION.
set -uo pipefail
linux="$1"
windows="$2"
name="$3"
shift 4
source "$(dirname "${BASH_SOURCE[0]}")/wine_join.sh"

fail() {
    echo "FAIL ($name): $*" >&2
    exit 1
}

[ -x "$linux" ] || fail "no $linux"
[ -f "$windows" ] || fail "no $windows: build it with bash scripts/build-windows.sh"
wine="$(wine_loader "$windows")"
session="${KABRINO_WINE_SESSION:-}"
[ -f "$session/prefix" ] || fail "no Wine session in '$session' (tests/windows/wine_session.sh start)"

work="$(mktemp -d /tmp/kabrino_snapshots.XXXXXX)"
trap 'rm -rf "$work"' EXIT

"$linux" "$@" --dump-state "$work/linux" >"$work/linux.log" 2>&1 ||
    fail "Linux capture failed: $(tail -3 "$work/linux.log")"
# Relative to its working directory: Wine maps it to a drive path.
(cd "$work" && WINEPREFIX="$(cat "$session/prefix")" DISPLAY=":$(cat "$session/display")" \
    WINEDEBUG=-all timeout 600 "$wine" "$windows" "$@" --dump-state windows \
    </dev/null >"$work/windows.log" 2>&1) ||
    fail "Windows capture failed: $(tail -3 "$work/windows.log")"

bash "$(dirname "${BASH_SOURCE[0]}")/../support/same_snapshot_dirs.sh" "$work/linux" "$work/windows" "$name" Windows
