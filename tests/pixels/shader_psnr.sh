#!/usr/bin/env bash
# Draws frames of the show with both drawing paths and checks that the shader path's pictures
# match the classic path's at a PSNR of at least BOUND dB each:
#   shader_psnr.sh CAPTURE BOUND FRAME...
# KABRINO_PSNR_KEEP=DIR keeps both sets of pictures there.
set -uo pipefail
capture="$1"
bound="$2"
shift 2
(( $# > 0 )) || { echo "FAIL: no frames given" >&2; exit 1; }

work_dir="$(mktemp -d /tmp/kabrino_psnr.XXXXXX)"
trap 'rm -rf "$work_dir"' EXIT
at="$(IFS=,; echo "$*")"

for renderer in classic shader; do
    mkdir -p "$work_dir/$renderer"
    SDL_AUDIODRIVER=dummy "$capture" --seed 1 --dt 10 --renderer "$renderer" \
        --png "$work_dir/$renderer" --at "$at" >"$work_dir/$renderer.log" 2>&1 \
        || { echo "FAIL: capture tool, $renderer path:" >&2; cat "$work_dir/$renderer.log" >&2; exit 1; }
done
[[ -n "${KABRINO_PSNR_KEEP:-}" ]] && mkdir -p "$KABRINO_PSNR_KEEP" && cp -r "$work_dir/classic" "$work_dir/shader" "$KABRINO_PSNR_KEEP/"

failed=0
for frame in "$@"; do
    name="$(printf 'frame-%06d.png' "$frame")"
    if [[ ! -f "$work_dir/classic/$name" || ! -f "$work_dir/shader/$name" ]]; then
        echo "FAIL: frame $frame: a picture is missing" >&2
        failed=1
        continue
    fi
    # The mean over R, G and B of the squared error, as ffmpeg's psnr filter reports it.
    psnr="$(ffmpeg -v info -i "$work_dir/classic/$name" -i "$work_dir/shader/$name" \
        -lavfi '[0:v]format=rgb24[a];[1:v]format=rgb24[b];[a][b]psnr' -f null - 2>&1 \
        | sed -n 's/.*PSNR.* average:\([0-9.]*\|inf\).*/\1/p' | tail -1)"
    if [[ -z "$psnr" ]]; then
        echo "FAIL: frame $frame: no PSNR from ffmpeg" >&2
        failed=1
    elif [[ "$psnr" == inf ]] || awk -v p="$psnr" -v b="$bound" 'BEGIN { exit !(p >= b) }'; then
        echo "frame $frame: PSNR $psnr dB"
    else
        echo "FAIL: frame $frame: PSNR $psnr dB, below $bound dB" >&2
        failed=1
    fi
done
exit "$failed"
