#!/usr/bin/env bash
# Joins the segments of a planned run into one video, without re-encoding, with the whole
# run's sound laid once over it. Refuses, naming them, while any chunk is not done or its
# segment does not hold the frames the plan gave it (a segment cut short or damaged).
#   join.sh DIR OUTPUT [--music MUSICDIR]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: join.sh DIR OUTPUT [--music MUSICDIR]" >&2; exit 2; }
dir="$1"; output="$2"; shift 2
extension=mp4
grep -qx -- --archive "$dir/options" && extension=mkv
fps="$(awk 'prev == "--fps" { print; exit } { prev = $0 }' "$dir/options")"
missing=()
short=()
while read -r index first last; do
  name="$(printf '%04d' "$index")"
  if [ ! -f "$dir/chunk-$name.done" ] || [ "$(cut -d' ' -f1-2 "$dir/chunk-$name.done")" != "$first $last" ]; then
    missing+=("$index")
    continue
  fi
  # The video takes every frame, or at 50 fps the odd ones.
  want=$((last - first + 1))
  [ "${fps:-100}" = 50 ] && want=$(((last + 1) / 2 - first / 2))
  segment="$dir/segment-$name.$extension"
  have="$(ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets \
          -of csv=p=0 "file:$segment" 2>/dev/null)" || have=""
  [ "$have" = "$want" ] || short+=("$index")
  [ "$have" = "$want" ] || echo "join.sh: $segment holds ${have:-no readable} frames, not the $want of" \
                                "chunk $index (frames $first-$last): cut short or damaged" >&2
done <"$dir/chunks.txt"
if [ ${#missing[@]} -gt 0 ]; then
  echo "join.sh: chunk(s) ${missing[*]} not done in $dir; rerun each with" \
       "scripts/farm/chunk.sh $dir INDEX" >&2
  exit 1
fi
if [ ${#short[@]} -gt 0 ]; then
  echo "join.sh: rerun chunk(s) ${short[*]} with scripts/farm/chunk.sh $dir INDEX" >&2
  exit 1
fi
capture="${KABRINO_CAPTURE:-$(cat "$dir/capture")}"
archive=()
[ "$extension" = mkv ] && archive=(--archive)
exec "$capture" --join "$dir" --video "$output" "${archive[@]}" "$@"
