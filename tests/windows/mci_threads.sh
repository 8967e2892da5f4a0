#!/usr/bin/env bash
# The Windows media layer alone under Wine: mci_threads.sh MCI_THREADS_EXE AUDIO_CHECK MUSIC_DIR
# mci_threads.exe cues the song on its main thread, then cues the drain from another thread
# every 10 ms for two seconds; a PulseAudio server of this test's own
# takes what Wine's MCI plays, and audio_check finds the song from its start, then the drain
# sound from its start about 1.5 s later, once, not restarted (the stream's gaps are Wine's:
# listed, not judged; MCI's own status is judged by mci_threads.exe). Then again without
# tubdrain.mp3: the song plays on, and the missing file is named once.
set -uo pipefail
exe="$1"
audio_check="$2"
music="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_name=mci_threads
source "$here/../e2e/e2e_lib.sh"
source "$here/../e2e/pulse_server.sh"
source "$here/wine_join.sh"
started=$SECONDS
new_work_dir mci
cleanup() {
    stop_pulse
    # KABRINO_SOUND_KEEP=DIR keeps the recording (raw S16LE stereo 44100 Hz).
    [ -n "${KABRINO_SOUND_KEEP:-}" ] && [ -f "$work_dir/recording.raw" ] &&
        cp "$work_dir/recording.raw" "$KABRINO_SOUND_KEEP/mci_threads.raw"
    return 0
}
at_exit cleanup

fail_details() {
    [ -f "$work_dir/stdout" ] && { echo "--- stdout:"; cat "$work_dir/stdout"; }
    [ -f "$work_dir/stderr" ] && { echo "--- stderr:"; cat "$work_dir/stderr"; }
    return 0
}

join_wine_session "$exe"

mkdir -p "$work_dir/run"
cp "$music/rubberduckie.mp3" "$music/tubdrain.mp3" "$work_dir/run/"
start_pulse "$work_dir/pulse" || fail "no PulseAudio server"
start_recording "$work_dir/recording.raw" || fail "no recording"
# About 7 s when it works; a hang costs a minute.
(cd "$work_dir/run" && timeout 60 /usr/lib/wine/wine64 "$exe" >"$work_dir/stdout" 2>"$work_dir/stderr")
code=$?
stop_recording
[ "$code" -eq 0 ] || fail "exit code $code"
# A program that never ran (wrong architecture) says nothing.
grep -q "^drain_cue sent 200 " "$work_dir/stdout" || fail "mci_threads.exe did not run through"
cat "$work_dir/stdout"
grep "^kabrino: " "$work_dir/stderr"
"$audio_check" drain "$music/rubberduckie.mp3" "$music/tubdrain.mp3" "$work_dir/recording.raw" \
    --within 60 --seconds 0.5 --drain-at 1.5 --after 4 --stream-reported || fail "the drain sound did not replace the song once"

rm "$work_dir/run/tubdrain.mp3"
(cd "$work_dir/run" && timeout 60 /usr/lib/wine/wine64 "$exe" --drain-missing >"$work_dir/stdout" 2>"$work_dir/stderr")
code=$?
[ "$code" -eq 0 ] || fail "without the drain sound: exit code $code"
grep -q "^drain_cue sent 200 " "$work_dir/stdout" || fail "mci_threads.exe --drain-missing did not run through"
cat "$work_dir/stdout"
# Standard error of a Windows program ends its lines with CR LF.
[ "$(grep "^kabrino: " "$work_dir/stderr" | tr -d "\r")" = "kabrino: tubdrain.mp3: not found, the show runs without it" ] ||
    fail "the missing drain sound was not named once"
echo "test_s $((SECONDS - started))"
echo "PASS (mci_threads)"
