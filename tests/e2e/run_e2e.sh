#!/usr/bin/env bash
# One end-to-end case of the demo: run_e2e.sh KABRINO XHELPER CASE
# Starts its own Xvfb, answers the start-up question, checks the window and what ends it.
# A KABRINO ending in .exe is the Windows build, run under Wine (64- or 32-bit, as the exe
# is) on the display and in the prefix of the session in $KABRINO_WINE_SESSION
# (tests/windows/wine_session.sh).
set -uo pipefail
kabrino="$1"
xhelper="$2"
case_name="$3"
test_name="$case_name"
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/e2e_lib.sh"
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/demo_window.sh"
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../windows/wine_join.sh"

wine=""
case "$kabrino" in
*.exe) wine="$(wine_loader "$kabrino")" ;;
esac
test_dir="$(pwd)"

xvfb_pid=""
demo_pid=""
new_work_dir e2e

cleanup() {
    # Only what this script started, by process id.
    end_pid "$demo_pid"
    end_pid "$xvfb_pid"
}
at_exit cleanup

fail_details() {
    [ -f "$work_dir/stderr" ] && { echo "--- demo stderr:"; cat "$work_dir/stderr"; }
    if [ -n "$wine" ]; then
        echo "--- demo $(kill -0 "${demo_pid:-0}" 2>/dev/null && echo running || echo gone); windows:"
        xwininfo -root -tree 2>&1 | grep -v "has no name"
    fi
    return 0
}

# The scene on the screen in $window, not black: the floor's tiles, the tub and the water
# are far from black and of many colours. Leaves the screenshot in shotN.ppm.
drawn() {
    stats="$("$xhelper" shot "$window" "$work_dir/shot$1.ppm")" || return 1
    read -r _ nonblack _ colours <<<"$stats"
    [ "$nonblack" -ge 50 ] && [ "$colours" -ge 40 ]
}

# Waits for the demo to end within $1 seconds and checks its exit code is $2.
expect_exit() {
    local asked=$SECONDS
    wait_for "$1" demo_gone || fail "still running ${1} s after it was asked to end"
    echo "ended $((SECONDS - asked)) s after it was asked"
    wait "$demo_pid"
    local code=$?
    demo_pid=""
    [ "$code" -eq "$2" ] || fail "exit code $code, expected $2"
}

if [ -n "$wine" ]; then
    join_wine_session "$kabrino"
fi

if [ "$case_name" = no_display ]; then
    (cd "$work_dir" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy \
        timeout 20 "$kabrino" >"$work_dir/stdout" 2>"$work_dir/stderr")
    code=$?
    [ "$code" -eq 1 ] || fail "exit code $code without a display, expected 1"
    grep -q "no display" "$work_dir/stderr" || fail "no clear message on standard error"
    # Ours alone: nothing from SDL's driver probes (libwayland's XDG_RUNTIME_DIR line) before it.
    [ "$(wc -l <"$work_dir/stderr")" -eq 1 ] || fail "standard error holds more than our line: $(cat "$work_dir/stderr")"
    echo "PASS ($case_name)"
    exit 0
fi

if [ "$case_name" = quiet_no_sound_device ] && [ -e /dev/snd ]; then
    echo "SKIP ($case_name): this machine has a sound device"
    exit 77
fi

[ -n "$wine" ] || start_display
# SDL marks the window borderless only through an atom that exists already.
"$xhelper" atom _MOTIF_WM_HINTS || fail "xhelper"

cd "$work_dir"
if [ -n "$wine" ]; then
    # Mesa's override takes OpenGL 2.0 away from the driver Wine uses.
    [ "$case_name" = no_gl20 ] && export MESA_GL_VERSION_OVERRIDE=1.4
    # Wine may have to start its services first, and takes a moment to end a process.
    start_seconds=60
    exit_seconds=5
else
    # A quiet machine shows the question in a second or two; the bound is what a hang may cost.
    # Ending takes a frame and the teardown, well under a second when quiet but over one at a
    # load of 19; a hang, or a teardown stuck on the sound, costs more than the bound.
    start_seconds=60
    exit_seconds=5
fi
# How long the window, the drawn scene and an answered box may take (each answer again after
# answer_seconds), and how long the show gets to move on or to react to input.
window_seconds=60
scene_seconds=40
answer_seconds=3
answer_tries=5
settle_seconds=1
if [ -n "$wine" ] && "$wine" --way 2>/dev/null | grep -q "^qemu:"; then
    # Inside qemu-i386 everything runs about 20 times slower (a frame a second or so, and the
    # JIT warming up first): bounds for a busy machine, which a hang costs in full.
    start_seconds=120
    exit_seconds=30
    window_seconds=60
    scene_seconds=120
    answer_tries=20
    settle_seconds=4
fi

# Starts the demo and waits for its question, whose window id it leaves in $question. SIGINT
# is the default one, as for a program started from a terminal (a script's background job
# would ignore it).
launch_demo() {
    if [ -n "$wine" ]; then
        "$wine" "$kabrino" >"$work_dir/stdout" 2>"$work_dir/stderr" &
    elif [ "$case_name" = quiet_no_sound_device ]; then
        # SDL's own choice of driver, as a user's machine without a sound card makes it: no
        # PulseAudio server to find (a socket that is not there), so it ends at ALSA.
        env --default-signal=INT -u SDL_AUDIODRIVER -u AUDIODEV PULSE_SERVER="unix:$work_dir/no-pulse" \
            "$kabrino" >"$work_dir/stdout" 2>"$work_dir/stderr" &
    else
        env --default-signal=INT SDL_AUDIODRIVER=dummy "$kabrino" >"$work_dir/stdout" 2>"$work_dir/stderr" &
    fi
    demo_pid=$!
    launched=$SECONDS
    wait_for "$start_seconds" found_window "Full Screen?" || fail "no start-up question"
    question="$(window_id "Full Screen?")"
    echo "question after $((SECONDS - launched)) s"
}

# Starts the demo and answers its question ($1: the key for No or for Yes).
start_demo() {
    launch_demo
    press "$question" "$1"
    if [ -n "$wine" ]; then
        # Wine may show the box a moment before it takes keys: answer again while it stays.
        for ((try = 0; try < answer_tries; try++)); do
            wait_for "$answer_seconds" window_gone "Full Screen?" && break
            press "$question" "$1"
        done
    fi
}

# The processes under the demo (what shows its boxes, and what they started), one a line.
descendants() {
    local pid
    for pid in $(ps -o pid= --ppid "$1"); do
        echo "$pid"
        descendants "$pid"
    done
}
process_gone() {
    local state
    state="$(ps -o stat= -p "$1")"
    [ -z "$state" ] || [ "${state:0:1}" = Z ]
}
boxes_gone() {
    local pid
    for pid in $boxes; do process_gone "$pid" || return 1; done
}

dumped_shaders() { [ "$(ls "$work_dir/dump" 2>/dev/null | wc -l)" -ge 3 ]; }

if [ "$case_name" = shader_report ]; then
    # A driver that rejects the shaders: Mesa writes out the texts it is given, and reads
    # replacements named the same way; broken ones make every compile fail.
    mkdir -p "$work_dir/dump" "$work_dir/read"
    MESA_SHADER_DUMP_PATH="$work_dir/dump" start_demo Escape
    wait_for "$window_seconds" found_window "kabrino!" || fail "no window titled kabrino!"
    wait_for 20 dumped_shaders || fail "Mesa wrote out no shader texts"
    xdotool key --window "$(window_id "kabrino!")" Escape
    expect_exit 10 0
    for text in "$work_dir"/dump/*; do
        echo "void main() { not a shader; }" >"$work_dir/read/$(basename "$text")"
    done
    export MESA_SHADER_READ_PATH="$work_dir/read"
fi

# The display gone under the demo: its own one line, exit code 1 (not a signal, so no core
# dump), within a bound a hang would cost; the display mode's question not left behind.
display_went_away() {
    grep -q "^kabrino: the display .* went away" "$work_dir/stderr" || fail "no word that the display went away"
}
end_display() {
    end_pid "$xvfb_pid"
    xvfb_pid=""
}

case "$case_name" in
question_display_gone)
    launch_demo
    boxes="$(descendants "$demo_pid")"
    [ -n "$boxes" ] || fail "no process shows the question"
    end_display
    expect_exit 10 1
    display_went_away
    wait_for 10 boxes_gone || fail "box processes left behind: $(ps -o pid=,stat=,args= -p "${boxes//$'\n'/,}")"
    echo "PASS ($case_name)"
    exit 0
    ;;
question_killed|question_interrupted|question_terminated|question_hung_up)
    # Ended while the question is open: the demo goes as a closed window does (killed, it has
    # no say), and its box with it.
    launch_demo
    boxes="$(descendants "$demo_pid")"
    [ -n "$boxes" ] || fail "no process shows the question"
    case "$case_name" in
    question_killed)
        kill -KILL "$demo_pid"
        wait_for 10 demo_gone || fail "still running after SIGKILL"
        { wait "$demo_pid"; } 2>/dev/null
        demo_pid=""
        ;;
    question_interrupted) kill -INT "$demo_pid"; expect_exit 10 0 ;;
    question_terminated) kill -TERM "$demo_pid"; expect_exit 10 0 ;;
    question_hung_up) kill -HUP "$demo_pid"; expect_exit 10 0 ;;
    esac
    wait_for 10 boxes_gone || fail "box processes left behind: $(ps -o pid=,stat=,args= -p "${boxes//$'\n'/,}")"
    wait_for 10 window_gone "Full Screen?" || fail "the question's window was left behind"
    echo "PASS ($case_name)"
    exit 0
    ;;
early_click)
    # A click the moment the window has the focus, while the demo is still coming up: it ends
    # the demo as any left click does. Three starts, as a click that is read late enough counts
    # anyway.
    for ((run = 0; run < 3; run++)); do
        launch_demo
        xdotool mousemove 400 300
        "$xhelper" focusclick "kabrino!" >"$work_dir/focusclick" &
        clicker=$!
        wait_for 10 grep -q ready "$work_dir/focusclick" || fail "xhelper focusclick"
        press "$question" Escape
        wait_for 20 eval '! kill -0 $clicker 2>/dev/null' || fail "start $run: the window never got the focus"
        wait "$clicker" || fail "start $run: xhelper focusclick failed"
        expect_exit 10 0
    done
    echo "PASS ($case_name)"
    exit 0
    ;;
start_loop)
    # Start after start, each question answered (Yes and No in turn) and the show ended: none
    # may hang.
    for ((run = 0; run < 20; run++)); do
        key=Escape
        [ $((run % 2)) -eq 1 ] && key=Return
        start_demo "$key"
        wait_for "$window_seconds" found_window "kabrino!" || fail "start $run: no window titled kabrino!"
        sleep 0.2
        press "$(window_id "kabrino!")" Escape
        expect_exit 10 0
    done
    echo "PASS ($case_name)"
    exit 0
    ;;
esac

# The live demo drawing through the shader path, on an OpenGL 3.3 core context; Mesa writes
# out the programs it is given, which shows the path really ran.
if [ "$case_name" = shader_frames ]; then
    export KABRINO_RENDERER=shader
    mkdir -p "$work_dir/dump"
    export MESA_SHADER_DUMP_PATH="$work_dir/dump"
fi
answer=Escape
# Windows' Yes/No box has no Escape: N is its No.
[ -n "$wine" ] && answer=n
[ "$case_name" = full_screen ] && answer=Return
# The music, where it is given: under Wine without a sound device its commands then fail in
# MCI itself, which the frames case checks is said.
[ -n "${KABRINO_MUSIC_DIR:-}" ] && cp "$KABRINO_MUSIC_DIR"/rubberduckie.mp3 "$KABRINO_MUSIC_DIR"/tubdrain.mp3 "$work_dir/"
start_demo "$answer"

if [ "$case_name" = no_gl20 ]; then
    wait_for "$window_seconds" found_window "kabrino" || fail "no message box about OpenGL"
    grep -q "OpenGL 2.0 is needed" "$work_dir/stderr" || fail "no clear message on standard error"
    press "$(window_id "kabrino")" Return
    expect_exit "$((exit_seconds > 10 ? exit_seconds : 10))" 1
    echo "PASS ($case_name)"
    exit 0
fi

wait_for "$window_seconds" found_window "kabrino!" || fail "no window titled kabrino!"
window="$(window_id "kabrino!")"
echo "window after $((SECONDS - launched)) s"
# The input comes once the scene is on the screen: the render thread is going (or, with the
# shaders refused, waiting in their report).
stats=""
if [ "$case_name" != shader_report ]; then
    wait_for "$scene_seconds" drawn 1 || fail "no scene on the screen: $stats"
    echo "scene after $((SECONDS - launched)) s"
fi
demo_running || fail "ended by itself"

case "$case_name" in
window)
    info="$(xwininfo -id "$window")"
    grep -q "Absolute upper-left X:  0$" <<<"$info" || fail "not at x 0: $info"
    grep -q "Absolute upper-left Y:  0$" <<<"$info" || fail "not at y 0: $info"
    grep -q "Width: 1024$" <<<"$info" || fail "not 1024 wide: $info"
    grep -q "Height: 768$" <<<"$info" || fail "not 768 high: $info"
    grep -q "Map State: IsViewable" <<<"$info" || fail "not shown: $info"
    props="$(xprop -id "$window")"
    grep -q '^WM_NAME(STRING) = "kabrino!"$' <<<"$props" || fail "title: $props"
    # Motif hints: flags, functions, decorations (0: no border, no title bar); Wine also
    # sets the functions.
    if [ -n "$wine" ]; then
        grep -Eq '^_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x3, 0x[0-9a-f]+, 0x0' <<<"$props" ||
            fail "not borderless: $props"
    else
        grep -Eq '^_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x2, 0x0, 0x0' <<<"$props" ||
            fail "not borderless: $props"
    fi
    grep -q '_NET_WM_STATE_ABOVE' <<<"$props" || fail "not always on top: $props"
    [ -n "$wine" ] || grep -q '^WM_CLASS(STRING) = .*"KABRINO"' <<<"$props" || fail "window class: $props"
    press "$window" Escape
    expect_exit "$exit_seconds" 0
    ;;
frames|shader_frames)
    # The scene, drawn; a second later the camera and the water have moved on.
    stats=""
    wait_for "$scene_seconds" drawn 1 || fail "no scene on the screen: $stats"
    sleep "$settle_seconds"
    drawn 2 || fail "no scene on the screen a second later: $stats"
    # Named with the build folder too under Wine: the 64- and 32-bit cases run side by side.
    shot_name="$(basename "$kabrino")"
    [ -n "$wine" ] && shot_name="$(basename "$(dirname "$kabrino")")_$shot_name"
    cp "$work_dir/shot1.ppm" "$test_dir/${case_name}_$shot_name.ppm"
    # On a busy machine (inside qemu-i386 at a load of 25, say) the next frame can take longer
    # than that: looked at again each second, a picture still for a minute has stopped.
    still_until=$((SECONDS + 60))
    while cmp -s "$work_dir/shot1.ppm" "$work_dir/shot2.ppm"; do
        [ $SECONDS -lt $still_until ] || fail "the picture stood still for a minute"
        sleep 1
        drawn 2 || fail "no scene on the screen: $stats"
    done
    echo "moved on $((SECONDS - still_until + 60)) s after the first look"
    if [ "$case_name" = shader_frames ]; then
        grep -lq "^#version 330 core" "$work_dir"/dump/* 2>/dev/null || fail "no GLSL 3.30 program was built"
        grep -lq "gl_LightSource" "$work_dir"/dump/* 2>/dev/null && fail "a GL 1.x program was built"
    fi
    # No sound device here: the media commands fail, once said, and the show goes on. MCI
    # answers from the demo's media thread, late on a busy machine.
    [ -z "$wine" ] || wait_for "$start_seconds" grep -q "^kabrino: no sound device, the show runs silent (MCI error [0-9]*)" "$work_dir/stderr" ||
        fail "no word that the show runs without the music"
    demo_running || fail "ended by itself"
    press "$window" Escape
    expect_exit "$exit_seconds" 0
    ;;
escape|full_screen)
    press "$window" Escape
    expect_exit "$exit_seconds" 0
    # The display mode is the desktop's again.
    xwininfo -root | grep -q "geometry 1920x1080" || fail "display left at $(xwininfo -root | grep geometry)"
    ;;
f2)
    press "$window" F2
    expect_exit "$exit_seconds" 0
    ;;
left_click)
    xdotool mousemove 400 300 click 1
    expect_exit "$exit_seconds" 0
    ;;
close)
    "$xhelper" close "$window" || fail "xhelper close"
    expect_exit "$exit_seconds" 0
    ;;
quiet_no_sound_device)
    # The music is there but no sound device: our own one line says so, and the sound
    # library's complaints on the way to that answer stay off standard error.
    wait_for 30 grep -q "no sound device, the show runs silent" "$work_dir/stderr" ||
        fail "no word that the show runs silent"
    grep -q "^ALSA lib" "$work_dir/stderr" && fail "the sound library's own errors on standard error"
    press "$window" Escape
    expect_exit "$exit_seconds" 0
    ;;
display_gone)
    end_display
    expect_exit 10 1
    display_went_away
    ;;
hung_up)
    # Its terminal closed: the demo ends as a closed window does.
    kill -HUP "$demo_pid"
    expect_exit 10 0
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
    press "$window" a space Return F1 F3
    xdotool mousemove 400 300 click 3
    xdotool click 2
    sleep "$settle_seconds"
    demo_running || fail "another key or a right or middle click ended it"
    press "$window" Escape
    expect_exit "$exit_seconds" 0
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "PASS ($case_name)"
