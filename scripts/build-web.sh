#!/usr/bin/env bash
# Builds the show for web browsers with Debian's emscripten into build-web/ and writes a static
# site to build-web/site/ (index.html, kabrino.js, kabrino.wasm and the two MP3s), ready for
# any static web server; also the capture tool's state snapshots for node (build-web/
# kabrino-capture.js).
#   bash scripts/build-web.sh [BUILD_ROOT]   (default: the repository)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root}"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"

# The music is composed by a native tool of the build.
cmake -S "$root" -B "$out/build" -G Ninja >/dev/null
cmake --build "$out/build" -j "$jobs" --target kabrino_music

# Debian's emcc finds node's modules and its Python only when told.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
dir="$out/build-web"
emcmake cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$jobs" --target kabrino kabrino-capture

site="$dir/site"
rm -rf "$site"
mkdir -p "$site"
cp "$root/src/platform/web/index.html" "$dir/kabrino.js" "$dir/kabrino.wasm" \
   "$out/build/music/rubberduckie.mp3" "$out/build/music/tubdrain.mp3" "$site/"
echo "built $site: $(ls "$site" | tr '\n' ' ')"
