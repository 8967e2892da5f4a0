#!/usr/bin/env bash
# The sound notices, as a user reads them: notice_e2e.sh KABRINO XHELPER MUSIC_DIR CASE
# The real program on its own Xvfb, answered No, run until its one notice is on standard error;
# every system says each situation in the same words (Windows may add MCI's number after them):
#   no_device  the music there, no sound device at all
#   missing    no rubberduckie.mp3 beside it (a sound device there)
#   not_mp3    a rubberduckie.mp3 that is text, not sound (a sound device there)
# A KABRINO ending in .exe is the Windows build under 64-bit Wine, on the display and in the
# prefix of the session in $KABRINO_WINE_SESSION (tests/windows/wine_session.sh); its sound
# device is a PulseAudio server of this test's own.
set -uo pipefail
kabrino="$1"
xhelper="$2"
music="$3"
case_name="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_name="notice_$case_name"
source "$here/e2e_lib.sh"
source "$here/demo_window.sh"
source "$here/pulse_server.sh"
source "$here/../windows/wine_join.sh"

wine=""
case "$kabrino" in
*.exe) wine="$(wine_loader "$kabrino")" ;;
esac
xvfb_pid=""
demo_pid=""
new_work_dir notice

cleanup() {
    # Only what this script started, by process id.
    end_pid "$demo_pid"
    stop_pulse
    end_pid "$xvfb_pid"
}
at_exit cleanup

fail_details() {
    [ -f "$work_dir/stderr" ] && { echo "--- demo stderr:"; cat "$work_dir/stderr"; }
    return 0
}

# Our notices, without Windows' CR.
notices() { grep "^kabrino: " "$work_dir/stderr" | tr -d '\r'; }
told() { [ -n "$(notices)" ]; }

# What each situation is called everywhere; Windows may follow it with " (MCI error N)".
mci='( \(MCI error [0-9]+\))?'
[ -n "$wine" ] || mci=''
mkdir -p "$work_dir/run"
case "$case_name" in
no_device)
    cp "$music/rubberduckie.mp3" "$music/tubdrain.mp3" "$work_dir/run/"
    expected="^kabrino: no sound device, the show runs silent$mci\$" ;;
missing)
    cp "$music/tubdrain.mp3" "$work_dir/run/"
    expected="^kabrino: rubberduckie\\.mp3: not found, the show runs without it\$" ;;
not_mp3)
    printf 'These are the lyrics, not the song.\n%.0s' {1..50} >"$work_dir/run/rubberduckie.mp3"
    cp "$music/tubdrain.mp3" "$work_dir/run/"
    expected="^kabrino: rubberduckie\\.mp3: not a playable MP3, the show runs without it$mci\$" ;;
*) fail "unknown case" ;;
esac

[ -z "$wine" ] && [ "$case_name" = no_device ] && [ -e /dev/snd ] && skip "this machine has a sound device"
start_display
[ -n "$wine" ] || "$xhelper" atom _MOTIF_WM_HINTS || fail "xhelper"

# A sound device where the case has one: a PulseAudio server of its own. Without one, none
# is to be found: a server socket that is not there, SDL's own choice of driver.
if [ "$case_name" = no_device ]; then
    export PULSE_SERVER="unix:$work_dir/no-pulse"
    unset SDL_AUDIODRIVER AUDIODEV
else
    start_pulse "$work_dir/pulse" || fail "no PulseAudio server"
    export SDL_AUDIODRIVER=pulseaudio
fi

cd "$work_dir/run"
answer=Escape
[ -n "$wine" ] && answer=n
if [ -n "$wine" ]; then
    "$wine" "$kabrino" >"$work_dir/stdout" 2>"$work_dir/stderr" &
else
    env --default-signal=INT "$kabrino" >"$work_dir/stdout" 2>"$work_dir/stderr" &
fi
demo_pid=$!
answer_question "$answer"
# The music is asked for as the show starts; the media thread answers late on a busy machine.
wait_for 60 told || fail "nothing said about the music"
sleep 1
demo_gone && fail "ended by itself"
press "$window" Escape
wait_for 10 demo_gone || fail "still running 10 s after Escape"
wait "$demo_pid"
code=$?
demo_pid=""
[ "$code" -eq 0 ] || fail "exit code $code"

notices
[ "$(notices | wc -l)" -eq 1 ] || fail "not one notice"
notices | grep -Eq "$expected" || fail "the notice is not in the shared words ($expected)"
echo "PASS (notice_$case_name)"
