#!/usr/bin/env bash
# Prints the digest table of the frame pictures in a directory, for tests/data/frame_digests.txt:
#   bash scripts/frame-digests.sh DIR > tests/data/frame_digests.txt
# DIR holds frame-NNNNNN.png files from `kabrino-capture --png DIR --at LIST` (seed 1, dt 10).
# Each line is the frame number and the SHA-256 of the decoded pixels as 8-bit RGB rows, top
# row first, so a different PNG compression of the same picture gives the same digest.
# The pixels_frame_digests test (tests/pixels/frame_digests.sh) digests its pictures here too.
set -euo pipefail
dir="$1"
echo "# frame  sha256 of the decoded RGB24 pixels (kabrino-capture --seed 1 --dt 10 --png)"
for png in "$dir"/frame-*.png; do
    name="$(basename "$png" .png)"
    frame=$((10#${name#frame-}))
    digest="$(ffmpeg -v error -i "$png" -f rawvideo -pix_fmt rgb24 - | sha256sum | cut -d' ' -f1)"
    echo "$frame $digest"
done
