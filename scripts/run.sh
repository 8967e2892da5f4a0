#!/usr/bin/env bash
# Installs what is missing, builds the demo and its music only (the tests, tools and
# benchmarks are left to scripts/test.sh) and runs it. One line per step; the output of a
# step is shown only when it fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" --quiet
echo "kabrino: building the demo and its music in $root/build (a few minutes the first time)"
log="$(mktemp /tmp/kabrino_build.XXXXXX)"
if ! bash "$root/scripts/build.sh" "$root/build" --targets kabrino kabrino_music >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  echo "kabrino: the build failed (its output above)" >&2
  exit 1
fi
rm -f "$log"
# The demo reads its music from the working directory: without music files of its own there,
# it runs from the folder of the music the build composed.
if [ ! -e rubberduckie.mp3 ] && [ ! -e tubdrain.mp3 ]; then
  echo "kabrino: starting the show with its own music"
  cd "$root/build/music"
else
  echo "kabrino: starting the show with the music in $PWD"
fi
exec "$root/build/kabrino"
