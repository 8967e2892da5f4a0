#!/usr/bin/env bash
# Writes the static site from a finished web build (scripts/build-web.sh calls it):
#   bash scripts/web-site.sh WEB_BUILD_DIR MUSIC_DIR SITE_DIR [--site-url URL]
# The program's script and wasm get names with their content's hash in them, so a browser that
# kept an older pair never mixes it with a newer page. --site-url is the address the site is
# served from (http or https): the link previews' og:url and og:image are absolute URLs under
# it; without it both are left out, as a relative preview address is not followed by those
# who read it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
usage="usage: web-site.sh WEB_BUILD_DIR MUSIC_DIR SITE_DIR [--site-url URL]"
args=()
url=""
url_given=0
while [ $# -gt 0 ]; do
  case "$1" in
  --site-url) [ $# -ge 2 ] || { echo "web-site.sh: --site-url needs an address" >&2; exit 2; }
              url="$2"; url_given=1; shift 2 ;;
  --*) echo "web-site.sh: unknown option '$1' ($usage)" >&2; exit 2 ;;
  *) args+=("$1"); shift ;;
  esac
done
[ ${#args[@]} -eq 3 ] || { echo "$usage" >&2; exit 2; }
build="${args[0]}" music="${args[1]}" site="${args[2]}"

# The address goes into the page's HTML: only an http(s) URL of plain characters is taken.
if [ "$url_given" -eq 1 ]; then
  if ! [[ "$url" =~ ^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/%+-]*)?$ ]]; then
    echo "web-site.sh: --site-url takes an http:// or https:// address of letters, digits and ./_~%+-, not '$url'" >&2
    exit 2
  fi
  [[ "$url" == */ ]] || url="$url/"
fi
for file in "$build/kabrino.js" "$build/kabrino.wasm" "$music/rubberduckie.mp3" "$music/tubdrain.mp3"; do
  [ -f "$file" ] || { echo "web-site.sh: missing $file (bash scripts/build-web.sh makes it)" >&2; exit 1; }
done

rm -rf "$site"
mkdir -p "$site"
hashed() {  # FILE: its name with the first 12 hex digits of its SHA-256 before the extension
  local base
  base="$(basename "$1")"
  echo "${base%.*}.$(sha256sum "$1" | cut -c1-12).${base##*.}"
}
js="$(hashed "$build/kabrino.js")"
wasm="$(hashed "$build/kabrino.wasm")"
cp "$build/kabrino.js" "$site/$js"
cp "$build/kabrino.wasm" "$site/$wasm"
cp "$root/packaging/kabrino.svg" "$music/rubberduckie.mp3" "$music/tubdrain.mp3" "$site/"
# The preview for links shared elsewhere, a frame the capture tool made.
cp "$root/docs/screenshot.jpg" "$site/preview.jpg"

# The page: the program's names, the wasm's size (its bytes are counted as they arrive), and
# the preview's addresses when the site's own is known.
if [ -n "$url" ]; then
  preview=(-e "s|^@PREVIEW@\$|<meta property=\"og:url\" content=\"$url\">\n<meta property=\"og:image\" content=\"${url}preview.jpg\">|")
else
  preview=(-e '/^@PREVIEW@$/d')
fi
sed -e "s/@WASM_BYTES@/$(stat -c %s "$site/$wasm")/" -e "s/@KABRINO_JS@/$js/" -e "s/@KABRINO_WASM@/$wasm/" \
    "${preview[@]}" "$root/src/platform/web/index.html" >"$site/index.html"
if grep -n "@[A-Z_]*@" "$site/index.html" >&2; then
  echo "web-site.sh: placeholders left in index.html (above)" >&2
  exit 1
fi

# Compressed copies beside the text and program files, for servers that hand out a file's .br
# or .gz in its place (docs/building-and-testing.md, "In a web browser"); the MP3s and the
# JPEG are compressed already.
for file in index.html "$js" "$wasm" kabrino.svg; do
  gzip -9 -n -k -f "$site/$file"
  brotli -q 11 -k -f "$site/$file"
done
echo "wrote $site: $(ls "$site" | tr '\n' ' ')"
