#!/usr/bin/env bash
# audio_check's verdicts, whole: recordings spliced here from the show's MP3s, each with one
# fault of the program's (a restart, the wrong sound, the drain sound twice or late) or one
# kind of starved stream, judged with and without --stream-reported. A stream that starts 3 s
# late moves the song's start, and with it a drain timed from there (drain_song_late); timed
# from the show's start as the program gives it, the drain is in its time (drain_from_show),
# and one asked for early is still caught (drain_early_in_show).
#   audio_check_test.sh AUDIO_CHECK MUSIC_DIR
set -uo pipefail
audio_check="$1"
music="$2"
test_name=audio_check
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
new_work_dir audio_check_test

for sound in rubberduckie tubdrain; do
    ffmpeg -v error -i "$music/$sound.mp3" -f s16le -acodec pcm_s16le "$work_dir/$sound.raw" ||
        fail "ffmpeg could not decode $sound.mp3"
done

# A recording from pieces: song:FROM-TO and drain:FROM-TO (seconds of each MP3),
# silence:SECONDS, noise:SECONDS (a starved stream's garble, the same every run).
splice() {  # OUT PIECE...
    python3 - "$work_dir" "$@" <<'EOF'
import random, sys
work, out, pieces = sys.argv[1], sys.argv[2], sys.argv[3:]
frame = 4  # S16LE stereo
rate = 44100
sources = {name: open(f"{work}/{file}.raw", "rb").read()
           for name, file in (("song", "rubberduckie"), ("drain", "tubdrain"))}
noise = random.Random(37)
with open(out, "wb") as recording:
    for piece in pieces:
        kind, span = piece.split(":")
        if kind in sources:
            start, end = (round(float(s) * rate) * frame for s in span.split("-"))
            recording.write(sources[kind][start:end])
        elif kind == "silence":
            recording.write(bytes(round(float(span) * rate) * frame))
        else:
            recording.write(noise.randbytes(round(float(span) * rate) * frame))
EOF
}

song="$music/rubberduckie.mp3"
drain="$music/tubdrain.mp3"
song_args=(song "$song")
drain_args=(drain "$song" "$drain")
# name | expected exit code | pieces | audio_check's mode and options (the recording goes last)
cases="
song_clean          |0| silence:0.5 song:0-6             | song --within 1 --seconds 5 --real-time
song_clean_reported |0| silence:0.5 song:0-6             | song --within 1 --seconds 5 --real-time --stream-reported
song_lost_judged    |1| song:0-2 noise:3 song:5-9        | song --within 1 --seconds 8 --real-time
song_lost_reported  |0| song:0-2 noise:3 song:5-9        | song --within 1 --seconds 8 --real-time --stream-reported
song_garbled_start  |0| noise:3 song:3-9                 | song --within 1 --seconds 8 --real-time --stream-reported
song_restarted      |1| song:0-2 song:0-6                | song --within 1 --seconds 5 --real-time --stream-reported
song_is_drain       |1| drain:0-6                        | song --within 1 --seconds 5 --real-time --stream-reported
drain_clean         |0| song:0-3 drain:0-5               | drain --seconds 1 --drain-at 3 --after 4
drain_clean_reported|0| song:0-3 drain:0-5               | drain --seconds 1 --drain-at 3 --after 4 --stream-reported
drain_twice         |1| song:0-3 drain:0-2 drain:0-5     | drain --seconds 1 --drain-at 3 --after 4 --stream-reported
drain_late          |1| song:0-20 drain:0-5              | drain --seconds 1 --drain-at 3 --after 4 --stream-reported
drain_early         |1| song:0-3 drain:0-5               | drain --seconds 1 --drain-at 6 --after 4 --stream-reported
drain_song_late     |1| silence:3 song:0-5 drain:0-5     | drain --seconds 1 --drain-at 8 --after 4 --stream-reported
drain_from_show     |0| silence:3 song:0-5 drain:0-5     | drain --seconds 1 --drain-at 8 --after 4 --stream-reported --show-start 0
drain_early_in_show |1| song:0-4 drain:0-5               | drain --seconds 1 --drain-at 4 --after 4 --stream-reported --show-start 3
song_unheard_judged |1| noise:1.5 drain:0-5              | drain --seconds 0.5 --drain-at 1.5 --after 4
song_unheard        |0| noise:1.5 drain:0-5              | drain --seconds 0.5 --drain-at 1.5 --after 4 --stream-reported
nothing_before_drain|1| silence:1.5 drain:0-5            | drain --seconds 0.5 --drain-at 1.5 --after 4 --stream-reported
"
failed=0
while IFS='|' read -r name expected pieces args; do
    name="${name// /}"
    [ -n "$name" ] || continue
    # shellcheck disable=SC2086
    splice "$work_dir/$name.raw" $pieces || fail "$name: could not splice the recording"
    read -r -a words <<<"$args"
    mode="${words[0]}"
    files=("${song_args[@]:1}")
    [ "$mode" = drain ] && files=("${drain_args[@]:1}")
    "$audio_check" "$mode" "${files[@]}" "$work_dir/$name.raw" "${words[@]:1}" >"$work_dir/$name.log" 2>&1
    code=$?
    if [ "$code" -eq "$expected" ]; then
        echo "ok $name: exit $code ($(grep -m1 '^FAIL' "$work_dir/$name.log" || echo PASS))"
    else
        echo "FAIL ($name): exit $code, expected $expected"
        cat "$work_dir/$name.log"
        failed=1
    fi
    rm -f "$work_dir/$name.raw"
done <<<"$cases"
[ "$failed" -eq 0 ] || fail "audio_check's verdicts above"
echo "PASS"
