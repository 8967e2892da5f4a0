#!/usr/bin/env bash
# Builds the show for web browsers with Debian's emscripten into build-web/ and writes a static
# site to build-web/site/ (scripts/web-site.sh: index.html, the program's script and wasm
# named by their content, the icon, the preview and the two MP3s), ready for any static web
# server; also the capture tool's state snapshots for node (build-web/kabrino-capture.js).
#   bash scripts/build-web.sh [--site-url URL] [BUILD_ROOT]   (default: the repository)
# --site-url: the address the site will be served from, for the link previews' absolute URLs.
# Installs and builds only what the page needs: emscripten, and the native music tool without
# the tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
site_args=()
if [ "${1:-}" = --site-url ]; then
  [ $# -ge 2 ] || { echo "build-web.sh: --site-url needs an address" >&2; exit 2; }
  site_args=(--site-url "$2")
  shift 2
fi
out="${1:-$root}"
bash "$root/scripts/install-deps.sh" --set web
jobs="$(nproc)"
source "$root/scripts/compiler-cache.sh"

# The music is composed by a native tool of the build.
# A new tree leaves the tests out (their packages are not the page's); an existing one keeps
# its own choice.
tests_off=()
[ -f "$out/build/CMakeCache.txt" ] || tests_off=(-DBUILD_TESTING=OFF)
cmake -S "$root" -B "$out/build" -G Ninja "${KABRINO_CACHE_ARGS[@]}" "${tests_off[@]}" >/dev/null
cmake --build "$out/build" -j "$jobs" --target kabrino_music

# Debian's emcc finds node's modules and its Python only when told.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
dir="$out/build-web"
emcmake cmake -S "$root" -B "$dir" -G Ninja "${KABRINO_CACHE_ARGS[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$jobs" --target kabrino kabrino-capture kabrino-wasm-lanes-test

bash "$root/scripts/web-site.sh" "$dir" "$out/build/music" "$dir/site" "${site_args[@]}"
