#!/usr/bin/env bash
# Plans a chunked render: runs the show state-only once (seconds) to learn its length and
# sound cues, then splits its video frames into N chunks of consecutive frames.
#   plan.sh DIR N [--frames F | --until-end] [--seed S] [--dt LIST] [--fps 60|50]
#           [--size WxH] [--supersample K] [--renderer PATH] [--archive]
# Writes into DIR (a folder every chunk can reach): cues.txt (the sound for the join),
# chunks.txt ("INDEX FIRST LAST" a line), options (the drawing options, one a line), capture
# (the tool's path) and farm-scripts (this folder, for a batch job that runs from a copy).
# The capture tool is $KABRINO_CAPTURE, else build/kabrino-capture.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
capture="${KABRINO_CAPTURE:-$root/build/kabrino-capture}"
[ $# -ge 2 ] || { echo "usage: plan.sh DIR N [capture options]" >&2; exit 2; }
dir="$1"; chunks="$2"; shift 2
case "$chunks" in ''|*[!0-9]*|0) echo "plan.sh: N is a whole number, 1 or more" >&2; exit 2 ;; esac

run=()      # what decides the show's frames: for the state-only run and every chunk
draw=()     # what decides the pictures: for the chunks only
fps=100
while [ $# -gt 0 ]; do
  case "$1" in
  --until-end|--archive) [ "$1" = --archive ] && draw+=("$1") || run+=("$1"); shift ;;
  --frames|--seed|--dt) run+=("$1" "$2"); shift 2 ;;
  --fps) run+=("$1" "$2"); fps="$2"; shift 2 ;;
  --size|--supersample|--renderer) draw+=("$1" "$2"); shift 2 ;;
  *) echo "plan.sh: '$1' is not an option a chunked render takes" >&2; exit 2 ;;
  esac
done

mkdir -p "$dir"
rm -f "$dir"/segment-* "$dir"/chunk-*.done "$dir"/chunk-*.log
out="$("$capture" "${run[@]}" --cues "$dir/cues.txt")"
result="$(printf '%s\n' "$out" | tail -n 1)"
frames="$(printf '%s\n' "$result" | sed -n 's/^result: frames=\([0-9]*\) .*/\1/p')"
ended="$(printf '%s\n' "$result" | sed -n 's/.* ended=\(yes\|no\)$/\1/p')"
[ -n "$frames" ] && [ -n "$ended" ] || { echo "plan.sh: no result line from $capture" >&2; exit 1; }
# The end code's frame draws nothing: the video's last frame is the one before it.
last=$frames
[ "$ended" = yes ] && last=$((frames - 1))
[ "$last" -ge "$chunks" ] || { echo "plan.sh: $last frames cannot make $chunks chunks" >&2; exit 1; }

{
  # The run's own options without its length: each chunk names its last frame.
  for ((k = 0; k < ${#run[@]}; k++)); do
    case "${run[$k]}" in
    --until-end) ;;
    --frames) k=$((k + 1)) ;;
    *) printf '%s\n' "${run[$k]}" ;;
    esac
  done
  for a in "${draw[@]}"; do printf '%s\n' "$a"; done
} >"$dir/options"
printf '%s\n' "$capture" >"$dir/capture"
printf '%s\n' "$root/scripts/farm" >"$dir/farm-scripts"
: >"$dir/chunks.txt"
for ((i = 0; i < chunks; i++)); do
  first=$((1 + i * last / chunks))
  next=$((1 + (i + 1) * last / chunks))
  # At 50 fps the video takes frames 1, 3, 5, ...: a chunk starts on one of them.
  if [ "$fps" = 50 ]; then
    [ $((first % 2)) -eq 1 ] || first=$((first + 1))
    [ $((next % 2)) -eq 1 ] || next=$((next + 1))
  fi
  [ "$i" -eq $((chunks - 1)) ] && next=$((last + 1))
  printf '%d %d %d\n' "$i" "$first" "$((next - 1))" >>"$dir/chunks.txt"
done
echo "plan.sh: $last frames in $chunks chunks in $dir ($(grep -c '^cue' "$dir/cues.txt") sound cues)"
