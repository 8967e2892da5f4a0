#!/usr/bin/env bash
# Builds the show for web browsers with Debian's emscripten into build-web/ and writes a static
# site to build-web/site/ (index.html, kabrino.js, kabrino.wasm and the two MP3s), ready for
# any static web server; also the capture tool's state snapshots for node (build-web/
# kabrino-capture.js).
#   bash scripts/build-web.sh [BUILD_ROOT]   (default: the repository)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root}"
bash "$root/scripts/install-deps.sh" --set web
jobs="$(nproc)"
source "$root/scripts/compiler-cache.sh"

# The music is composed by a native tool of the build.
cmake -S "$root" -B "$out/build" -G Ninja "${KABRINO_CACHE_ARGS[@]}" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out/build" -j "$jobs" --target kabrino_music

# Debian's emcc finds node's modules and its Python only when told.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
dir="$out/build-web"
emcmake cmake -S "$root" -B "$dir" -G Ninja "${KABRINO_CACHE_ARGS[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$jobs" --target kabrino kabrino-capture kabrino-wasm-lanes-test

site="$dir/site"
rm -rf "$site"
mkdir -p "$site"
cp "$dir/kabrino.js" "$dir/kabrino.wasm" "$root/packaging/kabrino.svg" \
   "$out/build/music/rubberduckie.mp3" "$out/build/music/tubdrain.mp3" "$site/"
# The page counts the program's bytes as they arrive against this size.
sed "s/@WASM_BYTES@/$(stat -c %s "$site/kabrino.wasm")/" "$root/src/platform/web/index.html" > "$site/index.html"
# The preview for links shared elsewhere, a frame the capture tool made.
cp "$root/docs/screenshot.jpg" "$site/preview.jpg"
# Compressed copies beside the text and program files, for servers that hand out a file's .br
# or .gz in its place (docs/web.md); the MP3s and the JPEG are compressed already.
for file in index.html kabrino.js kabrino.wasm kabrino.svg; do
  gzip -9 -n -k -f "$site/$file"
  brotli -q 11 -k -f "$site/$file"
done
echo "built $site: $(ls "$site" | tr '\n' ' ')"
