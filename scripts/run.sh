#!/usr/bin/env bash
# Installs what is missing, builds the demo and its music only (the tests, tools and
# benchmarks are left to scripts/test.sh) and runs it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" --targets kabrino kabrino_music
# The demo reads its music from the working directory: without music files of its own there,
# it runs from the folder of the music the build composed.
if [ ! -e rubberduckie.mp3 ] && [ ! -e tubdrain.mp3 ]; then
  cd "$root/build/music"
fi
exec "$root/build/kabrino"
