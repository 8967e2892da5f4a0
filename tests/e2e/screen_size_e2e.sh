#!/usr/bin/env bash
# The show at the screen's own size: screen_size_e2e.sh KABRINO XHELPER CAPTURE CASE
# On an Xvfb of 1920 x 1080 (the Wine session's for a KABRINO ending in .exe):
#   fullscreen      --fullscreen asks nothing, covers the screen with no mode change, and the
#                   picture reaches its four edges at the screen's shape (tests/e2e/
#                   picture_shape.py against the capture tool's pictures of the same size
#                   and 4:3 ones stretched over it)
#   window          --window 1280x720 asks nothing and opens that window, the picture fitted
#   window_resized  (and _shader: the shader path) the same window made 800 x 600 from
#                   outside: the picture follows its new shape, not squeezed
#   too_large       --window 4000x3000: one line on stderr, exit 2, no window
#   verdicts        picture_shape.py itself, on pictures with known faults: a 4:3 view
#                   stretched, one pillarboxed, one drawn into a corner
set -uo pipefail
kabrino="$1"
xhelper="$2"
capture="$3"
case_name="$4"
test_name="screen_size_$case_name"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/e2e_lib.sh"
source "$here/demo_window.sh"
source "$here/../windows/wine_join.sh"

wine=""
case "$kabrino" in
*.exe) wine="$(wine_loader "$kabrino")" ;;
esac
xvfb_pid=""
demo_pid=""
new_work_dir screen_size

cleanup() {
    end_pid "$demo_pid"
    end_pid "$xvfb_pid"
}
at_exit cleanup

fail_details() {
    # The pictures judged, for a person to look at.
    for shot in "$work_dir"/*.ppm; do [ -f "$shot" ] && cp "$shot" "${test_dir:-.}/${test_name}_$(basename "$shot")"; done
    [ -f "$work_dir/stderr" ] && { echo "--- demo stderr:"; cat "$work_dir/stderr"; }
    [ -f "$work_dir/shape" ] && { echo "--- picture_shape.py:"; cat "$work_dir/shape"; }
    return 0
}

# The capture tool's pictures of frames along the camera's whole swing (628 frames), at W x H,
# into DIR.
captures() {  # DIR WxH
    SDL_VIDEODRIVER=offscreen "$capture" --png "$work_dir/$1" --size "$2" \
        --at "1,10,$(seq -s, 25 25 625)" >"$work_dir/capture.log" 2>&1 ||
        fail "kabrino-capture --size $2: $(cat "$work_dir/capture.log")"
}

# The shot in $1 fits the pictures in $2 rather than those in $3.
shaped() {  # SHOT FITTED OTHER
    python3 "$here/picture_shape.py" "$1" "$work_dir/$2" "$work_dir/$3" >"$work_dir/shape" 2>&1
}

if [ "$case_name" = verdicts ]; then
    captures wide 1920x1080
    captures tall 1440x1080
    ffmpeg -loglevel error -i "$work_dir/wide/frame-000050.png" "$work_dir/right.ppm" || fail "ffmpeg"
    shaped "$work_dir/right.ppm" wide tall || fail "a widened picture is refused"
    cat "$work_dir/shape"
    faults=(
        "stretched|-i $work_dir/tall/frame-000050.png -vf scale=1920:1080"
        "pillarboxed|-i $work_dir/tall/frame-000050.png -vf pad=1920:1080:240:0:black"
        "cornered|-i $work_dir/wide/frame-000050.png -vf scale=1024:576,pad=1920:1080:0:504:white"
    )
    for fault in "${faults[@]}"; do
        name="${fault%%|*}"
        # shellcheck disable=SC2086
        ffmpeg -loglevel error ${fault#*|} "$work_dir/$name.ppm" || fail "ffmpeg $name"
        shaped "$work_dir/$name.ppm" wide tall && fail "a $name picture passes: $(cat "$work_dir/shape")"
        echo "$name: $(grep FAIL "$work_dir/shape" | tr '\n' ' ')"
    done
    echo "PASS ($case_name)"
    exit 0
fi

start_display
test_dir="$(pwd)"
cd "$work_dir"
seconds=60
[ -n "$wine" ] && seconds=120

# Starts the demo with ARGS, its output in the work folder.
launch() {
    if [ -n "$wine" ]; then
        "$wine" "$kabrino" "$@" >"$work_dir/stdout" 2>"$work_dir/stderr" &
    else
        env --default-signal=INT SDL_AUDIODRIVER=dummy "$kabrino" "$@" >"$work_dir/stdout" 2>"$work_dir/stderr" &
    fi
    demo_pid=$!
}

# The demo's window, and never the question, within the bound; its id in $window.
no_question_window() {
    found_window "Full Screen?" && fail "the start-up question was asked"
    found_window "kabrino!"
}

screen_geometry() { xwininfo -root | awk '/geometry/ { print $2 }'; }

drawn() {  # WINDOW SHOT
    local stats
    stats="$("$xhelper" shot "$1" "$2")" || return 1
    read -r _ nonblack _ colours <<<"$stats"
    [ "$nonblack" -ge 50 ] && [ "$colours" -ge 40 ]
}

if [ "$case_name" = too_large ]; then
    launch --window 4000x3000
    wait_for 30 demo_gone || fail "still running 30 s after a size larger than the screen"
    wait "$demo_pid"
    code=$?
    demo_pid=""
    [ "$code" -eq 2 ] || fail "exit code $code, expected 2"
    found_window "kabrino!" && fail "a window was left"
    grep -q "^kabrino: --window 4000x3000 is larger than the screen (1920x1080)" "$work_dir/stderr" ||
        fail "no clear message on standard error"
    [ "$(grep -cv "^$" "$work_dir/stderr")" -eq 1 ] || fail "more than one line on standard error"
    echo "PASS ($case_name): $(cat "$work_dir/stderr")"
    exit 0
fi

geometry="$(screen_geometry)"
[ "$geometry" = 1920x1080+0+0 ] || fail "the display is $geometry, not 1920x1080"
# The pictures to compare with, made first: the live show is looked at within its first
# seconds, whatever the load (later, its clock runs away from the frames it has drawn).
case "$case_name" in
fullscreen)
    captures wide 1920x1080
    captures tall 1440x1080
    ;;
window*)
    captures wide 1280x720
    captures tall 960x720
    [ "$case_name" = window ] || captures small 800x600
    ;;
esac
case "$case_name" in
fullscreen) launch --fullscreen ;;
window|window_resized) launch --window 1280x720 ;;
window_resized_shader) KABRINO_RENDERER=shader launch --window 1280x720 ;;
*) fail "unknown case" ;;
esac
wait_for "$seconds" no_question_window || fail "no window titled kabrino!"
window="$(window_id "kabrino!")"
# Taken as soon as the scene is there, the first frames: the capture tool's come close (the
# later the shot, the further the live show's clock drifts from the frames it counts). Full
# screen, the shot is of the screen itself: what the window leaves of it too.
shot_of="$window"
[ "$case_name" = fullscreen ] && shot_of="$(xwininfo -root | awk '/Window id:/ { print $4 }')"
wait_for "$seconds" drawn "$shot_of" "$work_dir/first.ppm" || fail "no scene in the window"
info="$(xwininfo -id "$window")"
grep -q "Map State: IsViewable" <<<"$info" || fail "not shown: $info"
size="$(awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }' <<<"$info")"

case "$case_name" in
fullscreen)
    [ "$size" = 1920x1080 ] || fail "the window is $size, not the screen's 1920x1080"
    grep -q "Absolute upper-left X:  0$" <<<"$info" || fail "not at x 0: $info"
    grep -q "Absolute upper-left Y:  0$" <<<"$info" || fail "not at y 0: $info"
    [ "$(screen_geometry)" = "$geometry" ] || fail "the display mode changed to $(screen_geometry)"
    shaped "$work_dir/first.ppm" wide tall || fail "not the screen's picture"
    cat "$work_dir/shape"
    ;;
window*)
    [ "$size" = 1280x720 ] || fail "the window is $size, not 1280x720"
    if [ "$case_name" != window ]; then
        # At once, while the show is in its first seconds (the shot is judged afterwards).
        xdotool windowsize "$window" 800 600 || fail "xdotool windowsize"
        wait_for 10 eval 'xwininfo -id "$window" | grep -q "Width: 800$"' || fail "the window stayed $size"
        # A frame or two after the resize: looked at again until it fits, within the bound.
        for ((try = 0; ; try++)); do
            sleep 0.5
            "$xhelper" shot "$window" "$work_dir/resized.ppm" >/dev/null || fail "no screenshot"
            shaped "$work_dir/resized.ppm" small wide && break
            [ "$try" -lt 5 ] || fail "the picture did not follow the window's new shape"
        done
        cat "$work_dir/shape"
    fi
    shaped "$work_dir/first.ppm" wide tall || fail "not the window's picture"
    cat "$work_dir/shape"
    ;;
esac
end_with_escape 20
[ "$(screen_geometry)" = "$geometry" ] || fail "the display was left at $(screen_geometry)"
# The pictures looked at, for a person to see too.
for shot in "$work_dir"/*.ppm; do cp "$shot" "$test_dir/${test_name}_$(basename "$shot")"; done
echo "PASS ($case_name)"
