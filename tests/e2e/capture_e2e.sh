#!/usr/bin/env bash
# One end-to-end case of kabrino-capture: capture_e2e.sh CAPTURE MUSIC_DIR CASE
# Runs the tool as a user does (its own folder, its own TMPDIR), with stop signals, a killed
# tool, odd music files and odd file names, and checks what it says and what it leaves.
# Waits are bounded by what a hang would cost, not by how long a quiet run takes.
set -uo pipefail
tool="$1"
built_music="$2"
case_name="$3"
test_name="$case_name"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

new_work_dir capture_e2e
run_dir="$work_dir/run"
mkdir -p "$run_dir" "$work_dir/tmp" "$work_dir/bin"
tool_pid=""
helper_pid=""  # ffmpeg (real or stand-in) started by the tool, once known

cleanup() {
    # Only what this script started, by process id; a tool that failed its case may still
    # have an ffmpeg of its own.
    if [ -n "$tool_pid" ]; then
        for child in $(ps -o pid= --ppid "$tool_pid" 2>/dev/null); do kill -KILL "$child" 2>/dev/null; done
        kill -KILL "$tool_pid" 2>/dev/null && wait "$tool_pid" 2>/dev/null
    fi
    [ -n "$helper_pid" ] && kill -KILL "$helper_pid" 2>/dev/null
    return 0
}
at_exit cleanup

fail_details() {
    for f in out err; do
        [ -s "$work_dir/$f" ] && { echo "--- tool std$f:"; tr '\r' '\n' <"$work_dir/$f"; }
    done
    return 0
}

export SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 TMPDIR="$work_dir/tmp"
tool_path="$PATH"

# Starts the tool in the background in $run_dir.
start_tool() {
    (cd "$run_dir" && PATH="$tool_path" exec "$tool" "$@") >"$work_dir/out" 2>"$work_dir/err" &
    tool_pid=$!
}

tool_gone() { ! kill -0 "$tool_pid" 2>/dev/null; }

# Waits up to $1 seconds for the tool to end; its exit code in $code.
finish_tool() {
    wait_for "$1" tool_gone || fail "the tool still runs after $1 s"
    wait "$tool_pid"
    code=$?
    tool_pid=""
}

# Runs the tool to its end (a hang is a failure after two minutes).
run_tool() {
    start_tool "$@"
    finish_tool 120
}

# Gone, or a zombie waiting for whoever reaps orphans.
process_gone() {
    local state
    state="$(ps -o stat= -p "$1" 2>/dev/null)" || return 0
    [ -z "$state" ] || [[ "$state" == Z* ]]
}

expect_code() { [ "$code" -eq "$1" ] || fail "exit code $code, expected $1"; }
expect_err() { grep -qF -- "$1" "$work_dir/err" || fail "standard error does not say \"$1\""; }
expect_out() { grep -qF -- "$1" "$work_dir/out" || fail "standard output does not say \"$1\""; }

# The files left in the run folder and TMPDIR must be exactly these (run-relative names).
expect_files() {
    local want have
    want="$(printf '%s\n' "$@" | sort)"
    have="$(cd "$run_dir" && find . -mindepth 1 | sed 's|^\./||' | sort)"
    [ "$have" == "$want" ] || fail "files left: [$(echo $have)], expected [$(echo $want)]"
    [ -z "$(ls -A "$work_dir/tmp")" ] || fail "left in TMPDIR: $(ls -A "$work_dir/tmp")"
}

# A video with an H.264 picture and, with $2 = audio, a sound track.
expect_video() {
    local info
    info="$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "file:$run_dir/$1")" ||
        fail "$1 is no video"
    grep -q video <<<"$info" || fail "$1 has no picture"
    if [ "${2:-}" == audio ]; then
        grep -q audio <<<"$info" || fail "$1 has no sound"
    else
        grep -q audio <<<"$info" && fail "$1 has sound"
    fi
    return 0
}

tone() {  # tone FILE: two seconds of 440 Hz as MP3
    ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440 -t 2 -c:a libmp3lame "file:$1" ||
        fail "ffmpeg could not make $1"
}

# A stand-in ffmpeg that records its pid in $work_dir/ffmpeg.pid and, with $1 = "reads",
# takes all frames and then never ends; with "stalls", takes none and never ends.
stand_in_ffmpeg() {
    cat >"$work_dir/bin/ffmpeg" <<EOF
#!/bin/sh
echo \$\$ > "$work_dir/ffmpeg.pid.tmp" && mv "$work_dir/ffmpeg.pid.tmp" "$work_dir/ffmpeg.pid"
[ "$1" = reads ] && cat > /dev/null && touch "$work_dir/ffmpeg.eof"
exec sleep 600
EOF
    chmod +x "$work_dir/bin/ffmpeg"
    tool_path="$work_dir/bin:$PATH"
}
stand_in_started() { [ -s "$work_dir/ffmpeg.pid" ]; }
stand_in_has_all_frames() { [ -e "$work_dir/ffmpeg.eof" ]; }

# The real ffmpeg the tool runs (its child), once the video's temporary file is there.
video_started() {
    compgen -G "$run_dir/v.mp4.tmp-*" >/dev/null || return 1
    helper_pid="$(ps -o pid= --ppid "$tool_pid" | head -n 1 | tr -d ' ')"
    [ -n "$helper_pid" ]
}

signal_of() { echo "${case_name##*_}"; }  # the case's last word: INT, TERM or HUP

# A video that never ends by itself: frames of 0 ms never reach the end code.
endless=(--dt 0 --frames 100000000)

case "$case_name" in
stop_frames_*)
    # Stopped while frames go to ffmpeg: no video, no temporary file, no ffmpeg log.
    start_tool "${endless[@]}" --video v.mp4
    wait_for 120 video_started || fail "the video never started"
    kill -"$(signal_of)" "$tool_pid"
    finish_tool 60
    expect_code 130
    expect_err "interrupted by SIG$(signal_of)"
    expect_err "no video written"
    expect_files
    wait_for 30 process_gone "$helper_pid" || fail "ffmpeg (pid $helper_pid) outlived the tool"
    ;;
stop_ffmpeg_end_*)
    # Stopped while waiting for an ffmpeg that never ends.
    stand_in_ffmpeg reads
    start_tool --frames 3 --video v.mp4
    wait_for 120 stand_in_has_all_frames || fail "ffmpeg never got all frames"
    helper_pid="$(cat "$work_dir/ffmpeg.pid")"
    kill -"$(signal_of)" "$tool_pid"
    finish_tool 60
    expect_code 130
    expect_err "interrupted by SIG$(signal_of) at frame 3; no video written"
    expect_files
    wait_for 30 process_gone "$helper_pid" || fail "ffmpeg (pid $helper_pid) outlived the tool"
    ;;
killed_tool)
    # SIGKILL leaves the tool no say: the kernel must take ffmpeg along.
    stand_in_ffmpeg stalls
    start_tool "${endless[@]}" --video v.mp4
    wait_for 120 stand_in_started || fail "ffmpeg never started"
    helper_pid="$(cat "$work_dir/ffmpeg.pid")"
    kill -KILL "$tool_pid"
    wait "$tool_pid" 2>/dev/null
    tool_pid=""
    wait_for 30 process_gone "$helper_pid" || fail "ffmpeg (pid $helper_pid) outlived the killed tool"
    ;;
written_png_HUP | written_state_INT)
    # An interrupted run without a video says what it did write.
    if [ "$case_name" == written_png_HUP ]; then
        start_tool "${endless[@]}" --png p --at 1,2
        last=p/frame-000002.png
        said="wrote 2 PNG files in p"
    else
        start_tool "${endless[@]}" --dump-state s --at 0,1,2
        last=s/state-000002.bin
        said="wrote 3 snapshots in s"
    fi
    wait_for 120 test -e "$run_dir/$last" || fail "$last was never written"
    kill -"$(signal_of)" "$tool_pid"
    finish_tool 60
    expect_code 130
    expect_err "interrupted by SIG$(signal_of) at frame"
    expect_err "$said"
    grep -q "no video" "$work_dir/err" && fail "speaks of a video that was never asked for"
    ;;
fifo_here)
    # A pipe under the music's name is no music (reading it would wait for ever): the built
    # song is used instead.
    mkfifo "$run_dir/rubberduckie.mp3"
    run_tool --frames 3 --video v.mp4
    expect_code 0
    expect_out "wrote v.mp4: 3 frames at 100 fps, $built_music/rubberduckie.mp3 from 0.00 s"
    expect_files rubberduckie.mp3 v.mp4
    expect_video v.mp4 audio
    ;;
bad_music_*)
    # Music ffmpeg could not decode is left out, with its reason; the video is still made
    # (ten-second frames: the drain sound starts 0.15 s into the video).
    mkdir "$run_dir/m"
    song="$run_dir/m/rubberduckie.mp3"
    case "$case_name" in
    bad_music_folder) mkdir "$song"; why="not a file" ;;
    # A pipe: reading it would wait for ever.
    bad_music_fifo) mkfifo "$song"; why="not a file" ;;
    bad_music_empty) : >"$song"; why="not a playable MP3" ;;
    bad_music_text) printf 'These are the lyrics, not the song.\n%.0s' {1..50} >"$song"; why="not a playable MP3" ;;
    bad_music_random) head -c 200000 /dev/urandom >"$song"; why="not a playable MP3" ;;
    *) fail "unknown case" ;;
    esac
    tone "$run_dir/m/tubdrain.mp3"
    run_tool --frames 19 --dt 10000 --fps 50 --video v.mp4 --music m
    expect_code 0
    expect_err "m/rubberduckie.mp3: $why, the video has no sound from it"
    expect_out "wrote v.mp4: 10 frames at 50 fps, m/tubdrain.mp3 from 0.15 s"
    expect_files m m/rubberduckie.mp3 m/tubdrain.mp3 v.mp4
    expect_video v.mp4 audio
    ;;
path_file_prefix | path_dash | path_music_prefix)
    # File names are file names to ffmpeg, whatever they look like.
    # (An empty music folder, so the video is silent whether or not the build made music.)
    mkdir "$run_dir/quiet"
    music=(--music quiet)
    case "$case_name" in
    path_file_prefix) name="file:y.mp4" ;;
    path_dash) name="-x.mp4" ;;
    path_music_prefix)
        name="v.mp4"
        mkdir "$run_dir/file:m"
        tone "$run_dir/file:m/rubberduckie.mp3"
        music=(--music file:m) ;;
    esac
    run_tool --frames 3 --video "$name" "${music[@]}"
    expect_code 0
    expect_out "wrote $name: 3 frames at 100 fps"
    if [ "$case_name" == path_music_prefix ]; then
        expect_out "file:m/rubberduckie.mp3 from 0.00 s"
        expect_files quiet file:m file:m/rubberduckie.mp3 "$name"
        expect_video "$name" audio
    else
        expect_out "wrote $name: 3 frames at 100 fps, no sound"
        expect_files quiet "$name"
        expect_video "$name" silent
    fi
    ;;
png_write_error)
    # A picture that cannot be written says why. Root writes anywhere, so the cause is a
    # file size limit (the signal it would raise ignored, as a shell's ulimit user would).
    (trap '' XFSZ; ulimit -f 64; cd "$run_dir" && exec "$tool" --png p --at 1) >"$work_dir/out" 2>"$work_dir/err"
    code=$?
    expect_code 1
    expect_err "frame 1: p/frame-000001.png: File too large"
    expect_files p
    ;;
size_beyond_gl)
    # Sizes the GL implementation cannot draw: one line, exit 2, nothing written.
    while read -r args; do
        rm -rf "${run_dir:?}"/*
        # shellcheck disable=SC2086
        run_tool $args
        expect_code 2
        expect_err "is more than this OpenGL draws"
        [ "$(wc -l <"$work_dir/err")" -eq 1 ] || fail "$args: more than one line on standard error"
        expect_files
    done <<'ROWS'
--size 20000x20000 --png p --at 1
--size 16384x16 --supersample 2 --png p --at 1
--size 8192x8192 --supersample 3 --video v.mp4 --frames 2
ROWS
    ;;
video_1080p60)
    # A share-size video: 1920 x 1080 from pictures drawn twice as large, 60 frames a second
    # (frames of 17, 17 and 16 ms), with the song.
    run_tool --size 1920x1080 --supersample 2 --fps 60 --frames 6 --video v.mp4 --png p --at 6
    expect_code 0
    expect_files v.mp4 p p/frame-000006.png
    expect_video v.mp4 audio
    info="$(ffprobe -v error -select_streams v -count_frames -show_entries \
        stream=width,height,r_frame_rate,nb_read_frames -of csv=p=0 "file:$run_dir/v.mp4")"
    [ "$info" = "1920,1080,60/1,6" ] || fail "video stream: $info, expected 1920,1080,60/1,6"
    file "$run_dir/p/frame-000006.png" | grep -q "1920 x 1080" || fail "picture: $(file "$run_dir/p/frame-000006.png")"
    # Six frames of 17, 17, 16 ms: 100 ms of show.
    expect_out "ran 6 frames (show time 100 ms)"
    ;;
*) fail "unknown case" ;;
esac
echo "PASS ($case_name)"
