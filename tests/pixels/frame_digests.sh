#!/usr/bin/env bash
# Renders frames of the show with the capture tool and checks that their decoded pixels have
# the digests in the table: frame_digests.sh CAPTURE TABLE
# The tool simulates the show up to the last frame asked for and draws only those frames;
# scripts/frame-digests.sh, which writes the table, digests them.
set -uo pipefail
capture="$1"
table="$2"
digests="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/frame-digests.sh"

work_dir="$(mktemp -d /tmp/kabrino_digests.XXXXXX)"
trap 'rm -rf "$work_dir"' EXIT

# Reads a digest table (lines of frame and digest, # comments) into the array named $2.
read_table() {
    local -n into="$2"
    local frame digest
    while read -r frame digest; do
        [[ -z "$frame" || "$frame" == \#* ]] && continue
        into[$frame]="$digest"
    done < "$1"
}

declare -A expected=() actual=()
read_table "$table" expected
(( ${#expected[@]} > 0 )) || { echo "FAIL: no frames in $table" >&2; exit 1; }
mapfile -t frames < <(printf '%s\n' "${!expected[@]}" | sort -n)

at="$(IFS=,; echo "${frames[*]}")"
SDL_AUDIODRIVER=dummy "$capture" --seed 1 --dt 10 --png "$work_dir" --at "$at" \
    >"$work_dir/log" 2>&1 || { echo "FAIL: capture tool:" >&2; cat "$work_dir/log" >&2; exit 1; }

bash "$digests" "$work_dir" >"$work_dir/table" 2>"$work_dir/digests.err" \
    || { echo "FAIL: digests of the pictures:" >&2; cat "$work_dir/digests.err" >&2; exit 1; }
read_table "$work_dir/table" actual

failed=0
for frame in "${frames[@]}"; do
    if [[ -z "${actual[$frame]:-}" ]]; then
        echo "FAIL: frame $frame: no picture" >&2
        failed=1
    elif [[ "${actual[$frame]}" == "${expected[$frame]}" ]]; then
        echo "frame $frame: pixels as recorded"
    else
        echo "FAIL: frame $frame: pixels differ (sha256 ${actual[$frame]}, recorded ${expected[$frame]})" >&2
        failed=1
    fi
done
exit "$failed"
