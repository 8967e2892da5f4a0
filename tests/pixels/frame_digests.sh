#!/usr/bin/env bash
# Renders frames of the show with the capture tool and checks that their decoded pixels have
# the digests in the table: frame_digests.sh CAPTURE TABLE
# The tool simulates the show up to the last frame asked for and draws only those frames.
set -uo pipefail
capture="$1"
table="$2"

work_dir="$(mktemp -d /tmp/kabrino_digests.XXXXXX)"
trap 'rm -rf "$work_dir"' EXIT

frames=()
declare -A expected
while read -r frame digest; do
    [[ -z "$frame" || "$frame" == \#* ]] && continue
    frames+=("$frame")
    expected[$frame]="$digest"
done < "$table"
(( ${#frames[@]} > 0 )) || { echo "FAIL: no frames in $table" >&2; exit 1; }

at="$(IFS=,; echo "${frames[*]}")"
SDL_AUDIODRIVER=dummy "$capture" --seed 1 --dt 10 --png "$work_dir" --at "$at" \
    >"$work_dir/log" 2>&1 || { echo "FAIL: capture tool:" >&2; cat "$work_dir/log" >&2; exit 1; }

failed=0
for frame in "${frames[@]}"; do
    png="$work_dir/$(printf 'frame-%06d.png' "$frame")"
    if [[ ! -f "$png" ]]; then
        echo "FAIL: frame $frame: no picture" >&2
        failed=1
        continue
    fi
    actual="$(ffmpeg -v error -i "$png" -f rawvideo -pix_fmt rgb24 - | sha256sum | cut -d' ' -f1)"
    if [[ "$actual" == "${expected[$frame]}" ]]; then
        echo "frame $frame: pixels as recorded"
    else
        echo "FAIL: frame $frame: pixels differ (sha256 $actual, recorded ${expected[$frame]})" >&2
        failed=1
    fi
done
exit "$failed"
