#!/usr/bin/env bash
# One end-to-end case of the demo: run_e2e.sh KABRINO XHELPER CASE
# Starts its own Xvfb, answers the start-up question, checks the window and what ends it.
set -uo pipefail
kabrino="$1"
xhelper="$2"
case_name="$3"

xvfb_pid=""
demo_pid=""
work_dir="$(mktemp -d /tmp/kabrino_e2e.XXXXXX)"

cleanup() {
    # Only what this script started, by process id.
    [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work_dir"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($case_name): $*" >&2
    [ -f "$work_dir/stderr" ] && { echo "--- demo stderr:" >&2; cat "$work_dir/stderr" >&2; }
    exit 1
}

# Polls a command for up to $1 seconds.
wait_for() {
    local seconds="$1"; shift
    local tries=$((seconds * 20))
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

display_known() { grep -q "^[0-9][0-9]*$" "$work_dir/display" 2>/dev/null; }

start_xvfb() {
    # Xvfb picks a free display number itself and writes it out once it is ready, so
    # parallel runs never share a server.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset 3>"$work_dir/display" \
        >"$work_dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 10 display_known || fail "no Xvfb could be started: $(cat "$work_dir/xvfb.log")"
    export DISPLAY=":$(cat "$work_dir/display")"
}

window_id() {  # the first top-level window titled exactly $1
    xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" '$2 == t || index($0, t) { print $1; exit }'
}

found_window() { [ -n "$(window_id "$1")" ]; }

demo_running() { kill -0 "$demo_pid" 2>/dev/null; }
demo_gone() { ! demo_running; }

# Waits for the demo to end within $1 seconds and checks its exit code is $2.
expect_exit() {
    wait_for "$1" demo_gone || fail "still running ${1} s after it was asked to end"
    wait "$demo_pid"
    local code=$?
    demo_pid=""
    [ "$code" -eq "$2" ] || fail "exit code $code, expected $2"
}

if [ "$case_name" = no_display ]; then
    (cd "$work_dir" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy \
        timeout 20 "$kabrino" >"$work_dir/stdout" 2>"$work_dir/stderr")
    code=$?
    [ "$code" -eq 1 ] || fail "exit code $code without a display, expected 1"
    grep -q "no display" "$work_dir/stderr" || fail "no clear message on standard error"
    echo "PASS ($case_name)"
    exit 0
fi

start_xvfb
# SDL marks the window borderless only through an atom that exists already.
"$xhelper" atom _MOTIF_WM_HINTS || fail "xhelper"

cd "$work_dir"

# Starts the demo and answers its question ($1: Escape = windowed, Return = full screen).
start_demo() {
    SDL_AUDIODRIVER=dummy "$kabrino" >"$work_dir/stdout" 2>"$work_dir/stderr" &
    demo_pid=$!
    wait_for 10 found_window "Full Screen?" || fail "no start-up question"
    xdotool key --window "$(window_id "Full Screen?")" "$1"
}

dumped_shaders() { [ "$(ls "$work_dir/dump" 2>/dev/null | wc -l)" -ge 3 ]; }

if [ "$case_name" = shader_report ]; then
    # A driver that rejects the shaders: Mesa writes out the texts it is given, and reads
    # replacements named the same way; broken ones make every compile fail.
    mkdir -p "$work_dir/dump" "$work_dir/read"
    MESA_SHADER_DUMP_PATH="$work_dir/dump" start_demo Escape
    wait_for 20 dumped_shaders || fail "Mesa wrote out no shader texts"
    xdotool key --window "$(window_id "kabrino!")" Escape
    expect_exit 10 0
    for text in "$work_dir"/dump/*; do
        echo "void main() { not a shader; }" >"$work_dir/read/$(basename "$text")"
    done
    export MESA_SHADER_READ_PATH="$work_dir/read"
fi

answer=Escape
[ "$case_name" = full_screen ] && answer=Return
start_demo "$answer"

wait_for 10 found_window "kabrino!" || fail "no window titled kabrino!"
window="$(window_id "kabrino!")"
# Let the render thread get going before the input arrives.
sleep 0.5
demo_running || fail "ended by itself"

case "$case_name" in
window)
    info="$(xwininfo -id "$window")"
    echo "$info" | grep -q "Absolute upper-left X:  0$" || fail "not at x 0: $info"
    echo "$info" | grep -q "Absolute upper-left Y:  0$" || fail "not at y 0: $info"
    echo "$info" | grep -q "Width: 1024$" || fail "not 1024 wide: $info"
    echo "$info" | grep -q "Height: 768$" || fail "not 768 high: $info"
    echo "$info" | grep -q "Map State: IsViewable" || fail "not shown: $info"
    props="$(xprop -id "$window")"
    echo "$props" | grep -q '^WM_NAME(STRING) = "kabrino!"$' || fail "title: $props"
    # Motif hints: flags, functions, decorations (0: no border, no title bar).
    echo "$props" | grep -Eq '^_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x2, 0x0, 0x0' ||
        fail "not borderless: $props"
    echo "$props" | grep -q '_NET_WM_STATE_ABOVE' || fail "not always on top: $props"
    xdotool key --window "$window" Escape
    expect_exit 1 0
    ;;
escape|full_screen)
    xdotool key --window "$window" Escape
    expect_exit 1 0
    ;;
f2)
    xdotool key --window "$window" F2
    expect_exit 1 0
    ;;
left_click)
    xdotool mousemove 400 300 click 1
    expect_exit 1 0
    ;;
close)
    "$xhelper" close "$window" || fail "xhelper close"
    expect_exit 1 0
    ;;
shader_report)
    # The user leaves the report open and presses Esc in the demo's window: the program ends
    # at once, its report with it.
    wait_for 20 found_window "The shader engine says:" || fail "no shader report"
    xdotool key --window "$window" Escape
    expect_exit 2 0
    found_window "The shader engine says:" && fail "a shader report outlived the program"
    grep -q "error" "$work_dir/stderr" || fail "no compile log on standard error"
    ;;
other_input)
    xdotool key --window "$window" a space Return F1 F3
    xdotool mousemove 400 300 click 3
    xdotool click 2
    sleep 1
    demo_running || fail "another key or a right or middle click ended it"
    xdotool key --window "$window" Escape
    expect_exit 1 0
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "PASS ($case_name)"
