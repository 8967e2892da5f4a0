#!/usr/bin/env bash
# The site as scripts/web-site.sh writes it from the web build, into temporary folders:
#   bash site_address.sh WEB_BUILD_DIR MUSIC_DIR CASE
#   names     the script and the wasm are named by their content's hash, the page loads those
#             names and no other, and a changed wasm gets a new name (and the page with it)
#   address   --site-url fills og:url and og:image with absolute URLs under the address (with
#             or without its closing slash); without it neither is in the page
#   refused   an address that is not plain http(s) (a quote, a space, javascript:, no host) is
#             refused with exit code 2 and nothing written
set -uo pipefail
build="$1"
music="$2"
case_name="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
site_script="$here/../../scripts/web-site.sh"
fail() { echo "FAIL ($case_name): $*"; exit 1; }
for file in "$build/kabrino.js" "$build/kabrino.wasm" "$music/rubberduckie.mp3"; do
  [ -f "$file" ] || { echo "SKIP ($case_name): no $file: build it with bash scripts/build-web.sh"; exit 77; }
done
command -v brotli >/dev/null || { echo "SKIP ($case_name): no brotli (Debian package brotli)"; exit 77; }
work="$(mktemp -d /tmp/kabrino_site.XXXXXX)"
trap 'rm -rf "$work"' EXIT

write_site() {  # SITE [--site-url URL]
  bash "$site_script" "$build" "$music" "$@" >"$work/out" 2>&1 || fail "web-site.sh $*: $(cat "$work/out")"
}
meta() {  # SITE PROPERTY: the content of that og: property, empty when there is none
  sed -n "s/^<meta property=\"og:$2\" content=\"\\([^\"]*\\)\">\$/\\1/p" "$1/index.html"
}

case "$case_name" in
names)
  write_site "$work/site"
  loaded="$(grep -oE '(src="|fetchCounted\()[^"]*kabrino[^"]*\.(js|wasm)' "$work/site/index.html" | sed -E 's/^(src="|fetchCounted\(.)//' | sort)"
  [ "$(wc -l <<<"$loaded")" -eq 2 ] || fail "the page loads: $loaded"
  for name in $loaded; do
    [ -f "$work/site/$name" ] || fail "the page loads $name, which is not in the site"
    kind="${name##*.}"
    cmp -s "$work/site/$name" "$build/kabrino.$kind" || fail "$name is not the build's kabrino.$kind"
    want="kabrino.$(sha256sum "$build/kabrino.$kind" | cut -c1-12).$kind"
    [ "$name" = "$want" ] || fail "$name is not named by its content ($want)"
    echo "loads $name"
  done
  [ ! -e "$work/site/kabrino.js" ] && [ ! -e "$work/site/kabrino.wasm" ] || fail "the fixed names are in the site too"
  grep -q "Number('$(stat -c %s "$build/kabrino.wasm")')" "$work/site/index.html" || fail "the page counts against another size"
  # A rebuilt wasm: a new name, so no cached old one is taken for it.
  mkdir -p "$work/changed"
  cp "$build/kabrino.js" "$work/changed/"
  { cat "$build/kabrino.wasm"; printf '\0'; } >"$work/changed/kabrino.wasm"
  bash "$site_script" "$work/changed" "$music" "$work/site2" >"$work/out" 2>&1 || fail "web-site.sh: $(cat "$work/out")"
  old="$(grep -oE 'kabrino\.[0-9a-f]+\.wasm' "$work/site/index.html" | head -1)"
  new="$(grep -oE 'kabrino\.[0-9a-f]+\.wasm' "$work/site2/index.html" | head -1)"
  [ -n "$new" ] && [ "$old" != "$new" ] || fail "a changed wasm kept the name $old"
  echo "a changed wasm: $old became $new"
  ;;
address)
  write_site "$work/plain"
  [ -z "$(meta "$work/plain" url)$(meta "$work/plain" image)" ] || fail "without an address the page has og:url or og:image"
  grep -q "preview.jpg" "$work/plain/index.html" && fail "without an address the page still names the preview"
  for given in "https://example.org/kabrino/|https://example.org/kabrino/" "https://example.org/kabrino|https://example.org/kabrino/" \
               "http://127.0.0.1:8000|http://127.0.0.1:8000/"; do
    write_site "$work/site" --site-url "${given%%|*}"
    want="${given#*|}"
    [ "$(meta "$work/site" url)" = "$want" ] || fail "--site-url ${given%%|*}: og:url is '$(meta "$work/site" url)'"
    [ "$(meta "$work/site" image)" = "${want}preview.jpg" ] || fail "--site-url ${given%%|*}: og:image is '$(meta "$work/site" image)'"
    [ -f "$work/site/preview.jpg" ] || fail "no preview.jpg in the site"
    # The page given the address is the plain page with those two lines.
    diff <(grep -v '^<meta property="og:\(url\|image\)"' "$work/site/index.html") "$work/plain/index.html" >/dev/null ||
      fail "--site-url changed more than the preview's lines"
    echo "--site-url ${given%%|*}: og:url $want, og:image ${want}preview.jpg"
  done
  ;;
refused)
  for bad in 'https://example.org/"><script>alert(1)</script>' 'https://example.org/a b' 'javascript:alert(1)' \
             'ftp://example.org/' 'https:///path' 'example.org/kabrino' ''; do
    bash "$site_script" "$build" "$music" "$work/bad" --site-url "$bad" >"$work/out" 2>&1
    code=$?
    [ "$code" -eq 2 ] || fail "--site-url '$bad': exit code $code, expected 2 ($(cat "$work/out"))"
    grep -q "site-url" "$work/out" || fail "--site-url '$bad' says: $(cat "$work/out")"
    [ ! -e "$work/bad" ] || fail "--site-url '$bad' wrote $work/bad"
    echo "refused: '$bad'"
  done
  ;;
*) fail "unknown case" ;;
esac
echo "PASS ($case_name)"
