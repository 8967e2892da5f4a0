#!/usr/bin/env bash
# Joins the segments of a planned run into one video, without re-encoding, with the whole
# run's sound laid once over it. Refuses, naming them, while any chunk is not done.
#   join.sh DIR OUTPUT [--music MUSICDIR]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: join.sh DIR OUTPUT [--music MUSICDIR]" >&2; exit 2; }
dir="$1"; output="$2"; shift 2
missing=()
while read -r index _; do
  [ -f "$dir/chunk-$(printf '%04d' "$index").done" ] || missing+=("$index")
done <"$dir/chunks.txt"
if [ ${#missing[@]} -gt 0 ]; then
  echo "join.sh: chunk(s) ${missing[*]} not done in $dir; rerun each with" \
       "scripts/farm/chunk.sh $dir INDEX" >&2
  exit 1
fi
capture="${KABRINO_CAPTURE:-$(cat "$dir/capture")}"
archive=()
grep -qx -- --archive "$dir/options" && archive=(--archive)
exec "$capture" --join "$dir" --video "$output" "${archive[@]}" "$@"
