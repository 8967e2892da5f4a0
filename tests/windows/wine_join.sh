# Sourced by the Wine tests that run in the shared session tests/windows/wine_session.sh
# started: checks the exe is built and takes over the session's prefix and display. The
# sourcing script's own `fail` reports what is missing.
join_wine_session() {  # EXE
    [ -f "$1" ] || fail "no $1: build it with bash scripts/build-windows.sh"
    local session="${KABRINO_WINE_SESSION:-}"
    [ -f "$session/prefix" ] || fail "no Wine session in '$session' (tests/windows/wine_session.sh start)"
    WINEPREFIX="$(cat "$session/prefix")"
    DISPLAY=":$(cat "$session/display")"
    export WINEPREFIX DISPLAY WINEDEBUG=-all
}
