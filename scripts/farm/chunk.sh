#!/usr/bin/env bash
# Renders one chunk of a planned run (plan.sh) into DIR/segment-INDEX.mp4 (.mkv for an
# archive); on success leaves DIR/chunk-INDEX.done. Any machine that reaches DIR can run any
# chunk, again and again: a failed chunk is rerun alone with the same command.
#   chunk.sh DIR INDEX
# The capture tool is $KABRINO_CAPTURE when set, else the one the plan used. The tool writes
# the segment under a temporary name and renames it whole, so a chunk killed or failed on
# the way leaves no segment of its own and no .done.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: chunk.sh DIR INDEX" >&2; exit 2; }
dir="$1"; index="$2"
line="$(awk -v i="$index" '$1 == i' "$dir/chunks.txt")"
[ -n "$line" ] || { echo "chunk.sh: no chunk $index in $dir/chunks.txt" >&2; exit 2; }
read -r _ first last <<<"$line"
capture="${KABRINO_CAPTURE:-$(cat "$dir/capture")}"
mapfile -t options <"$dir/options"
extension=mp4
for a in "${options[@]}"; do [ "$a" = --archive ] && extension=mkv; done
name="$(printf '%04d' "$index")"
done_file="$dir/chunk-$name.done"
rm -f "$done_file" "$dir/segment-$name.$extension" "$dir/segment-$name.$extension".tmp-*
if ! "$capture" "${options[@]}" --from "$first" --frames "$last" \
     --video "$dir/segment-$name.$extension" >"$dir/chunk-$name.log" 2>&1; then
  echo "chunk.sh: chunk $index (frames $first-$last) failed: $(grep -h . "$dir/chunk-$name.log" 2>/dev/null |
        tail -n 1 || true); see $dir/chunk-$name.log; rerun it alone with: bash $0 $dir $index" >&2
  exit 1
fi
# Written whole or not at all: a full disk here leaves no .done.
if ! { printf '%s %s %s\n' "$first" "$last" "$(hostname)" >"$done_file.tmp" &&
       mv -f "$done_file.tmp" "$done_file"; } 2>/dev/null; then
  rm -f "$done_file.tmp"
  echo "chunk.sh: cannot write $done_file (is the disk full?); rerun it alone with: bash $0 $dir $index" >&2
  exit 1
fi
