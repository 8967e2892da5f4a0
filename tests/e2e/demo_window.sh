# The demo's windows as a user meets them, for the end-to-end scripts that run the real
# program (sourced after e2e_lib.sh, with $wine, $work_dir, $xvfb_pid and $demo_pid set):
#   start_display          the Wine session's display (KABRINO under Wine) or an Xvfb of the
#                          test's own, in $DISPLAY
#   window_id TITLE        the first top-level window titled exactly TITLE
#   found_window, window_gone TITLE
#   demo_running, demo_gone
#   press WINDOW KEY...    keys as a user types them
#   answer_question KEY    answers "Full Screen?" with KEY and waits for the show's window,
#                          leaving its id in $window
[ -z "${demo_window_loaded:-}" ] || return 0
demo_window_loaded=1

display_known() { grep -q "^[0-9][0-9]*$" "$work_dir/display" 2>/dev/null; }

start_display() {
    if [ -n "$wine" ]; then
        join_wine_session "$kabrino"
        return
    fi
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
window_gone() { ! found_window "$1"; }

demo_running() { kill -0 "$demo_pid" 2>/dev/null; }
demo_gone() { ! demo_running; }

# Under Wine through the X server's input (with the pointer in the window it goes to), as
# Wine takes no keys sent to a window from outside.
press() {  # WINDOW KEY...
    local window="$1"
    shift
    if [ -n "$wine" ]; then
        xdotool mousemove --window "$window" 20 20
        xdotool key "$@"
    else
        xdotool key --window "$window" "$@"
    fi
}

# Seconds on a quiet machine; each bound is what a hang may cost on a busy one.
answer_question() {  # KEY
    local question try
    wait_for 60 found_window "Full Screen?" || fail "no start-up question"
    question="$(window_id "Full Screen?")"
    press "$question" "$1"
    # Wine may show the box a moment before it takes keys: answer again while it stays.
    for ((try = 0; try < 5; try++)); do
        wait_for 3 window_gone "Full Screen?" && break
        press "$question" "$1"
    done
    wait_for 60 found_window "kabrino!" || fail "no window titled kabrino!"
    window="$(window_id "kabrino!")"
}

# The scene drawn in $window (far from black, many colours: the tiles, the tub, the water),
# then, looked at each second for up to a minute (a busy machine draws slowly), a different
# picture. Leaves the pictures in $work_dir/shot1.ppm and shot2.ppm; needs $xhelper.
scene_drawn() {  # N
    local stats nonblack colours
    stats="$("$xhelper" shot "$window" "$work_dir/shot$1.ppm")" || return 1
    read -r _ nonblack _ colours <<<"$stats"
    [ "$nonblack" -ge 50 ] && [ "$colours" -ge 40 ]
}
expect_scene_moving() {
    local still_until
    wait_for 60 scene_drawn 1 || fail "no scene on the screen"
    still_until=$((SECONDS + 60))
    scene_drawn 2 || fail "no scene on the screen a moment later"
    while cmp -s "$work_dir/shot1.ppm" "$work_dir/shot2.ppm"; do
        [ $SECONDS -lt $still_until ] || fail "the picture stood still for a minute"
        sleep 1
        scene_drawn 2 || fail "no scene on the screen a moment later"
    done
}

# The demo still running, Esc pressed: gone within SECONDS, with exit code 0.
end_with_escape() {  # SECONDS
    local code
    demo_running || fail "ended by itself"
    press "$window" Escape
    wait_for "$1" demo_gone || fail "still running $1 s after Escape"
    wait "$demo_pid"
    code=$?
    demo_pid=""
    [ "$code" -eq 0 ] || fail "exit code $code, expected 0"
}
