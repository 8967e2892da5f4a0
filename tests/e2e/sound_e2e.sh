#!/usr/bin/env bash
# What the demo plays, heard: sound_e2e.sh KABRINO XHELPER AUDIO_CHECK MUSIC_DIR CASE
# The real program on its own Xvfb, answered No, with its sound recorded and checked against
# the show's MP3s by audio_check (one figure a line in the log).
#   disk_*   SDL's disk driver: exactly the samples the player queued, from its first one
#            (not paced in real time, so no timing is judged).
#   drain    PulseAudio with a null sink, recorded live with parec, the whole way to the drain.
#   device_gone  PulseAudio's sink removed while the song plays (a USB headset pulled): the
#            show runs on silent with one notice, through the drain sound's turn, and ends
#            itself at its end code with exit code 0.
# A KABRINO ending in .exe is the Windows build under 64-bit Wine, on the display and in the
# prefix of the session in $KABRINO_WINE_SESSION (tests/windows/wine_session.sh), playing
# through Wine's MCI into the same kind of PulseAudio server:
#   song     the song's first seconds; drain as above.
# Under Wine the stream is Wine's own (its GStreamer and PulseAudio path starves on a busy
# machine): its gaps and jumps are listed, not judged; what the demo asked of MCI is.
set -uo pipefail
kabrino="$1"
xhelper="$2"
audio_check="$3"
music="$4"
case_name="$5"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_name="$case_name"
source "$here/e2e_lib.sh"
source "$here/demo_window.sh"
source "$here/pulse_server.sh"
source "$here/../windows/wine_join.sh"

wine=""
case "$kabrino" in
*.exe) wine="$(wine_loader "$kabrino")" ;;
esac
started=$SECONDS
xvfb_pid=""
demo_pid=""
new_work_dir sound

cleanup() {
    # Only what this script started, by process id.
    end_pid "$demo_pid"
    stop_pulse
    end_pid "$xvfb_pid"
    # To listen to it: KABRINO_SOUND_KEEP=DIR keeps the recording (raw S16LE stereo 44100 Hz).
    [ -n "${KABRINO_SOUND_KEEP:-}" ] && [ -f "$work_dir/recording.raw" ] &&
        cp "$work_dir/recording.raw" "$KABRINO_SOUND_KEEP/$(basename "$kabrino")_$case_name.raw"
    return 0
}
at_exit cleanup

fail_details() {
    [ -f "$work_dir/stderr" ] && { echo "--- demo stderr:"; grep -v "^XGetInputFocus" "$work_dir/stderr"; }
    return 0
}

# The notices the demo gave on standard error.
notices() { grep "^kabrino: " "$work_dir/stderr"; }

expect_notices() {  # COUNT [PATTERN]: exactly COUNT notices, the first matching PATTERN
    local count
    count="$(notices | wc -l)"
    echo "notices $count"
    [ "$count" -eq "$1" ] || fail "$count notices on standard error, expected $1"
    [ -z "${2:-}" ] || notices | head -1 | grep -q "$2" || fail "the notice does not say '$2'"
}

# Nothing played: no recording at all (no device opened), or silence alone.
expect_silence() {
    if [ ! -s "$work_dir/recording.raw" ]; then
        echo "recording_bytes 0"
        return 0
    fi
    "$audio_check" silent "$work_dir/recording.raw" || fail "sound was played"
}

# KABRINO_SOUND_RUN_DIR: start the demo in that folder as it is (a package's, say), with the
# music it holds or finds itself, instead of a folder of copies.
run_dir="${KABRINO_SOUND_RUN_DIR:-$work_dir/run}"
mkdir -p "$work_dir/run"
[ -n "${KABRINO_SOUND_RUN_DIR:-}" ] || case "$case_name" in
disk_both|drain|song|device_gone)
    cp "$music/rubberduckie.mp3" "$music/tubdrain.mp3" "$work_dir/run/" ;;
disk_drain_only)
    cp "$music/tubdrain.mp3" "$work_dir/run/" ;;
disk_wav_song)
    # A WAV under the song's name: the song's own first seconds, as PCM.
    ffmpeg -v error -t 5 -i "$music/rubberduckie.mp3" -f wav "$work_dir/run/rubberduckie.mp3" ||
        fail "ffmpeg could not make the WAV"
    cp "$music/tubdrain.mp3" "$work_dir/run/" ;;
disk_no_files) ;;
*) fail "unknown case" ;;
esac

# How long the show runs before the demo is asked to end, counted from its window.
case "$case_name" in
disk_both) seconds=8 ;;
disk_*) seconds=4 ;;
song) seconds=20 ;;
drain) seconds=$((143 + 14)) ;;
esac

start_display
[ -n "$wine" ] || "$xhelper" atom _MOTIF_WM_HINTS || fail "xhelper"

if [ "${case_name#disk_}" != "$case_name" ]; then
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work_dir/recording.raw"
else
    start_pulse "$work_dir/pulse" || fail "no PulseAudio server"
    start_recording "$work_dir/recording.raw" || fail "no recording"
    recording_began="$(date +%s.%N)"
    export SDL_AUDIODRIVER=pulseaudio
fi

cd "$run_dir"
if [ -n "$wine" ]; then
    "$wine" "$kabrino" >"$work_dir/stdout" 2>"$work_dir/stderr" &
    answer=n
    stream=(--stream-reported)
else
    "$kabrino" >"$work_dir/stdout" 2>"$work_dir/stderr" &
    answer=Escape
    stream=()
fi
demo_pid=$!
answer_question "$answer"
echo "window_after_s $((SECONDS - started))"
# The show starts with its window: the program's own moment, which the drain is timed from.
show_start=()
[ -n "${recording_began:-}" ] &&
    show_start=(--show-start "$(awk -v a="$recording_began" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')")

if [ "$case_name" = device_gone ]; then
    playing() { pactl list short sink-inputs 2>/dev/null | grep -q .; }
    wait_for 30 playing || fail "the song never reached the sound server"
    sleep 3
    stop_recording
    sink="$(pactl list short modules | awk '$2 == "module-null-sink" { print $1 }')"
    pactl unload-module "$sink" || fail "could not remove the sink"
    echo "sink_removed_s $((SECONDS - started))"
    lost() { grep -q "the sound device went away" "$work_dir/stderr"; }
    wait_for 20 lost || fail "no word that the sound device went away"
    echo "notice_s $((SECONDS - started))"
    # The end code comes about 233 s into the show; a hang costs the bound.
    wait_for 420 demo_gone || fail "the show did not end by itself ($((SECONDS - started)) s)"
    echo "show_ended_s $((SECONDS - started))"
    wait "$demo_pid"
    code=$?
    demo_pid=""
    [ "$code" -eq 0 ] || fail "exit code $code"
    expect_notices 1 "kabrino: the sound device went away, the show runs silent"
    echo "PASS ($case_name)"
    exit 0
fi

# The show runs on its own clock: wait it out, but not past its end or a hang.
deadline=$((SECONDS + seconds))
while [ $SECONDS -lt $deadline ]; do
    demo_gone && fail "ended by itself after $((SECONDS - started)) s"
    sleep 1
done
press "$window" Escape
wait_for 10 demo_gone || fail "still running 10 s after Escape"
wait "$demo_pid"
code=$?
demo_pid=""
[ "$code" -eq 0 ] || fail "exit code $code"
stop_recording
echo "demo_ran_s $((SECONDS - started))"

case "$case_name" in
disk_both)
    expect_notices 0
    # From the player's first sample, within one device buffer (4096 frames): the device
    # starts only once the sound is queued, but a paused device's thread may have written one
    # buffer of silence by then on a loaded machine.
    "$audio_check" song "$music/rubberduckie.mp3" "$work_dir/recording.raw" --within 0.093 --seconds 5 ||
        fail "the song was not played as it is"
    ;;
disk_no_files)
    expect_silence
    # Only the song has been asked for so far; the drain sound's turn comes at 143 s.
    expect_notices 1 "rubberduckie.mp3: not found"
    ;;
disk_drain_only)
    expect_silence
    expect_notices 1 "rubberduckie.mp3: not found"
    ;;
disk_wav_song)
    expect_silence
    expect_notices 1 "rubberduckie.mp3: not a playable MP3"
    ;;
song)
    # The figures first, so the log has them whatever the verdict.
    "$audio_check" song "$music/rubberduckie.mp3" "$work_dir/recording.raw" --within 60 --seconds 12 \
        --real-time "${stream[@]}"
    heard=$?
    expect_notices 0
    [ "$heard" -eq 0 ] || fail "the song was not played as it is"
    ;;
drain)
    "$audio_check" drain "$music/rubberduckie.mp3" "$music/tubdrain.mp3" "$work_dir/recording.raw" \
        --within 60 --seconds 20 --after 8 "${show_start[@]}" "${stream[@]}"
    heard=$?
    expect_notices 0
    [ "$heard" -eq 0 ] || fail "the song and the drain sound were not played as they are"
    ;;
esac
echo "test_s $((SECONDS - started))"
echo "PASS ($case_name)"
