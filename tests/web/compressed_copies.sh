#!/usr/bin/env bash
# The site's compressed copies: each text or program file has a .gz and a .br beside it that
# decompress to exactly that file (a stale copy would hand browsers an older program).
#   bash compressed_copies.sh SITE_DIR
set -euo pipefail
site="$1"
if [ ! -f "$site/index.html" ]; then
  echo "SKIP: no $site/index.html: build it with bash scripts/build-web.sh"; exit 77
fi
failed=0
# The program's script and wasm by the names the page loads them under.
program="$(grep -oE 'kabrino\.[0-9a-f]+\.(js|wasm)' "$site/index.html" | sort -u)"
[ "$(wc -l <<<"$program")" -eq 2 ] || { echo "FAIL: index.html names no hashed script and wasm: $program"; exit 1; }
for file in index.html $program kabrino.svg; do
  for kind in gz br; do
    copy="$site/$file.$kind"
    if [ ! -f "$copy" ]; then
      echo "FAIL: $file.$kind is missing"; failed=1; continue
    fi
    if [ "$kind" = gz ]; then unpack=(gzip -dc); else unpack=(brotli -dc); fi
    if ! "${unpack[@]}" "$copy" | cmp -s - "$site/$file"; then
      echo "FAIL: $file.$kind does not decompress to $file"; failed=1; continue
    fi
    echo "$file: $(stat -c %s "$site/$file") bytes, .$kind $(stat -c %s "$copy")"
  done
done
exit "$failed"
