#!/usr/bin/env bash
# Rewrites show_digests.txt from two capture runs of the drawn show (any build that draws
# every frame): REF/s1 (seed 1, 10 ms, to the end code, its log REF/gen1.log) and REF/s7
# (seed 7, 7,13,25,3,100 ms, 3000 frames).
set -euo pipefail
ref="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
{
  echo "# seed, frame times (ms, cycled), frame, 64-bit FNV-1a of the capture tool's state-NNNNNN.bin"
  echo "# of the drawn show; \"end\" lines give the frame whose end code stopped it."
  for run in "1 10 s1" "7 7,13,25,3,100 s7"; do
    set -- $run
    [ -d "$ref/$3" ] || continue
    python3 "$here/make_show_digests.py" "$1" "$2" "$ref/$3"
  done
  # The seed 1 run's "result: frames=N show_time_ms=MS ended=yes|no" line from the tool.
  awk '$1 == "result:" {
         delete r
         for (i = 2; i <= NF; i++) { split($i, kv, "="); r[kv[1]] = kv[2] }
         if (r["ended"] == "yes") end = r["frames"]
       }
       END { if (end != "") print "1 10 end " end }' "$ref/gen1.log"
} > "$here/show_digests.txt"
