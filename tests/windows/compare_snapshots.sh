#!/usr/bin/env bash
# The same show on every build: the Linux kabrino-capture and the Windows ones under Wine
# write state snapshots of one run, which must be equal byte for byte.
#   compare_snapshots.sh LINUX_CAPTURE WINDOWS_CAPTURE_EXE... NAME -- CAPTURE_ARGS...
# Each Windows exe is compared with the Linux tool, and each after the first also with the
# first (the 32-bit exe with the 64-bit one, say). CAPTURE_ARGS give the run (seed, frame
# times) and the frames (--at); the script adds --dump-state. The Wine prefix and display
# come from $KABRINO_WINE_SESSION.
set -uo pipefail
linux="$1"
shift
windows=()
while [ $# -gt 1 ] && [ "$2" != -- ]; do
    windows+=("$1")
    shift
done
name="${1:-}"
shift 2
here="$(dirname "${BASH_SOURCE[0]}")"
test_name="$name"
source "$here/../e2e/e2e_lib.sh"
source "$here/wine_join.sh"

[ ${#windows[@]} -gt 0 ] || fail "usage: compare_snapshots.sh LINUX_CAPTURE WINDOWS_CAPTURE_EXE... NAME -- CAPTURE_ARGS..."
[ -x "$linux" ] || fail "no $linux"
session="${KABRINO_WINE_SESSION:-}"
[ -f "$session/prefix" ] || fail "no Wine session in '$session' (tests/windows/wine_session.sh start)"

new_work_dir snapshots
work="$work_dir"

"$linux" "$@" --dump-state "$work/linux" >"$work/linux.log" 2>&1 ||
    fail "Linux capture failed: $(tail -3 "$work/linux.log")"
for ((i = 0; i < ${#windows[@]}; i++)); do
    exe="${windows[$i]}"
    [ -f "$exe" ] || fail "no $exe: build it with bash scripts/build-windows.sh"
    wine="$(wine_loader "$exe")"
    label="$(basename "$(dirname "$exe")")"
    started=$SECONDS
    # Relative to its working directory: Wine maps it to a drive path. Inside qemu-i386 the
    # 32-bit exe runs about ten times slower than under wine64.
    (cd "$work" && WINEPREFIX="$(cat "$session/prefix")" DISPLAY=":$(cat "$session/display")" \
        WINEDEBUG=-all timeout 600 "$wine" "$exe" "$@" --dump-state "windows$i" \
        </dev/null >"$work/windows$i.log" 2>&1) ||
        fail "$label capture failed: $(tail -3 "$work/windows$i.log")"
    echo "$label capture: $((SECONDS - started)) s; against the Linux tool:"
    bash "$here/../support/same_snapshot_dirs.sh" "$work/linux" "$work/windows$i" "$name" "$label" || exit 1
    if [ "$i" -gt 0 ]; then
        echo "$label against $(basename "$(dirname "${windows[0]}")"):"
        bash "$here/../support/same_snapshot_dirs.sh" "$work/windows0" "$work/windows$i" "$name" "$label" ||
            exit 1
    fi
done
