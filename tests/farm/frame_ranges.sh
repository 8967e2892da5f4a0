#!/usr/bin/env bash
# Covers frame ranges of the capture tool: segments that start at chosen frames (the first,
# one mid-fill, the bath switch, the first draining frame) give the same pictures, snapshots
# and decoded frames as one run from the start, and their join carries the same sound.
#   frame_ranges.sh CAPTURE
set -uo pipefail
capture="$1"
source "$(dirname "${BASH_SOURCE[0]}")/farm_lib.sh"
export SDL_AUDIODRIVER=dummy

# Frames of 250 ms reach the drain (show time 143 s) at frame 573 without drawing thousands.
run=(--seed 7 --dt 250)
last=600
drain=573
cd "$work_dir" || exit 1

# The bath switch: the first frame after which the bath shown is the other one.
"$capture" "${run[@]}" --frames "$last" --dump-state scan --at "$(seq -s, 300 5 570)" >scan.log 2>&1 \
    || fail "state scan: $(tail -n 3 scan.log)"
bath_of() { od -An -t d4 -j 24 -N 4 "scan/state-$(printf '%06d' "$1").bin" | tr -d ' '; }
switch=""
for f in $(seq 305 5 570); do
    [ "$(bath_of "$f")" != "$(bath_of $((f - 5)))" ] && { switch=$f; break; }
done
[ -n "$switch" ] || fail "no bath switch between frames 300 and 570 at 250 ms frames"
# Narrow it to the frame.
"$capture" "${run[@]}" --dump-state scan2 --at "$(seq -s, $((switch - 5)) "$switch")" >scan.log 2>&1 \
    || fail "state scan: $(tail -n 3 scan.log)"
for f in $(seq $((switch - 4)) "$switch"); do
    a="$(od -An -t d4 -j 24 -N 4 "scan2/state-$(printf '%06d' $((f - 1))).bin")"
    b="$(od -An -t d4 -j 24 -N 4 "scan2/state-$(printf '%06d' "$f").bin")"
    [ "$a" != "$b" ] && { switch=$f; break; }
done
starts=(1 300 "$switch" "$drain")
echo "segments start at frames ${starts[*]} (bath switch at $switch, drain at $drain)"
at="$(IFS=,; echo "${starts[*]}")"

draw=(--size 64x36 --archive)
"$capture" "${run[@]}" --frames "$last" "${draw[@]}" --video whole.mkv \
    --png whole_png --at "$at" --dump-state whole_state --at "$at" >whole.log 2>&1 \
    || fail "whole run: $(tail -n 3 whole.log)"
mkdir -p segs
"$capture" "${run[@]}" --frames "$last" --cues segs/cues.txt >cues.log 2>&1 \
    || fail "cue sheet: $(tail -n 3 cues.log)"
grep -q "^cue 5720 - tubdrain.mp3$" segs/cues.txt || fail "the drain's cue is not at 5.72 s: $(cat segs/cues.txt)"

for i in "${!starts[@]}"; do
    first="${starts[$i]}"
    next="${starts[$((i + 1))]:-$((last + 1))}"
    name="$(printf '%04d' "$i")"
    "$capture" "${run[@]}" --frames $((next - 1)) "${draw[@]}" --from "$first" \
        --video "segs/segment-$name.mkv" --png "seg_png" --at "$first" \
        --dump-state seg_state --at "$first" >"seg-$name.log" 2>&1 \
        || fail "segment from $first: $(tail -n 3 "seg-$name.log")"
    pic="$(printf 'frame-%06d.png' "$first")"
    state="$(printf 'state-%06d.bin' "$first")"
    cmp -s "whole_png/$pic" "seg_png/$pic" || fail "frame $first: the segment's picture differs"
    cmp -s "whole_state/$state" "seg_state/$state" || fail "frame $first: the segment's snapshot differs"
    # A segment holds its own frames, each the same as the whole run's.
    count="$(video_digests "segs/segment-$name.mkv" | wc -l)"
    [ "$count" -eq $((next - first)) ] || fail "segment from $first holds $count frames, not $((next - first))"
done

"$capture" --join segs --archive --video joined.mkv >join.log 2>&1 || fail "join: $(tail -n 3 join.log)"
same_video whole.mkv joined.mkv "joined segments against the whole run"
echo "PASS: ${#starts[@]} segments at frames ${starts[*]} joined equal the whole run (pictures, snapshots, frames, sound)"
