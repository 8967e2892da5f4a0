# Sourced by the Wine tests that run in the shared session tests/windows/wine_session.sh
# started: checks the exe is built and takes over the session's prefix and display. The
# sourcing script's `fail` (tests/e2e/e2e_lib.sh) reports what is missing.
join_wine_session() {  # EXE
    [ -f "$1" ] || fail "no $1: build it with bash scripts/build-windows.sh"
    local session="${KABRINO_WINE_SESSION:-}"
    [ -f "$session/prefix" ] || fail "no Wine session in '$session' (tests/windows/wine_session.sh start)"
    WINEPREFIX="$(cat "$session/prefix")"
    DISPLAY=":$(cat "$session/display")"
    export WINEPREFIX DISPLAY WINEDEBUG=-all
}

# The Wine loader for an exe, read from the PE header's machine field: wine64 for an x86-64
# one; for an i386 one scripts/wine32.sh, which runs 32-bit Wine (/usr/lib/wine/wine, from
# wine32:i386) directly or inside qemu-i386, as this machine allows.
wine_loader() {  # EXE
    local pe machine
    pe="$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')"
    machine="$(od -An -t x2 -j $((pe + 4)) -N 2 "$1" | tr -d ' ')"
    if [ "$machine" = 014c ]; then
        echo "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/wine32.sh"
    else
        echo /usr/lib/wine/wine64
    fi
}
