#!/usr/bin/env bash
# Wall time of one slice of the show rendered in 1, 2 and 4 chunks at once (GNU parallel on
# this machine), and the state-only fast-forward that each chunk starting late pays.
#   farm_slice.sh CAPTURE OUTDIR [FIRST LAST [SIZE]]   (default frames 4801-5400, 1920x1080)
# Prints one line per measurement; the segments stay in OUTDIR.
set -euo pipefail
capture="$1"; out="$2"; first="${3:-4801}"; last="${4:-5400}"; size="${5:-1920x1080}"
export SDL_AUDIODRIVER=dummy
mkdir -p "$out"
now() { date +%s.%N; }
for n in 1 2 4; do
  rm -rf "$out/n$n"; mkdir -p "$out/n$n"
  ranges=()
  for ((i = 0; i < n; i++)); do
    ranges+=("$((first + i * (last - first + 1) / n)) $((first + (i + 1) * (last - first + 1) / n - 1))")
  done
  start="$(now)"
  printf '%s\n' "${ranges[@]}" | parallel --will-cite -j "$n" --colsep ' ' \
    "$capture" --fps 60 --size "$size" --from {1} --frames {2} --video "$out/n$n/segment-{1}.mp4" \
    '>' "$out/n$n/{1}.log" '2>&1'
  end="$(now)"
  echo "slice $first-$last $size in $n chunk(s): $(awk "BEGIN { printf \"%.1f\", $end - $start }") s wall"
done
for a in 1000 4000 7000 10000 14000; do
  start="$(now)"
  "$capture" --fps 60 --frames "$a" --cues "$out/fast-forward-cues.txt" >/dev/null
  end="$(now)"
  echo "fast-forward to frame $a (state only, 60 fps frame times): $(awk "BEGIN { printf \"%.1f\", $end - $start }") s"
done
